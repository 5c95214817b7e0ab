// The THP print module's entry points and its printer-model factory registration. These six
// functions are all the module exports.
#include "extconfig.h"
#include "extdev.h"
#include "extmodel.h"

#include "korvane/driver_core/DriverFactory.h"

#define THP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr const char* kModelKey = "PRINT_THP:PrinterModel";

// Registers the model factory when the module is loaded and removes it when it is unloaded.
struct ModelFactoryRegistration {
  ModelFactoryRegistration() { DriverFactory::Register(kModelKey, &CreateExtModel); }
  ~ModelFactoryRegistration() { DriverFactory::Unregister(kModelKey); }
};
const ModelFactoryRegistration registration;

}  // namespace

THP_EXPORT BOOL DllMain(HINSTANCE, DWORD, LPVOID) { return 1; }

THP_EXPORT void GetDriverConfigDependencies(PrtConfigDependencies* deps) {
  if (deps) FillThpConfigDependencies(*deps);
}

THP_EXPORT PrinterModel* CreatePrinterModel(const PrinterInfo& info) { return PrinterModel::Create(info, 1); }

THP_EXPORT void DestroyPrinterModel(PrinterModel** model) { PrinterModel::Destroy(model); }

THP_EXPORT prtdev* CreatePrtDev(PrinterModel* model) {
  auto* device = new extdev(model);
  device->m_pStream = &device->GetStream();
  device->m_pStreamContext = nullptr;
  return device;
}

THP_EXPORT void DestroyPrtDev(prtdev** device) {
  if (device && *device) {
    delete *device;
    *device = nullptr;
  }
}
