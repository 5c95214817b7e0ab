// Reading the fifteen THP settings over loopback TCP from printer-emulator --family THP: the
// online settings block (ThpOnlineConfig::ReadSettingsFromPrinter) through the stream's query
// route, a QuerySession on a port monitor whose raw route carries the requests to a TcpPort, as
// drvhost info does. Beside it its floor: the same fifteen requests and replies, byte for byte,
// as round trips on a plain blocking socket to the same emulator.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CommunicationInterface_THP.h"
#include "DeliveryKit.h"
#include "ThpOnlineConfig.h"
#include "extstream.h"
#include "korvane/config_base/PortMonitor.h"
#include "korvane/config_base/QueryRoute.h"
#include "korvane/config_base/UControls.h"
#include "korvane/config_base/prtui.h"
#include "korvane/driver_core/DriverFactory.h"
#include "korvane/driver_core/PrinterInfo.h"

namespace {

using bench::Bytes;

struct RoundTrip {
  Bytes request;
  Bytes reply;
};

// The settings block of a "TCP/IP" printer whose stream's queries run through the port monitor.
struct OnlineSettings {
  explicit OnlineSettings(korvane::IPort* port) : monitor(Info(), port) {
    ui.GetNetworkPolicy().SetPortType(OString("TCP/IP"));
    stream.SetQuerySink(&session);
    ui.m_stream = &stream;
    config.SetPrtUi(&ui);
    config.SetDefaultSettings();
  }
  ~OnlineSettings() { ui.m_stream = nullptr; }

  static PrinterInfo Info() {
    if (!DriverFactory::IsRegistered("CONFIG_THP:CommunicationInterface"))
      DriverFactory::Register("CONFIG_THP:CommunicationInterface", &CreateCommunicationInterface);
    PrinterInfo info;
    info.Family = "THP";
    return info;
  }

  // The requests of the last read with the reply each got (empty when it got none).
  std::vector<RoundTrip> Trips() {
    std::vector<RoundTrip> trips;
    for (const korvane::PortMonitor::Request& r : session.Requests()) {
      OBuffer<BYTE> reply;
      session.QueryResponseBinary(r.name, reply);
      trips.push_back({r.bytes, Bytes(reply.GetData(), reply.GetData() + reply.GetSize())});
    }
    return trips;
  }

  korvane::PortMonitor monitor;
  korvane::QuerySession session{&monitor};
  extstream stream;
  prtui ui;
  ThpOnlineConfig config;
};

// The fifteen round trips of a read, taken once from the block's own read of a fresh emulator.
const std::vector<RoundTrip>& Trips() {
  static const std::vector<RoundTrip> trips = []() -> std::vector<RoundTrip> {
    bench::Emulator emulator("THP");
    if (!emulator.port) return {};
    auto port = korvane::TcpPort::Connect("127.0.0.1", emulator.port, 2000, nullptr);
    if (!port) return {};
    OnlineSettings rig(port.get());
    if (!rig.config.ReadSettingsFromPrinter(nullptr)) return {};
    return rig.Trips();
  }();
  return trips;
}

bool Complete(const std::vector<RoundTrip>& trips) {
  if (trips.size() != SettingCount) return false;
  for (const RoundTrip& t : trips)
    if (t.request.empty() || t.reply.empty()) return false;
  return true;
}

void BM_ReadSettingsModule(benchmark::State& state) {
  if (!Complete(Trips())) return state.SkipWithError("the settings could not be read once");
  bench::Emulator emulator("THP");
  if (!emulator.port) return state.SkipWithError("printer-emulator did not start");
  std::string error;
  auto port = korvane::TcpPort::Connect("127.0.0.1", emulator.port, 2000, &error);
  if (!port) return state.SkipWithError(error.c_str());
  OnlineSettings rig(port.get());
  for (auto _ : state) {
    if (!rig.config.ReadSettingsFromPrinter(nullptr)) {
      const std::string failure = "a read failed: " + rig.monitor.LastFailure().ToUtf8();
      return state.SkipWithError(failure.c_str());
    }
  }
}

bool Exchange(int fd, const RoundTrip& trip, std::uint8_t* buffer) {
  if (!bench::SendAll(fd, trip.request.data(), trip.request.size())) return false;
  if (bench::ReceiveExactly(fd, buffer, trip.reply.size()) < trip.reply.size()) return false;
  return std::memcmp(buffer, trip.reply.data(), trip.reply.size()) == 0;
}

void BM_ReadSettingsFloor(benchmark::State& state) {
  const std::vector<RoundTrip>& trips = Trips();
  if (!Complete(trips)) return state.SkipWithError("the settings could not be read once");
  bench::WithSocket(state, "THP", "a request was not answered as the block's was", [&](int fd) {
    std::uint8_t buffer[256];
    for (const RoundTrip& t : trips)
      if (t.reply.size() > sizeof buffer) return false;
    bool ok = true;
    for (auto _ : state)
      for (const RoundTrip& trip : trips) ok = ok && Exchange(fd, trip, buffer);
    return ok;
  });
}

BENCHMARK(BM_ReadSettingsModule)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ReadSettingsFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  const bench::KeepingReporter r = bench::RunAll(argc, argv);
  std::printf("\n");
  bench::PrintRatio("read the fifteen THP settings", r.Ns("BM_ReadSettingsModule"), r.Ns("BM_ReadSettingsFloor"), 3.0);
  return 0;
}
