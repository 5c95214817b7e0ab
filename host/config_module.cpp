#include "config_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "commands.h"
#include "korvane/driver_core/DriverFactory.h"

namespace drvhost {
ConfigModule::ConfigModule(void* handle, std::string family, std::string path)
    : handle_(handle), family_(std::move(family)), path_(std::move(path)) {}

ConfigModule::~ConfigModule() {
  if (handle_) dlclose(handle_);
}

void* ConfigModule::Symbol(const char* name) const { return dlsym(handle_, name); }

std::unique_ptr<ConfigModule> ConfigModule::Load(const std::string& family, const std::string& moduleDir) {
  const std::string file = "Korvane_ConfigModule_" + family + ".so";
  const std::vector<std::filesystem::path> candidates = ModuleCandidates(file, moduleDir);
  std::string reason = "not found";
  for (const auto& c : candidates) {
    std::error_code ec;
    if (!std::filesystem::exists(c, ec)) continue;
    void* handle = dlopen(c.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* e = dlerror();
      reason = e ? e : "cannot be loaded";
      continue;
    }
    // The port monitor sets up the protocol side before it makes any object.
    using InitFn = bool (*)(std::uint32_t, PROTOCOL_INTERFACE*);
    if (auto init = reinterpret_cast<InitFn>(dlsym(handle, "InitializeProtocolInterface"))) init(0, nullptr);
    return std::unique_ptr<ConfigModule>(new ConfigModule(handle, family, c.string()));
  }
  throw HostError("configuration module " + file + ": " + reason +
                  (moduleDir.empty() ? " (looked beside drvhost; use --module-dir DIR)" : " in " + moduleDir));
}

std::unique_ptr<CommunicationLayer::ProtocolInterface> ConfigModule::MakeProtocol(korvane::IPort& port,
                                                                                  const PrinterInfo& info) {
  const std::string key = "CONFIG_" + family_ + ":ProtocolInterface";
  auto* object = static_cast<CommunicationLayer::ProtocolInterface*>(DriverFactory::Create(key.c_str()));
  if (!object) throw HostError(path_ + " registers no " + key);
  std::unique_ptr<CommunicationLayer::ProtocolInterface> protocol(object);
  protocol->AttachPort(&port);
  protocol->Initialize(info);
  return protocol;
}

std::unique_ptr<korvane::TcpPort> ConnectPrinter(const std::string& uri, std::uint32_t timeoutMs) {
  std::string host;
  std::uint16_t number = 0;
  if (!korvane::ParseTcpAddress(uri, &host, &number)) {
    throw HostError("bad printer address '" + uri + "' (expected tcp://HOST:PORT)");
  }
  std::string error;
  auto port = korvane::TcpPort::Connect(host, number, timeoutMs, &error);
  if (!port) throw HostError("printer " + uri + ": " + error);
  return port;
}

PrinterInfo FamilyPrinterInfo(const std::string& family) {
  PrinterInfo info;
  info.Family = OString(family);
  info.PrinterName = OString(family) + " printer";
  return info;
}

}  // namespace drvhost
