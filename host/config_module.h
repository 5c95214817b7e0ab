// drvhost's side of a configuration module: loading it, making its protocol object by factory
// key, and the printer connection the object talks through.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "families.h"
#include "traffic.h"
#include "korvane/config_base/CommunicationLayer.h"
#include "korvane/config_base/Port.h"
#include "korvane/driver_core/ModuleLibrary.h"
#include "korvane/driver_core/PrinterInfo.h"

namespace drvhost {

class ConfigModule {
public:
  // Loads the family's configuration module from moduleDir, or else from beside drvhost (its
  // own directory, then ../lib), and sets up its protocol side as the port monitor does.
  // HostError when the module cannot be found or loaded.
  static std::unique_ptr<ConfigModule> Load(const Family& family, const std::string& moduleDir);
  ConfigModule(const ConfigModule&) = delete;
  ConfigModule& operator=(const ConfigModule&) = delete;

  // The object the family's units travel through, attached to port and initialised with info:
  // the family's protocol object made through "CONFIG_<family>:ProtocolInterface" (HostError
  // when the module registers no such key), or, for a family without one, the framework's base
  // that carries the bytes as they are. Destroy it before the module.
  std::unique_ptr<CommunicationLayer::ProtocolInterface> MakeProtocol(korvane::IPort& port, const PrinterInfo& info);
  const Family& GetFamily() const { return family_; }
  const std::string& Path() const { return library_.Path(); }
  // The export of that name; ModuleError naming the file and the symbol when the module has none.
  template <typename F>
  F* Export(const char* name) const {
    return library_.Require<F>(name);
  }

private:
  ConfigModule(korvane::ModuleLibrary library, const Family& family);
  korvane::ModuleLibrary library_;
  const Family& family_;
};

// A printer address, "tcp://HOST:PORT"; every command parses it here.
struct PrinterAddress {
  std::string text;  // as given
  std::string host;
  std::uint16_t port = 0;
};
// HostError "bad printer address '...' (expected tcp://HOST:PORT)" when it is none.
PrinterAddress ParsePrinterAddress(const std::string& text);

// Connects to the printer within timeoutMs. HostError with a one-line reason.
std::unique_ptr<korvane::TcpPort> ConnectPrinter(const PrinterAddress& address, std::uint32_t timeoutMs = 5000);

// Connects to the printer through a TrafficPort of the family (traffic.h), which every command
// talks through so that its failures can say what happened.
std::unique_ptr<TrafficPort> OpenLink(const Family& family, const PrinterAddress& address, bool verbose);

}  // namespace drvhost
