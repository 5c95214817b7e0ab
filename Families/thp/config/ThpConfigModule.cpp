// The THP configuration module: the family's part of the shared configuration layer, and the
// factory keys the module registers while it is loaded. THP has no protocol object: the
// framework carries its traffic to the port itself.
#include <iterator>

#include "CommunicationInterface_THP.h"
#include "ConfigModuleFamily.h"
#include "ExtUiFamily.h"
#include "extconfig.h"
#include "extmodel.h"
#include "extui.h"
#include "korvane/driver_core/DriverFactory.h"
#include "korvane/driver_core/prtconfig.h"

namespace {

struct FactoryEntry {
  const char* key;
  DriverFactory::Creator creator;
};

// Registered at load in this order, removed at unload in reverse.
constexpr FactoryEntry kThpFactories[] = {
    {"CONFIG_THP:PrinterModel", &CreateExtModel},
    {"CONFIG_THP:CommunicationInterface", &CreateCommunicationInterface},
};

struct ModuleRegistration {
  ModuleRegistration() {
    for (const FactoryEntry& entry : kThpFactories) DriverFactory::Register(entry.key, entry.creator);
  }
  ~ModuleRegistration() {
    for (std::size_t i = std::size(kThpFactories); i-- > 0;) DriverFactory::Unregister(kThpFactories[i].key);
  }
} g_registration;

}  // namespace

prtui* NewFamilyUi() { return new extui; }

const PrtConfigDependencies& FamilyConfigDependencies() {
  return ExtUiFamily::ConfigDependencies<&FillThpConfigDependencies>();
}

// The THP record has no clamps.
void ApplyFamilyClamps(prtconfig*, const PrinterModel*) {}

ExtPropertyControls* GetFamilyPropertyControls(prtui* ui) { return ExtUiFamily::PartOf<&extui::m_controls>(ui); }

PrintTicketDialogPage* GetFamilyPrintTicketDialogPage(prtui* ui) {
  return ExtUiFamily::PartOf<&extui::m_printTicketDialogPage>(ui);
}

ExtOnlineConfig* GetFamilyOnlineConfig(prtui* ui) { return ExtUiFamily::PartOf<&extui::m_onlineConfig>(ui); }
