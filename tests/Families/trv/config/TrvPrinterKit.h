// The emulated TRV printer behind a port monitor, as the route tests meet it: the TRV protocol
// and status objects registered under their factory keys, the engine on an in-memory port, all on
// the manual clock.
#pragma once
#include "CommunicationInterface_TRV.h"
#include "MemoryPeer.h"
#include "ProtocolInterface_TRV.h"
#include "TrvEngine.h"
#include "TrvPrinterInfo.h"
#include "korvane/config_base/PortMonitor.h"
#include "korvane/driver_core/DriverFactory.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/testkit/ManualClock.h"

namespace trvprinter {

// The factory keys the port monitor makes its TRV objects by, registered once per process.
inline void RegisterTrvKeys() {
  if (!DriverFactory::IsRegistered("CONFIG_TRV:ProtocolInterface"))
    DriverFactory::Register("CONFIG_TRV:ProtocolInterface", []() -> void* { return new ProtocolInterface_TRV(); });
  if (!DriverFactory::IsRegistered("CONFIG_TRV:CommunicationInterface"))
    DriverFactory::Register("CONFIG_TRV:CommunicationInterface", CommunicationInterface_TRV::Create);
}

// A printer of the TRV family and nothing more.
inline PrinterInfo TrvFamilyPrinter() {
  PrinterInfo info;
  info.Family = "TRV";
  return info;
}

// The engine answers on the port; printer is what it reports, monitor drives the exchanges.
struct EmulatedPrinter {
  explicit EmulatedPrinter(const PrinterInfo& info = TrvFamilyPrinter()) : monitor(info, &port) {
    emu::AttachToMemoryPort(engine, port);
  }

  struct Keys {
    Keys() { RegisterTrvKeys(); }
  } keys;
  korvane::testkit::ManualClock clock;
  korvane::MemoryPort port;
  emu::TrvEngine engine;
  emu::TrvPrinterInfo& printer = emu::TrvPrinterInfoOf(engine);
  korvane::PortMonitor monitor;
};

}  // namespace trvprinter
