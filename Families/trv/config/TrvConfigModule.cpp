// The TRV configuration module: the family's part of the shared configuration layer, and the
// factory keys the module registers while it is loaded.
#include "CommunicationInterface_TRV.h"
#include "ConfigModuleFamily.h"
#include "FaultStatusMap.h"
#include "ProtocolInterface_TRV.h"
#include "extconfig.h"
#include "extmodel.h"
#include "extui.h"
#include "korvane/driver_core/DriverFactory.h"

namespace {

struct FactoryEntry {
  const char* key;
  DriverFactory::Creator creator;
};

// The TRV factory keys, registered at load in this order and removed at unload in reverse.
constexpr FactoryEntry kTrvFactories[] = {
    {"CONFIG_TRV:PrinterModel", &CreateExtModel},
    {"CONFIG_TRV:ProtocolInterface", &CreateProtocolInterface_TRV},
    {"CONFIG_TRV:CommunicationInterface", &CommunicationInterface_TRV::Create},
};

// The status parser's fault map is built before the keys are registered and freed after they are
// removed.
struct ModuleRegistration {
  ModuleRegistration() {
    FaultStatusMap::Build();
    for (const FactoryEntry& entry : kTrvFactories) DriverFactory::Register(entry.key, entry.creator);
  }
  ~ModuleRegistration() {
    for (std::size_t i = std::size(kTrvFactories); i-- > 0;) DriverFactory::Unregister(kTrvFactories[i].key);
    FaultStatusMap::Free();
  }
} g_registration;

PrtConfigDependencies MakeTrvDependencies() {
  PrtConfigDependencies deps;
  FillTrvConfigDependencies(deps);
  return deps;
}

}  // namespace

prtui* NewFamilyUi() { return new extui; }

const PrtConfigDependencies& FamilyConfigDependencies() {
  static const PrtConfigDependencies deps = MakeTrvDependencies();
  return deps;
}

void ApplyFamilyClamps(prtconfig* config, const PrinterModel* model) {
  if (config == nullptr) return;
  auto* trv = static_cast<extconfig*>(config);
  ClampScalingMillimetersPerStroke(*trv, model);
  if (trv->DownloadOption != 0 && trv->DownloadOption != 1) trv->DownloadOption = 0;
}

ExtPropertyControls* GetFamilyPropertyControls(prtui* ui) {
  auto* trv = dynamic_cast<extui*>(ui);
  return trv != nullptr ? &trv->m_controls : nullptr;
}

PrintTicketDialogPage* GetFamilyPrintTicketDialogPage(prtui* ui) {
  auto* trv = dynamic_cast<extui*>(ui);
  return trv != nullptr ? &trv->m_printTicketDialogPage : nullptr;
}

ExtOnlineConfig* GetFamilyOnlineConfig(prtui*) { return nullptr; }
