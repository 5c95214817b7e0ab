// The LZR configuration module: the factory keys it registers while it is loaded.
#include <iterator>

#include "CommunicationInterface_LZR.h"
#include "ProtocolInterface_LZR.h"
#include "extmodel.h"
#include "korvane/driver_core/DriverFactory.h"

namespace {

struct FactoryEntry {
  const char* key;
  DriverFactory::Creator creator;
};

// Registered at load in this order and removed at unload in reverse.
constexpr FactoryEntry kLzrFactories[] = {
    {"CONFIG_LZR:PrinterModel", &CreateExtModel},
    {"CONFIG_LZR:ProtocolInterface", &ProtocolInterface_LZR::Create},
    {"CONFIG_LZR:CommunicationInterface", &CommunicationInterface_LZR::Create},
};

struct ModuleRegistration {
  ModuleRegistration() {
    for (const FactoryEntry& entry : kLzrFactories) DriverFactory::Register(entry.key, entry.creator);
  }
  ~ModuleRegistration() {
    for (std::size_t i = std::size(kLzrFactories); i-- > 0;) DriverFactory::Unregister(kLzrFactories[i].key);
  }
} g_registration;

}  // namespace
