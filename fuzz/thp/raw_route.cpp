// Fuzz target: the raw route's reading (THP has no protocol object) on the manual clock with the
// in-memory port. The input scripts what the printer does: before the first request and after
// each request the driver writes, bytes delivered at chosen delays (pieces, the real reply whole
// or in pieces, floods), a close and a cancel. Through the port monitor the target then runs a
// status exchange, a settings read (ThpOnlineConfig through the query session), both, or the
// reply of a job unit's status request, and checks the bounds: the clock never passes a reply's
// 5000 ms from its request (nor the drain bound before it, nor the batch's time-out, nor a close
// or cancel by more than one poll); no reply takes more than 65536 bytes; a reply is the port's
// bytes from its request on and ends at its first ETB, and what comes after stays in the port;
// a failed read changes no setting.
//
// Input: a mode byte (bits 0-1: 0 status exchange, 1 settings read, 2 both, 3 a job unit's status
// reply then a status exchange; bit 2: a Word follows, the settings read's time-out % 40001 ms),
// then the printer's answers: the first at the start, then one per request written. An answer is
// items up to an end item; each item is a control byte, kind = c & 7 and delay code = c >> 3
// (kDelays, 31: a Word follows), the delay counted from the answer's start:
//   0 end of the answer, 1 a piece (length byte, bytes), 2 the real reply to the request (a status
//   reply for the first answer), 3 the real reply in pieces (size byte % 32 + 1; piece j at j
//   delays), 4 a flood (fill byte, (Word + 1) * 16 bytes), 5 a close, 6 a cancel, 7 a long piece
//   (length Word, bytes).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "CommunicationInterface_THP.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ThpOnlineConfig.h"
#include "extstream.h"
#include "korvane/config_base/Port.h"
#include "korvane/config_base/PortMonitor.h"
#include "korvane/config_base/QueryRoute.h"
#include "korvane/config_base/RawRoute.h"
#include "korvane/config_base/StatusResponse.h"
#include "korvane/config_base/UControls.h"
#include "korvane/config_base/prtui.h"
#include "korvane/driver_core/DriverFactory.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/testkit/ManualClock.h"

namespace {

using korvane::PortMonitor;
using korvane::RawRoute;
using Bytes = std::vector<std::uint8_t>;

// The drain bounds of the protocol base, for the checks.
struct Limits : RawRoute {
  using ProtocolInterface::DrainLimitBytes;
  using ProtocolInterface::DrainLimitMs;
};
// DrainInput takes the port's bytes in pieces of this size.
constexpr std::size_t kDrainPiece = 4096;

constexpr std::uint32_t kDelays[31] = {0,    1,    9,    10,   11,   50,    100,   250,   500,   1000,  1500,
                                       2000, 3000, 4000, 4980, 4989, 4990,  4991,  4999,  5000,  5001,  5009,
                                       5010, 5011, 6000, 10000, 20000, 29990, 30000, 30010, 60000};

// At most this many bytes in all, three replies' worth of the 64 KiB bound: a reply is read one
// byte (one reading of the clock) at a time, and the manual clock refuses 10^6 readings without
// a sleep. (So the drain's 1 MiB bound is not reached here.)
constexpr std::size_t kBudget = 3 * RawRoute::MaxReply;

constexpr std::uint8_t kETB = 0x17;
const std::string kStatusReply = "\x01RequestStatus=4010,\x02Ready\x03\x17";

// The table's defaults are whole numbers.
std::string Number(float v) { return std::to_string(static_cast<long long>(v)); }

// What the printer answers to the request it got: the settings reply for its id, else a status reply.
Bytes RealReply(const Bytes& request) {
  static const std::string kKey = "RequestSettingsById=";
  const std::string text(request.begin(), request.end());
  const auto at = text.find(kKey);
  if (at == std::string::npos) return Bytes(kStatusReply.begin(), kStatusReply.end());
  int id = 0;
  for (std::size_t i = at + kKey.size(); i < text.size() && text[i] >= '0' && text[i] <= '9' && id < 100000; ++i)
    id = id * 10 + (text[i] - '0');
  SettingSlot s{};
  for (const SettingDefinition& d : SettingTable)
    if (d.id == id) s = d.defaults;
  const std::string reply = "\x01SettingsById=" + std::to_string(id) + "," + Number(s.value) + ",0," +
                            Number(s.scale) + "," + Number(s.minimum) + "," + Number(s.maximum) + "\x17";
  return Bytes(reply.begin(), reply.end());
}

struct Printer {
  struct Write {
    std::uint64_t at;          // clock time of the write
    std::size_t takenBefore;   // bytes the driver had taken from the port by then
    std::uint64_t cancelAt;    // the cancel the script had set by then (0: none)
  };

