// The TRV configuration module: the family's part of the shared configuration layer, and the
// factory keys the module registers while it is loaded.
#include "CommunicationInterface_TRV.h"
#include "FaultStatusMap.h"
#include "ProtocolInterface_TRV.h"
#include "extmodel.h"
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

}  // namespace
