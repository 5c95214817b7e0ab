/*
 * Loads a family's configuration module and builds the objects needed to talk to a printer through
 * it. Load tries the candidate paths and runs the module's optional set-up export; MakeProtocol
 * then creates a protocol object and ties it to a port. The address and connection functions
 * supply that port. Failures to find, load or connect become HostError, which ends the command.
 */
#include "config_module.h"

#include <filesystem>
#include <vector>

#include "commands.h"
#include "korvane/driver_core/DriverFactory.h"

namespace drvhost {

// The family is kept by reference, so it must outlive this object.
ConfigModule::ConfigModule(korvane::ModuleLibrary library, const Family& family)
    : library_(std::move(library)), family_(family) {}

std::unique_ptr<ConfigModule> ConfigModule::Load(const Family& family, const std::string& moduleDir) {
  const std::string file = family.configModule;
  // Holds the latest load error. It stays "not found" if no candidate file exists; a file that
  // exists but does not load replaces it, and the search goes on.
  std::string reason = "not found";
  for (const auto& c : ModuleCandidates(file, moduleDir)) {
    std::error_code ec;
    if (!std::filesystem::exists(c, ec)) continue;
    korvane::ModuleLibrary library(c.string());
    if (!library.IsLoaded()) {
      reason = library.Error();
      continue;
    }
    // The port monitor sets up the protocol side before it makes any object.
    using InitFn = bool(std::uint32_t, PROTOCOL_INTERFACE*);
    if (auto* init = library.Get<InitFn>("InitializeProtocolInterface")) init(0, nullptr);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<ConfigModule>(new ConfigModule(std::move(library), family));
  }
  throw HostError("configuration module " + file + ": " + reason +
                  (moduleDir.empty() ? " (looked beside drvhost; use --module-dir DIR)" : " in " + moduleDir));
}

std::unique_ptr<CommunicationLayer::ProtocolInterface> ConfigModule::MakeProtocol(korvane::IPort& port,
                                                                                  const PrinterInfo& info) {
  std::unique_ptr<CommunicationLayer::ProtocolInterface> protocol;
  if (family_.hasProtocol) {
    const std::string key = std::string("CONFIG_") + family_.code + ":ProtocolInterface";
    // The cast is unchecked: whatever is registered under this key must really be a
    // ProtocolInterface. The unique_ptr takes ownership just after the null check.
    auto* object = static_cast<CommunicationLayer::ProtocolInterface*>(DriverFactory::Create(key.c_str()));
    if (!object) throw HostError(Path() + " registers no " + key);
    protocol.reset(object);
  } else {
    protocol = std::make_unique<CommunicationLayer::ProtocolInterface>(family_.code);
  }
  // The port is attached before Initialize runs. Just its address is passed, so the caller keeps
  // ownership and must keep the port alive while the protocol uses it.
  protocol->AttachPort(&port);
  protocol->Initialize(info);
  return protocol;
}

PrinterAddress ParsePrinterAddress(const std::string& text) {
  PrinterAddress address;
  address.text = text;
  if (!korvane::ParseTcpAddress(text, &address.host, &address.port))
    throw HostError("bad printer address '" + text + "' (expected tcp://HOST:PORT)");
  return address;
}

std::unique_ptr<korvane::TcpPort> ConnectPrinter(const PrinterAddress& address, std::uint32_t timeoutMs) {
  std::string error;
  auto port = korvane::TcpPort::Connect(address.host, address.port, timeoutMs, &error);
  if (!port) throw HostError("printer " + address.text + ": " + error);
  return port;
}

std::unique_ptr<TrafficPort> OpenLink(const Family& family, const PrinterAddress& address, bool verbose) {
  // ConnectPrinter uses its default timeout of 5000 ms here and throws on failure, so a
  // TrafficPort is never built around a null connection.
  return std::make_unique<TrafficPort>(ConnectPrinter(address), family, address.text, verbose);
}

}  // namespace drvhost