  explicit Printer(fuzz::Input& in) : in(in) {
    port.SetPeer([this](const std::uint8_t* data, std::size_t size) {
      writes.push_back(Write{clock.NowMs(), Taken(), cancelAt});
      Answer(Bytes(data, data + size), clock.NowMs());
    });
    port.SetCancelProvider([this](unsigned long) -> unsigned long { return cancelAt != 0 && clock.NowMs() >= cancelAt; });
    clock.OnAdvance([this](std::uint64_t now) {
      if (closeAt != 0 && now >= closeAt && !closed) {
        discarded += port.PendingBytes();
        port.Close();
        closed = true;
      }
    });
  }

  std::size_t Taken() const { return stream.size() - port.PendingBytes() - discarded; }

  void Deliver(const Bytes& bytes, std::uint64_t due) {
    const std::size_t n = std::min(bytes.size(), kBudget - stream.size());
    if (n == 0) return;
    port.Deliver(bytes.data(), n, due);
    stream.insert(stream.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
  }

  // The next answer of the script, for the request (empty: the bytes before the first request).
  void Answer(const Bytes& request, std::uint64_t base) {
    for (;;) {
      if (in.Left() == 0) return;
      const std::uint8_t c = in.Byte();
      const unsigned code = c >> 3;
      if ((c & 7) == 0) return;
      const std::uint64_t delay = code < 31 ? kDelays[code] : in.Word();
      const std::uint64_t due = base + delay;
      switch (c & 7) {
        case 1: Deliver(in.Take(in.Byte()), due); break;
        case 2: Deliver(RealReply(request), due); break;
        case 3: {
          const Bytes reply = RealReply(request);
          const std::size_t piece = in.Byte() % 32 + 1;
          for (std::size_t at = 0, j = 0; at < reply.size(); at += piece, ++j) {
            const auto from = reply.begin() + static_cast<std::ptrdiff_t>(at);
            Deliver(Bytes(from, from + static_cast<std::ptrdiff_t>(std::min(piece, reply.size() - at))), base + j * delay);
          }
          break;
        }
        case 4: {
          const std::uint8_t fill = in.Byte();
          const std::size_t size = (static_cast<std::size_t>(in.Word()) + 1) * 16;
          Deliver(Bytes(std::min(size, kBudget - stream.size()), fill), due);
          break;
        }
        case 5:
          if (closeAt == 0 || due < closeAt) closeAt = std::max<std::uint64_t>(due, 1);
          break;
        case 6:
          if (cancelAt == 0 || due < cancelAt) cancelAt = std::max<std::uint64_t>(due, 1);
          break;
        case 7: Deliver(in.Take(in.Word()), due); break;
      }
    }
  }

  // The latest the driver may still be busy after from, were it stopped by a close or a cancel.
  std::uint64_t StopBound(std::uint64_t from) const {
    std::uint64_t stop = std::numeric_limits<std::uint64_t>::max();
    if (closeAt != 0) stop = std::min(stop, std::max(closeAt, from) + RawRoute::ReadPollMs);
    if (cancelAt != 0) stop = std::min(stop, std::max(cancelAt, from) + RawRoute::ReadPollMs);
    return stop;
  }

  // A reply read from the port: at most 65536 bytes; whole, it ends at its first ETB, else it has
  // none; it is the port's bytes from takenBefore on.
  void CheckReply(const std::uint8_t* bytes, std::size_t size, bool whole, std::size_t takenBefore) const {
    FUZZ_CHECK(size <= RawRoute::MaxReply);
    const std::uint8_t* etb = std::find(bytes, bytes + size, kETB);
    if (whole) {
      FUZZ_CHECK(size > 0 && etb == bytes + size - 1);
    } else {
      FUZZ_CHECK(etb == bytes + size);
    }
    FUZZ_CHECK(takenBefore + size <= stream.size());
    FUZZ_CHECK(size == 0 || std::memcmp(stream.data() + takenBefore, bytes, size) == 0);
  }

  fuzz::Input& in;
  korvane::testkit::ManualClock clock;
  korvane::MemoryPort port;
  Bytes stream;              // every byte delivered, in order
  std::size_t discarded = 0;  // bytes the close threw away
  std::vector<Write> writes;
  std::uint64_t closeAt = 0;
  std::uint64_t cancelAt = 0;
  bool closed = false;
};

PrinterInfo ThpPrinter() {
  if (!DriverFactory::IsRegistered("CONFIG_THP:CommunicationInterface"))
    DriverFactory::Register("CONFIG_THP:CommunicationInterface", &CreateCommunicationInterface);
  PrinterInfo info;
  info.Family = "THP";
  return info;
}

// A status exchange (request written, reply read) or, with send false, the reply to a request a
// job unit carried.
void RunStatus(Printer& p, PortMonitor& monitor, bool send) {
  const std::uint64_t start = p.clock.NowMs();
  const std::size_t takenAtStart = p.Taken();
  const std::size_t firstWrite = p.writes.size();
  CommunicationLayer::StatusResponse status;
  PortMonitor::StatusExchange x;
  const bool ok = send ? monitor.ExchangeStatus(status, &x) : monitor.ReadStatusReply(status, &x);
  const std::uint64_t end = p.clock.NowMs();
  const std::size_t written = p.writes.size() - firstWrite;
  FUZZ_CHECK(written <= (send ? 1u : 0u));
  FUZZ_CHECK(ok == monitor.LastFailure().IsEmpty());
  // The reply's clock starts at the request (for a job unit's, at the call).
  std::uint64_t requestAt = start;
  std::size_t takenBefore = takenAtStart;
  if (written == 1) {
    const Printer::Write& w = p.writes[firstWrite];
    FUZZ_CHECK(w.at - start <= Limits::DrainLimitMs);
    FUZZ_CHECK(w.takenBefore - takenAtStart <= Limits::DrainLimitBytes + kDrainPiece);
    requestAt = w.at;
    takenBefore = w.takenBefore;
  } else {
    // Nothing went out: the connection was gone, and nothing was waited for.
    if (send) FUZZ_CHECK(!ok && end == start);
  }
  FUZZ_CHECK(end - requestAt <= RawRoute::ReplyTimeoutMs + RawRoute::ReadPollMs);
  FUZZ_CHECK(end <= p.StopBound(requestAt));
  const auto size = static_cast<std::size_t>(x.reply.GetLength());
  p.CheckReply(x.reply.GetData(), size, ok, takenBefore);
  // Nothing after the reply was taken (a close throws the rest away, counted apart).
  FUZZ_CHECK(p.Taken() == takenBefore + size);
  // The communication interface parses what came (the framework's order of calls): the whole
  // of it into one state code, or nothing of a reply shorter than a status reply.
  const bool parsed = size >= static_cast<std::size_t>(CommunicationInterface_THP::MinimumReply);
  FUZZ_CHECK(x.consumed == (parsed ? size : 0u));
  FUZZ_CHECK(status.GetStatusCodes().size() == (parsed ? 1u : 0u));
}

// The fifteen settings read through the query session and the port monitor.
void RunSettings(Printer& p, PortMonitor& monitor, DWORD timeoutMs) {
  korvane::QuerySession session(&monitor);
  extstream stream;
  prtui ui;
  ui.GetNetworkPolicy().SetPortType(OString("TCP/IP"));
  stream.SetQuerySink(&session);
  ui.m_stream = &stream;
  ThpOnlineConfig config;
  config.SetPrtUi(&ui);
  config.SetDefaultSettings();
  config.m_readTimeoutMs = timeoutMs;
  SettingSlot before[SettingCount];
  std::copy(std::begin(config.m_parameters.slots), std::end(config.m_parameters.slots), before);

  const std::uint64_t start = p.clock.NowMs();
  const std::size_t takenAtStart = p.Taken();
  const std::size_t firstWrite = p.writes.size();
  const bool ok = config.ReadSettingsFromPrinter(nullptr);
  const std::uint64_t end = p.clock.NowMs();
  ui.m_stream = nullptr;

  FUZZ_CHECK(session.Executions().size() == 1);
  const bool executed = session.Executions().back().result;
  FUZZ_CHECK(!ok || executed);
  FUZZ_CHECK(ok == config.IsConfigLoaded());
  const std::vector<PortMonitor::Request>& requests = session.Requests();
  FUZZ_CHECK(requests.size() == SettingCount);
  const std::size_t written = p.writes.size() - firstWrite;
  FUZZ_CHECK(written <= SettingCount);
  // The batch's bound: no request after it, no wait past it by more than a poll.
  FUZZ_CHECK(end - start <= timeoutMs + RawRoute::ReadPollMs);
  if (written == 0) FUZZ_CHECK(!ok && end <= p.StopBound(start));

  std::uint64_t mark = start;              // when the last request went out (the call, before the first)
  std::size_t takenAfterReply = takenAtStart;  // what was taken when the last reply ended, if it came
  bool replyKnown = true;
  std::size_t takenAtRequest = takenAtStart;
  for (std::size_t k = 0; k < written; ++k) {
    const Printer::Write& w = p.writes[firstWrite + k];
    FUZZ_CHECK(w.at < start + timeoutMs);
    // Before each request only the drain, itself bounded.
    const std::uint64_t waitBefore = k == 0 ? 0 : RawRoute::ReplyTimeoutMs + RawRoute::ReadPollMs;
    FUZZ_CHECK(w.at - mark <= waitBefore + Limits::DrainLimitMs);
    const std::size_t cap = replyKnown ? takenAfterReply : takenAtRequest + RawRoute::MaxReply;
    FUZZ_CHECK(w.takenBefore <= cap + Limits::DrainLimitBytes + kDrainPiece);
    // No request after a cancel.
    FUZZ_CHECK(w.cancelAt == 0 || w.at < w.cancelAt);

    OBuffer<BYTE> reply;
    const bool came = session.QueryResponseBinary(requests[k].name, reply);
    if (came) {
      p.CheckReply(reply.GetData(), reply.GetSize(), true, w.takenBefore);
      takenAfterReply = w.takenBefore + reply.GetSize();
    }
    replyKnown = came;
    takenAtRequest = w.takenBefore;
    mark = w.at;
  }
  // No reply came for a request that did not go out.
  for (std::size_t k = written; k < SettingCount; ++k) {
    OBuffer<BYTE> reply;
    FUZZ_CHECK(!session.QueryResponseBinary(requests[k].name, reply));
  }
  if (written > 0) {
    FUZZ_CHECK(end - mark <= RawRoute::ReplyTimeoutMs + RawRoute::ReadPollMs);
    FUZZ_CHECK(end <= p.StopBound(mark));
    // After the last reply nothing more was taken: later bytes stay in the port.
    if (replyKnown) FUZZ_CHECK(p.Taken() == takenAfterReply);
    else FUZZ_CHECK(p.Taken() <= takenAtRequest + RawRoute::MaxReply);
  }

  // A failed read changes nothing: without a run no slot, else only the slots whose reply came.
  for (std::size_t i = 0; i < SettingCount; ++i) {
    OBuffer<BYTE> reply;
    const bool came = executed && session.QueryResponseBinary(requests[i].name, reply);
    if (!came) FUZZ_CHECK(std::memcmp(&before[i], &config.m_parameters.slots[i], sizeof(SettingSlot)) == 0);
    if (ok) FUZZ_CHECK(came);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietDebug quiet;
  fuzz::Input in(data, size);
  const std::uint8_t mode = in.Byte();
  const DWORD timeoutMs = (mode & 4) ? in.Word() % 40001 : ThpOnlineConfig::DefaultReadTimeoutMs;
  Printer p(in);
  PortMonitor monitor(ThpPrinter(), &p.port);
  FUZZ_CHECK(monitor.IsReady() && monitor.IsRaw());
  p.Answer({}, p.clock.NowMs());
  switch (mode & 3) {
    case 0: RunStatus(p, monitor, true); break;
    case 1: RunSettings(p, monitor, timeoutMs); break;
    case 2:
      RunStatus(p, monitor, true);
      RunSettings(p, monitor, timeoutMs);
      break;
    case 3:
      RunStatus(p, monitor, false);
      RunStatus(p, monitor, true);
      break;
  }
  return 0;
}
