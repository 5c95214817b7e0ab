// The emulated THP printer behind a port monitor (the raw route: THP has no protocol object) on
// the manual clock, and an online settings block whose queries run through it.
#pragma once
#include <string>
#include <vector>

#include "CommunicationInterface_THP.h"
#include "MemoryPeer.h"
#include "ThpEngine.h"
#include "ThpOnlineConfig.h"
#include "extstream.h"
#include "korvane/config_base/PortMonitor.h"
#include "korvane/config_base/QueryRoute.h"
#include "korvane/config_base/prtui.h"
#include "korvane/driver_core/DriverFactory.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/testkit/ManualClock.h"

namespace thpprinter {

inline void RegisterThpKeys() {
  if (!DriverFactory::IsRegistered("CONFIG_THP:CommunicationInterface"))
    DriverFactory::Register("CONFIG_THP:CommunicationInterface", &CreateCommunicationInterface);
}

inline PrinterInfo ThpFamilyPrinter() {
  PrinterInfo info;
  info.Family = "THP";
  return info;
}

struct EmulatedPrinter {
  explicit EmulatedPrinter(const PrinterInfo& info = ThpFamilyPrinter()) : monitor(info, &port) {
    emu::AttachToMemoryPort(engine, port);
  }
  struct Keys {
    Keys() { RegisterThpKeys(); }
  } keys;
  korvane::testkit::ManualClock clock;
  korvane::MemoryPort port;
  emu::ThpEngine engine;
  korvane::PortMonitor monitor;
};

// A settings block on a user-interface object whose stream reaches the emulated printer.
struct OnlineSettings : EmulatedPrinter {
  explicit OnlineSettings(const char* portType = "TCP/IP") {
    ui.GetNetworkPolicy().SetPortType(OString(portType));
    stream.SetQuerySink(&session);
    ui.m_stream = &stream;
    config.SetPrtUi(&ui);
    config.SetDefaultSettings();
  }
  ~OnlineSettings() { ui.m_stream = nullptr; }

  // Every byte of the requests of the last batch, in order.
  std::string RequestBytes() const {
    std::string all;
    for (const auto& r : session.Requests()) all.append(r.bytes.begin(), r.bytes.end());
    return all;
  }

  korvane::QuerySession session{&monitor};
  extstream stream;
  prtui ui;
  ThpOnlineConfig config;
};

}  // namespace thpprinter
