// The MOB configuration module: the factory keys it registers while it is loaded, and the status
// parser's fault map.
#include <iterator>

#include "CommunicationInterface_MOB.h"
#include "FaultStatusMap.h"
#include "ProtocolInterface_MOB.h"
#include "extmodel.h"
#include "korvane/driver_core/DriverFactory.h"

namespace {

struct FactoryEntry {
  const char* key;
  DriverFactory::Creator creator;
};

// The MOB factory keys, registered at load in this order and removed at unload in reverse.
constexpr FactoryEntry kMobFactories[] = {
    {"CONFIG_MOB:PrinterModel", &CreateExtModel},
    {"CONFIG_MOB:ProtocolInterface", &CreateProtocolInterface_MOB},
    {"CONFIG_MOB:CommunicationInterface", &CommunicationInterface_MOB::Create},
};

// The status parser's fault map is built before the keys are registered and freed after they are
// removed.
struct ModuleRegistration {
  ModuleRegistration() {
    FaultStatusMap::Build();
    for (const FactoryEntry& entry : kMobFactories) DriverFactory::Register(entry.key, entry.creator);
  }
  ~ModuleRegistration() {
    for (std::size_t i = std::size(kMobFactories); i-- > 0;) DriverFactory::Unregister(kMobFactories[i].key);
    FaultStatusMap::Free();
  }
} g_registration;

}  // namespace
