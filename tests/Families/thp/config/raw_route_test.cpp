// The raw route THP traffic takes (no protocol object): the status request written to the port as
// it is and its reply read until ETB, on the manual clock against the emulated printer.
#include <gtest/gtest.h>

#include <string>

#include "ThpPrinterKit.h"

namespace {

using CommunicationLayer::StatusResponse;
using korvane::PortMonitor;
using thpprinter::EmulatedPrinter;

// Checks what the port monitor sends and accepts when status is asked for without a protocol
// object. Each test makes its own EmulatedPrinter: the engine shapes the reply or its fault, the
// port holds the bytes, and the manual clock measures the wait. ExchangeStatus drops leftover
// bytes, writes the request and waits for ETB, while ReadStatusReply takes a reply already
// delivered.
emu::Fault Make(emu::Fault::Kind kind, std::uint32_t delayMs = 0, std::uint32_t pieceSize = 1) {
  emu::Fault fault;
  fault.kind = kind;
  fault.delayMs = delayMs;
  fault.pieceSize = pieceSize;
  return fault;
}

TEST(ThpRawRoute, AStatusExchangeGivesThePrintersStateCode) {
  EmulatedPrinter p;
  ASSERT_TRUE(p.monitor.IsReady()) << p.monitor.Error();
  EXPECT_TRUE(p.monitor.IsRaw());
  p.engine.statusNumber = 4006;
  StatusResponse status;
  PortMonitor::StatusExchange x;
  ASSERT_TRUE(p.monitor.ExchangeStatus(status, &x)) << p.monitor.LastFailure();
  EXPECT_EQ(status.GetStatusCodes(), std::vector<DWORD>{0xA1000000});
  EXPECT_EQ(x.consumed, static_cast<std::uint32_t>(x.reply.GetLength()));
  const auto written = p.port.Written();
  // The literal is split after \x02 because a hex escape swallows every hex digit behind it, and
  // the E of "Ex." is one.
  EXPECT_EQ(std::string(written.begin(), written.end()), "\x01RequestStatus=\x02" "Ex. Text\x03\x17");
}

// The limit runs to the reply's last byte, so steady progress does not extend it: 30 pieces at 200
// ms need about 6000 ms and fail, at 100 ms about 3000 ms and pass.
TEST(ThpRawRoute, RepliesAreWaitedForFiveSecondsFromTheRequest) {
  const struct {
    emu::Fault fault;
    bool ok;
    const char* failure;
  } rows[] = {
      {Make(emu::Fault::LateReply, 4999), true, ""},
      {Make(emu::Fault::LateReply, 5001), false, "no reply within 5000 ms"},
      {Make(emu::Fault::SlowPieces, 200, 1), false, "not whole within 5000 ms"},  // 30 pieces, 200 ms apart
      {Make(emu::Fault::SlowPieces, 100, 1), true, ""},
      {Make(emu::ThpFault::NoEtb), false, "not whole within 5000 ms"},
      {Make(emu::Fault::NoReply), false, "no reply within 5000 ms"},
      {Make(emu::Fault::ShortReply, 0, 5), false, "not whole within 5000 ms"},
      {Make(emu::Fault::Close), false, "the connection was closed"},
      {Make(emu::Fault::Flood, 0, 100), true, ""},
      {Make(emu::Fault::Flood, 0, 70000), false, "no whole reply within 65536 bytes"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.failure);
    EmulatedPrinter p;
    p.engine.InjectFault(row.fault);
    StatusResponse status;
    const std::uint64_t start = p.clock.NowMs();
    EXPECT_EQ(p.monitor.ExchangeStatus(status), row.ok) << p.monitor.LastFailure();
    // Rows that succeed have an empty text, which find matches at position 0, so this line tests
    // the failing rows only.
    EXPECT_NE(p.monitor.LastFailure().ToUtf8().find(row.failure), std::string::npos) << p.monitor.LastFailure();
    EXPECT_LE(p.clock.NowMs() - start, 5000u + 10u);
    if (row.ok) {
      EXPECT_EQ(status.GetStatusCodes(), std::vector<DWORD>{0xE});
    }
  }
}

TEST(ThpRawRoute, BytesAfterTheReplyStayAndALateReplyIsDrainedBeforeTheNextRequest) {
  EmulatedPrinter p;
  // An earlier reply that came too late waits in the port: the next exchange throws it away.
  p.port.Deliver(std::string("\x01RequestStatus=4001,\x02stale reply\x03\x17").data(), 34);
  StatusResponse status;
  // The stale 4001 would give 0x10019 if it were taken as the answer.
  ASSERT_TRUE(p.monitor.ExchangeStatus(status));
  EXPECT_EQ(status.GetStatusCodes(), std::vector<DWORD>{0xE});
  // Two replies in the port: the reader stops at the first ETB, the rest stays.
  StatusResponse second;
  const std::string two = "\x01RequestStatus=4002,\x02" "first\x03\x17\x01RequestStatus=4009,\x02second\x03\x17";
  p.port.Deliver(two.data(), two.size());
  // Read directly, because ExchangeStatus would throw both waiting replies away before sending its
  // request.
  ASSERT_TRUE(p.monitor.ReadStatusReply(second));
  EXPECT_EQ(second.GetStatusCodes(), std::vector<DWORD>{0x3});
  EXPECT_GT(p.port.PendingBytes(), 0u);
}

TEST(ThpRawRoute, ACancelStopsTheWaitAtOnce) {
  EmulatedPrinter p;
  p.engine.SetSilent(true);
  // The silent printer would hold the wait for 5000 ms; ending within 10 ms of this moment shows
  // the provider is asked during the wait, not just before it.
  const std::uint64_t cancelAt = p.clock.NowMs() + 1200;
  p.port.SetCancelProvider([&](unsigned long) -> unsigned long { return p.clock.NowMs() >= cancelAt ? 1 : 0; });
  StatusResponse status;
  EXPECT_FALSE(p.monitor.ExchangeStatus(status));
  EXPECT_LE(p.clock.NowMs(), cancelAt + 10);
  EXPECT_EQ(p.monitor.LastFailure(), OString("cancelled"));
}

}  // namespace
