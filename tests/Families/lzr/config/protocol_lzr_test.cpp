// The LZR protocol object on the manual clock: line cutting, the three modes, write cycles,
// replies and their echo, time-outs, Receive in pieces, the debug texts and the mends (a refused
// job line stops the unit, stale bytes never answer a line, endless replies end).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "LzrPrinterKit.h"
#include "korvane/config_base/Port.h"

namespace {

using namespace lzrprinter;
using emu::LzrFault;
using Kind = emu::Fault::Kind;

struct Marker : ::testing::Test, EmulatedMarker {};

// --- line cutting (query mode writes without waiting, so the port shows what went out) ---

struct CutCase {
  const char* name;
  std::string unit;
  std::string written;  // what reaches the port
};

const CutCase kCuts[] = {
    {"OneLine", "GETVERSION\r\n", "GETVERSION\r\n"},
    {"NoLineEndSendsNothing", "GETVERSION", ""},
    {"FourBytesAreSkipped", "AB\r\n", ""},
    {"FiveBytesAreWritten", "ABC\r\n", "ABC\r\n"},
    {"LfAfterAnyCrEndsTheLine", "ABCDE\rFG\nHIJKL\r\n", "ABCDE\rFG\nHIJKL\r\n"},
    {"LfBeforeAnyCrBelongsToTheLine", "AB\nCD\r\n", "AB\nCD\r\n"},
    {"BytesAfterTheLastLineEndAreDropped", "GETVERSION\r\nGETPRI", "GETVERSION\r\n"},
    {"ShortAndLongLines", "AB\r\nGETMARKMODE\r\n", "GETMARKMODE\r\n"},
};

class Cutting : public ::testing::TestWithParam<CutCase> {};

TEST_P(Cutting, WritesEachCompleteLineOfFiveBytesOrMore) {
  korvane::testkit::ManualClock clock;
  korvane::MemoryPort port;
  ProtocolInterface_LZR protocol;
  protocol.AttachPort(&port);
  protocol.OnPreQuery();
  const CutCase& c = GetParam();
  std::uint32_t written = 0;
  EXPECT_TRUE(protocol.Send(c.unit.data(), static_cast<std::uint32_t>(c.unit.size()), &written));
  EXPECT_EQ(written, c.unit.size());
  EXPECT_EQ(ToText(port.Written()), c.written);
}

INSTANTIATE_TEST_SUITE_P(Lines, Cutting, ::testing::ValuesIn(kCuts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Protocol, ModesAndNullArguments) {
  ProtocolInterface_LZR protocol;
  EXPECT_EQ(protocol.GetMode(), ProtocolInterface_LZR::JobMode);
  protocol.OnPreQuery();
  EXPECT_EQ(protocol.GetMode(), 0x0001);
  protocol.OnPostQuery();
  protocol.OnPreStatus();
  EXPECT_EQ(protocol.GetMode(), 0x0101);
  protocol.OnPostStatus();
  EXPECT_EQ(protocol.GetMode(), 0);
  EXPECT_TRUE(protocol.SupportsQueries());

  std::uint32_t n = 7;
  const char line[] = "ABCDE\r\n";
  EXPECT_FALSE(protocol.Send(nullptr, 7, &n));
  EXPECT_FALSE(protocol.Send(line, 7, nullptr));
  EXPECT_FALSE(protocol.Send(line, 0, &n));
  char buffer[8];
  EXPECT_FALSE(protocol.Receive(buffer, sizeof buffer, nullptr));
  EXPECT_FALSE(protocol.Receive(nullptr, sizeof buffer, &n));
  EXPECT_EQ(n, 0u);
}

// --- job mode against the marker ---

const std::string kProject = "SETXML <?xml version=\"1.0\" encoding=\"UTF-8\"?><Marking-Project title=\"P\"/>\r\n"
                             "SAVEPROJECT \"store:/P\"\r\n";
const std::string kLoadAndMark = "LOADPROJECT \"store:/P\"\r\nMARK START\r\n";

TEST_F(Marker, JobLinesAreAcknowledgedOneByOne) {
  std::uint32_t written = 0;
  ASSERT_TRUE(SendJob(kProject, &written));
  EXPECT_EQ(written, kProject.size());
  ASSERT_TRUE(SendJob(kLoadAndMark));
  EXPECT_EQ(engine.projects.count("P"), 1u);
  EXPECT_EQ(engine.markings["P"], 1u);
  EXPECT_NE(debug.Text().find("Got a Return = OK\r\n"), std::string::npos);
}

TEST_F(Marker, AnEchoIsSkippedOnce) {
  engine.echo = true;
  ASSERT_TRUE(SendJob(kProject));
  ASSERT_TRUE(SendJob(kLoadAndMark));
  EXPECT_EQ(engine.markings["P"], 1u);

  // A second echo is taken as the answer, and it does not begin "OK".
  engine.InjectFault(MarkerFault(LzrFault::DoubleEcho, emu::LzrMark));
  EXPECT_FALSE(SendJob(kLoadAndMark));
  EXPECT_EQ(engine.markings["P"], 2u);
}

TEST_F(Marker, AReplyOfTheLinesLengthIsAnAnswerWhenItBeginsOtherwise) {
  // "MARK START" and this reply are both 12 bytes with CR LF: the reply is not its echo.
  port.SetPeer([this](const std::uint8_t*, std::size_t) { port.Deliver(ToBytes("OKAY-MARKS\r\n")); });
  const std::string mark = "MARK START\r\n";
  EXPECT_TRUE(SendJob(mark));
}

TEST_F(Marker, ARefusedLineStopsTheUnitAndIsNamed) {
  ASSERT_TRUE(SendJob(kProject));
  // LOADPROJECT of a project the marker does not know: MARK START is never written.
  const std::string unit = "LOADPROJECT \"store:/Q\"\r\nMARK START\r\n";
  std::uint32_t written = 9;
  EXPECT_FALSE(SendJob(unit, &written));
  EXPECT_EQ(written, 0u);
  ASSERT_FALSE(engine.lines.empty());
  EXPECT_EQ(engine.lines.back(), "LOADPROJECT \"store:/Q\"");
  EXPECT_EQ(protocol.LastFailure(), "LOADPROJECT was refused: ERROR unknown project");

  engine.InjectFault(MarkerFault(LzrFault::Error, emu::LzrSaveProject, 0, 1, 12));
  EXPECT_FALSE(SendJob(kProject + kLoadAndMark));
  EXPECT_EQ(engine.lines.back(), "SAVEPROJECT \"store:/P\"");
  EXPECT_EQ(protocol.LastFailure(), "SAVEPROJECT was refused: ERROR 12");
}

TEST_F(Marker, AStaleOkNeverAnswersALine) {
  // An "OK" left from before, then a marker that says nothing: the line is not acknowledged.
  port.Deliver(ToBytes("OK\r\n"));
  engine.SetSilent(true);
  EXPECT_FALSE(SendJob("MARK START\r\n"));
  EXPECT_NE(debug.Text().find("ProtocolInterface_LZR::GetAcknowledged    Printer is not responding.\n"),
            std::string::npos);
  EXPECT_EQ(protocol.LastFailure(), "MARK START got no answer within 6000 ms");
}

// --- reply time-outs ---

struct TimeoutCase {
  const char* name;
  std::uint8_t kind;
  std::uint32_t delayMs;
  std::uint32_t pieceSize;
  bool acknowledged;
};

// The job line's reply is read with 6000 ms from the last byte, at most 60000 ms in all and
// 65536 bytes long.
const TimeoutCase kTimeouts[] = {
    {"NoReply", Kind::NoReply, 0, 1, false},
    {"LateWithinTheTimeOut", Kind::LateReply, 5900, 1, true},
    {"LateBeyondTheTimeOut", Kind::LateReply, 6100, 1, false},
    {"PiecesWithinTheTimeOutOfEachByte", Kind::SlowPieces, 5500, 1, true},
    {"NoLineEnd", LzrFault::NoLineEnd, 0, 1, false},
    {"LoneCr", LzrFault::LoneCR, 0, 1, false},
    {"OverLong", LzrFault::OverLong, 0, 70000, false},
    {"Error", LzrFault::Error, 0, 1, false},
};

class Timeouts : public ::testing::TestWithParam<TimeoutCase> {};

TEST_P(Timeouts, AJobLineEndsWithinItsBound) {
  EmulatedMarker m;
  const TimeoutCase& c = GetParam();
  emu::Fault f = MarkerFault(c.kind, emu::LzrMark, c.delayMs, c.pieceSize);
  m.engine.InjectFault(f);
  m.engine.loadedProject = "P";
  EXPECT_EQ(m.SendJob("MARK START\r\n"), c.acknowledged);
}

INSTANTIATE_TEST_SUITE_P(Replies, Timeouts, ::testing::ValuesIn(kTimeouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Marker, TheTimeOutCountsFromTheLastByte) {
  // "O" at once, then nothing: the read gives up 6000 ms after that byte, not before.
  engine.SetSilent(true);
  port.SetPeer([this](const std::uint8_t*, std::size_t) {
    port.Deliver(ToBytes("O"), clock.NowMs() + 4000);
  });
  const std::uint64_t start = clock.NowMs();
  EXPECT_FALSE(SendJob("MARK START\r\n"));
  EXPECT_GE(clock.NowMs() - start, 10000u);
  EXPECT_LT(clock.NowMs() - start, 10100u);
}

TEST_F(Marker, AReplyLineNotCompleteWithinAMinuteFails) {
  // A byte every 5000 ms keeps the line alive; after 60000 ms it is given up all the same.
  port.SetPeer([this](const std::uint8_t*, std::size_t) {
    for (int i = 1; i <= 20; ++i) port.Deliver(ToBytes(i == 1 ? "O" : "K"), clock.NowMs() + 5000u * i);
    port.Deliver(ToBytes("\r\n"), clock.NowMs() + 5000u * 21);
  });
  EXPECT_FALSE(SendJob("MARK START\r\n"));
  EXPECT_NE(debug.Text().find("ProtocolInterface_LZR::ReadResponse  read timeout encountered\n"), std::string::npos);
}

// --- write cycles ---

// A port whose writes follow a script: the function answers how many bytes a write takes (0 for
// none) and may move the clock, as a write that blocks would.
class ScriptPort : public korvane::IPort {
public:
  std::function<std::uint32_t(std::size_t call, std::uint32_t offered)> take;
  std::vector<std::uint32_t> offered;  // the size offered to each write
  std::string written;

  bool Write(const void* data, std::uint32_t size, std::uint32_t* n) override {
    offered.push_back(size);
    const std::uint32_t k = std::min(size, take(offered.size() - 1, size));
    written.append(static_cast<const char*>(data), k);
    *n = k;
    return true;
  }
  std::uint32_t Read(void*, std::uint32_t) override { return 0; }
  bool IsOpen() const override { return true; }
};

struct Cycles : ::testing::Test {
  Cycles() { protocol.AttachPort(&port); }
  bool SendQueryLine(const std::string& line) {
    protocol.OnPreQuery();
    std::uint32_t w = 0;
    return protocol.Send(line.data(), static_cast<std::uint32_t>(line.size()), &w);
  }
  korvane::testkit::ManualClock clock;
  ScriptPort port;
  ProtocolInterface_LZR protocol;
};

TEST_F(Cycles, APartialWriteContinuesWithoutUsingATry) {
  port.take = [](std::size_t, std::uint32_t) { return 3u; };
  const std::string line = "GETSYSTEMCOUNTER 1\r\n";  // 20 bytes
  ASSERT_TRUE(SendQueryLine(line));
  EXPECT_EQ(port.written, line);
  EXPECT_EQ(port.offered, (std::vector<std::uint32_t>{20, 17, 14, 11, 8, 5, 2}));
  EXPECT_EQ(clock.SleptMs(), 0u);
}

TEST_F(Cycles, FiveCyclesOfFiveTriesAHundredMillisecondsApart) {
  port.take = [](std::size_t, std::uint32_t) { return 0u; };
  EXPECT_FALSE(SendQueryLine("GETVERSION\r\n"));
  EXPECT_EQ(port.offered.size(), 25u);
  EXPECT_EQ(clock.SleptMs(), 5u * 4u * 100u);
  EXPECT_EQ(protocol.LastFailure(), "GETVERSION could not be written: the printer took no bytes");
}

TEST_F(Cycles, ACycleWithoutProgressFor5000MsEndsAndTheNextStartsAtTheFirstByte) {
  // The first write takes 4 bytes; every later one blocks 2000 ms and takes nothing, until the
  // second cycle, whose first write takes the whole line.
  port.take = [this](std::size_t call, std::uint32_t offered) -> std::uint32_t {
    if (call == 0) return 4;
    if (offered == 12 && call > 1) return offered;
    clock.Advance(2000);
    return 0;
  };
  ASSERT_TRUE(SendQueryLine("GETVERSION\r\n"));
  // 4 taken; then 8 offered three times (2000, 4100, 6200 ms: the cycle ends with tries left);
  // the next cycle offers all 12 again.
  EXPECT_EQ(port.offered, (std::vector<std::uint32_t>{12, 8, 8, 8, 12}));
  EXPECT_EQ(port.written, "GETVGETVERSION\r\n");
}

TEST_F(Cycles, CheckStateEndsAWriteAtOnce) {
  port.take = [](std::size_t, std::uint32_t) { return 0u; };
  port.SetCancelProvider([](unsigned long) -> unsigned long { return 1; });
  EXPECT_FALSE(SendQueryLine("GETVERSION\r\n"));
  EXPECT_EQ(port.offered.size(), 1u);
  EXPECT_EQ(clock.SleptMs(), 0u);
}

TEST_F(Marker, CheckStateEndsAReadAtOnce) {
  engine.SetSilent(true);
  int calls = 0;
  port.SetCancelProvider([&calls](unsigned long) -> unsigned long { return ++calls > 3 ? 1 : 0; });
  EXPECT_FALSE(SendJob("MARK START\r\n"));
  EXPECT_LT(clock.SleptMs(), 200u);
}

// --- status and query modes ---

TEST_F(Marker, StatusLinesCollectTheirRepliesForReceiveInPieces) {
  engine.loadedProject = "P";
  engine.projects["P"] = "<Marking-Project/>";
  protocol.OnPreStatus();
  const std::string query = StatusQuery.Narrow();
  std::uint32_t written = 0;
  ASSERT_TRUE(protocol.Send(query.data(), static_cast<std::uint32_t>(query.size()), &written));
  EXPECT_EQ(written, 72u);
  const std::string expected =
      "OK GETSTATUS 1 = 1 0 Ready\r\nOK GETSYSTEMCOUNTER 00003 0\r\nOK GETSYSTEMCOUNTER 00004 0\r\n"
      "OK \"store:/P\"\r\n";
  ASSERT_EQ(protocol.PendingReplyBytes(), expected.size());
  std::string got;
  char piece[10];
  std::uint32_t n = 0;
  while (protocol.PendingReplyBytes() > 0) {
    ASSERT_TRUE(protocol.Receive(piece, sizeof piece, &n));
    ASSERT_LE(n, 10u);
    got.append(piece, n);
  }
  EXPECT_EQ(got, expected);
  protocol.OnPostStatus();
}

TEST_F(Marker, AStatusLineThatGetsNoReplyFailsTheExchange) {
  engine.InjectFault(MarkerFault(Kind::NoReply, emu::LzrGetSystemCounter));
  protocol.OnPreStatus();
  const std::string query = StatusQuery.Narrow();
  std::uint32_t written = 0;
  EXPECT_FALSE(protocol.Send(query.data(), static_cast<std::uint32_t>(query.size()), &written));
  EXPECT_EQ(written, 0u);
  // The other three lines were carried and their replies kept.
  EXPECT_EQ(engine.lines.size(), 4u);
}

TEST_F(Marker, AQueryReplyIsReadByReceiveWithItsEchoSkipped) {
  engine.echo = true;
  protocol.OnPreQuery();
  const std::string line = "GETVERSION\r\n";
  std::uint32_t n = 0;
  ASSERT_TRUE(protocol.Send(line.data(), static_cast<std::uint32_t>(line.size()), &n));
  char buffer[128];
  ASSERT_TRUE(protocol.Receive(buffer, sizeof buffer, &n));
  EXPECT_EQ(std::string(buffer, n), "OK VERSION=4.2.1 build 17\r\n");

  // Nothing more comes: after 5000 ms without a byte Receive answers false.
  engine.SetSilent(true);
  const std::uint64_t start = clock.NowMs();
  EXPECT_FALSE(protocol.Receive(buffer, sizeof buffer, &n));
  EXPECT_GE(clock.NowMs() - start, 5000u);
  EXPECT_LT(clock.NowMs() - start, 5100u);
}

TEST_F(Marker, EnteringAnExchangeDropsTheRepliesOfTheLastOne) {
  protocol.OnPreStatus();
  const std::string query = StatusQuery.Narrow();
  std::uint32_t n = 0;
  ASSERT_TRUE(protocol.Send(query.data(), static_cast<std::uint32_t>(query.size()), &n));
  protocol.OnPostStatus();
  ASSERT_GT(protocol.PendingReplyBytes(), 0u);
  protocol.OnPreQuery();
  EXPECT_EQ(protocol.PendingReplyBytes(), 0u);
  const std::string line = "GETMARKMODE\r\n";
  ASSERT_TRUE(protocol.Send(line.data(), static_cast<std::uint32_t>(line.size()), &n));
  char buffer[128];
  ASSERT_TRUE(protocol.Receive(buffer, sizeof buffer, &n));
  EXPECT_EQ(std::string(buffer, n), "OK MARKMODE EXTERNAL\r\n");
  protocol.OnPostQuery();
}

}  // namespace
