// The MOB print module's entry points and its printer-model factory registration. These six
// functions are all the module exports.
#include "extconfig.h"
#include "extdev.h"
#include "extmodel.h"

#include "korvane/driver_core/DriverFactory.h"

#define MOB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr const char* kModelKey = "PRINT_MOB:PrinterModel";

// Registers the model factory when the module is loaded and removes it when it is unloaded.
struct ModelFactoryRegistration {
  ModelFactoryRegistration() { DriverFactory::Register(kModelKey, &CreateExtModel); }
  ~ModelFactoryRegistration() { DriverFactory::Unregister(kModelKey); }
};
const ModelFactoryRegistration registration;

}  // namespace

MOB_EXPORT BOOL DllMain(HINSTANCE, DWORD, LPVOID) { return 1; }

MOB_EXPORT void GetDriverConfigDependencies(PrtConfigDependencies* deps) {
  if (deps) FillMobConfigDependencies(*deps);
}

MOB_EXPORT PrinterModel* CreatePrinterModel(const PrinterInfo& info) { return PrinterModel::Create(info, 1); }

MOB_EXPORT void DestroyPrinterModel(PrinterModel** model) { PrinterModel::Destroy(model); }

MOB_EXPORT prtdev* CreatePrtDev(PrinterModel* model) {
  auto* device = new extdev(model);
  device->m_pStream = &device->GetStream();
  device->m_pStreamContext = nullptr;
  return device;
}

MOB_EXPORT void DestroyPrtDev(prtdev** device) {
  if (device && *device) {
    delete *device;
    *device = nullptr;
  }
}
