// drvhost's side of a configuration module: loading it, making its protocol object by factory
// key, and the printer connection the object talks through.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "korvane/config_base/CommunicationLayer.h"
#include "korvane/config_base/Port.h"
#include "korvane/driver_core/PrinterInfo.h"

namespace drvhost {

class ConfigModule {
public:
  // Loads Korvane_ConfigModule_<family>.so from moduleDir, or else from beside drvhost (its
  // ../lib and its own directory), and sets up its protocol side as the port monitor does.
  // HostError when the module cannot be found or loaded.
  static std::unique_ptr<ConfigModule> Load(const std::string& family, const std::string& moduleDir);
  ~ConfigModule();
  ConfigModule(const ConfigModule&) = delete;
  ConfigModule& operator=(const ConfigModule&) = delete;

  // The family's protocol object, made through "CONFIG_<family>:ProtocolInterface", attached to
  // port and initialised with info. HostError when the module registers no such key. Destroy it
  // before the module.
  std::unique_ptr<CommunicationLayer::ProtocolInterface> MakeProtocol(korvane::IPort& port, const PrinterInfo& info);
  const std::string& Family() const { return family_; }
  const std::string& Path() const { return path_; }
  // An export of the module, or nullptr when it has none of that name.
  void* Symbol(const char* name) const;

private:
  ConfigModule(void* handle, std::string family, std::string path);
  void* handle_;
  std::string family_;
  std::string path_;
};

// Connects to "tcp://HOST:PORT" within timeoutMs. HostError with a one-line reason.
std::unique_ptr<korvane::TcpPort> ConnectPrinter(const std::string& uri, std::uint32_t timeoutMs = 5000);

// A PrinterInfo for the family alone (no model file).
PrinterInfo FamilyPrinterInfo(const std::string& family);

}  // namespace drvhost
