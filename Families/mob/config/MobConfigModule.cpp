// The MOB configuration module: the factory keys it registers while it is loaded.
#include <iterator>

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
};

struct ModuleRegistration {
  ModuleRegistration() {
    for (const FactoryEntry& entry : kMobFactories) DriverFactory::Register(entry.key, entry.creator);
  }
  ~ModuleRegistration() {
    for (std::size_t i = std::size(kMobFactories); i-- > 0;) DriverFactory::Unregister(kMobFactories[i].key);
  }
} g_registration;

}  // namespace
