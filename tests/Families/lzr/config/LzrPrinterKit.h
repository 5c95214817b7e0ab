// The emulated laser marker as the LZR configuration tests meet it: the engine on an in-memory
// port on the manual clock, the LZR protocol object on the same port, and a port monitor with the
// LZR objects registered under their factory keys.
#pragma once
#include <string>
#include <vector>

#include "CommunicationInterface_LZR.h"
#include "LzrEngine.h"
#include "MemoryPeer.h"
#include "ProtocolInterface_LZR.h"
#include "korvane/config_base/PortMonitor.h"
#include "korvane/driver_core/DriverFactory.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/testkit/DebugCapture.h"
#include "korvane/testkit/ManualClock.h"

namespace lzrprinter {

using Bytes = std::vector<BYTE>;

inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
inline std::string ToText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The factory keys the port monitor makes its LZR objects by, registered once per process.
inline void RegisterLzrKeys() {
  if (!DriverFactory::IsRegistered("CONFIG_LZR:ProtocolInterface"))
    DriverFactory::Register("CONFIG_LZR:ProtocolInterface", &ProtocolInterface_LZR::Create);
  if (!DriverFactory::IsRegistered("CONFIG_LZR:CommunicationInterface"))
    DriverFactory::Register("CONFIG_LZR:CommunicationInterface", &CommunicationInterface_LZR::Create);
}

inline PrinterInfo LzrFamilyPrinter() {
  PrinterInfo info;
  info.Family = "LZR";
  return info;
}

// A fault of the marker for the next request of a command word (any command when none).
inline emu::Fault MarkerFault(std::uint8_t kind, std::optional<std::uint32_t> command = std::nullopt,
                              std::uint32_t delayMs = 0, std::uint32_t pieceSize = 1, std::uint8_t code = 0) {
  emu::Fault f;
  f.kind = static_cast<emu::Fault::Kind>(kind);
  f.command = command;
  f.delayMs = delayMs;
  f.pieceSize = pieceSize;
  f.code = code;
  return f;
}

// The marker, a protocol object talking to it, and a port monitor over the same port.
struct EmulatedMarker {
  EmulatedMarker() : monitor(LzrFamilyPrinter(), &port) {
    emu::AttachToMemoryPort(engine, port);
    protocol.AttachPort(&port);
  }

  // Sends a unit in job mode; written is the count reported.
  bool SendJob(const std::string& unit, std::uint32_t* written = nullptr) {
    std::uint32_t w = 0;
    const bool ok = protocol.Send(unit.data(), static_cast<std::uint32_t>(unit.size()), &w);
    if (written) *written = w;
    return ok;
  }

  struct Keys {
    Keys() { RegisterLzrKeys(); }
  } keys;
  korvane::testkit::ManualClock clock;
  korvane::testkit::DebugCapture debug;
  korvane::MemoryPort port;
  emu::LzrEngine engine;
  ProtocolInterface_LZR protocol;
  korvane::PortMonitor monitor;
};

}  // namespace lzrprinter
