// The communication layer's stand-in: timed reads of the protocol base, the in-memory port's
// knobs, and the journal of the two entry points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvane/config_base/CommunicationLayer.h"
#include "korvane/config_base/Port.h"
#include "korvane/testkit/ManualClock.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Nothing is overridden here: the using-declarations only make these base members callable from
// the tests, so every check runs the base's own code.
class Probe : public CommunicationLayer::ProtocolInterface {
public:
  Probe() : ProtocolInterface("TEST") {}
  using ProtocolInterface::CheckState;
  using ProtocolInterface::IsStopped;
  using ProtocolInterface::IsTimedOut;
  using ProtocolInterface::ReadBytes;
  using ProtocolInterface::ReadUntil;
  using ProtocolInterface::Write;
  using ProtocolInterface::WriteAll;
};

// A read that must wait succeeds only with all four bytes. With a time-out of 0 it takes what is
// already there, so two of four bytes count as success and an empty port as failure, and neither
// the stopped nor the timed-out flag is set. A failed read still reports its partial count: in the
// second case two bytes arrive at 0 ms, the rest never comes, and the call ends at 5000 ms with a
// count of 2.
TEST(CommunicationLayer, ReadBytesWaitsOnTheClock) {
  struct Case {
    const char* name;
    std::vector<std::pair<Bytes, std::uint64_t>> deliveries;  // bytes, due after start
    std::uint32_t timeoutMs;
    std::uint64_t cancelAfter;  // 0: never
    bool ok;
    std::uint32_t read;
    std::uint64_t elapsed;
    bool stopped, timedOut;
  } cases[] = {
      {"whole in time", {{{1, 2}, 0}, {{3, 4}, 30}}, 5000, 0, true, 4, 30, false, false},
      {"part, then time-out", {{{1, 2}, 0}}, 5000, 0, false, 2, 5000, false, true},
      {"stopped by CheckState", {}, 5000, 1200, false, 0, 1200, true, false},
      {"no wait: what is there", {{{1, 2}, 0}, {{3}, 10}}, 0, 0, true, 2, 0, false, false},
      {"no wait: nothing", {}, 0, 0, false, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    // The port and the probe are never handed the clock, yet their waits follow it, so it is made
    // before them. New objects for each case keep the flags and queued bytes of one case out of
    // the next.
    korvane::testkit::ManualClock clock;
    korvane::MemoryPort port;
    Probe probe;
    probe.AttachPort(&port);
    const std::uint64_t start = clock.NowMs();
    for (const auto& [bytes, due] : c.deliveries) port.Deliver(bytes, start + due);
    // Zero leaves the port without a cancel provider, so only bytes or the time-out can end the
    // read.
    if (c.cancelAfter) {
      port.SetCancelProvider([&clock, start, c](unsigned long) -> unsigned long {
        return clock.NowMs() >= start + c.cancelAfter ? 1 : 0;
      });
    }
    std::uint8_t buffer[4] = {};
    // The odd starting value shows that the count is written even when nothing arrives; a case
    // expecting 0 would otherwise pass by accident.
    std::uint32_t read = 99;
    EXPECT_EQ(probe.ReadBytes(buffer, 4, &read, c.timeoutMs), c.ok) << c.name;
    EXPECT_EQ(read, c.read) << c.name;
    EXPECT_EQ(clock.NowMs() - start, c.elapsed) << c.name;
    EXPECT_EQ(probe.IsStopped(), c.stopped) << c.name;
    EXPECT_EQ(probe.IsTimedOut(), c.timedOut) << c.name;
  }
}

// Write makes one attempt and succeeds on any progress, so callers must look at the count and not
// just at the result.
TEST(CommunicationLayer, MemoryPortKnobsAndBrokenPorts) {
  korvane::testkit::ManualClock clock;
  korvane::MemoryPort port;
  Bytes seen;
  port.SetPeer([&seen](const std::uint8_t* d, std::size_t n) { seen.insert(seen.end(), d, d + n); });
  Probe probe;
  probe.AttachPort(&port);
  const Bytes data{1, 2, 3, 4, 5};
  std::uint32_t written = 0;

  // The port now takes at most two bytes per call: a write of five answers true with a count of 2.
  port.SetWriteChunk(2);
  EXPECT_TRUE(probe.Write(data.data(), 5, &written));
  EXPECT_EQ(written, 2u);
  port.StallWritesUntil(clock.NowMs() + 100);
  EXPECT_FALSE(probe.Write(data.data(), 5, &written));  // no progress while stalled
  EXPECT_EQ(written, 0u);
  // The stall ends exactly at its deadline: a write at +100 ms goes through.
  clock.Advance(100);
  // Resumes after the two bytes already taken. Again only two of the three fit, so the peer has
  // seen 1 to 4 and the 5 was never sent.
  EXPECT_TRUE(probe.Write(data.data() + 2, 3, &written));
  EXPECT_EQ(seen, (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(port.Written(), seen);

  // Bytes keep their order: a chunk not yet due holds back the ones delivered after it.
  port.Deliver(Bytes{7}, clock.NowMs() + 50);
  // This chunk is due at once but sits behind the one due in 50 ms, so the first read gets
  // nothing. After the clock moves, a single read returns both chunks together.
  port.Deliver(Bytes{8}, clock.NowMs());
  std::uint8_t b[2];
  EXPECT_EQ(port.Read(b, 2), 0u);
  clock.Advance(50);
  EXPECT_EQ(port.Read(b, 2), 2u);
  EXPECT_EQ(b[1], 8);

  EXPECT_EQ(probe.CheckState(1), 0u);
  port.Close();
  EXPECT_FALSE(probe.Write(data.data(), 5, &written));
  EXPECT_NE(probe.CheckState(1), 0u);  // a broken port means "stop"
  // A probe that never had a port behaves like one whose port was closed: it is told to stop, and
  // its writes fail.
  Probe detached;
  EXPECT_NE(detached.CheckState(1), 0u);
  EXPECT_FALSE(detached.Write(data.data(), 5, &written));
}

// WriteAll repeats the single write until the data is gone, 5000 ms pass without progress, or
// CheckState asks it to stop.
TEST(CommunicationLayer, WriteAllRetriesUntilEveryByteOrItGivesUp) {
  const Bytes data{1, 2, 3, 4, 5};
  {
    // Progress restarts the clock: a stall shorter than the give-up time is waited out.
    korvane::testkit::ManualClock clock;
    korvane::MemoryPort port;
    Probe probe;
    probe.AttachPort(&port);
    port.SetWriteChunk(2);
    // The stall lasts 4900 ms, just under the 5000 ms limit. Afterwards the five bytes leave as 2,
    // 2 and 1 without further waiting, so the elapsed time is the stall alone.
    port.StallWritesUntil(clock.NowMs() + 4900);
    std::uint32_t written = 99;
    const std::uint64_t start = clock.NowMs();
    EXPECT_TRUE(probe.WriteAll(data.data(), 5, &written));
    EXPECT_EQ(written, 5u);
    EXPECT_EQ(port.Written(), data);
    EXPECT_EQ(clock.NowMs() - start, 4900u);
    EXPECT_TRUE(probe.ProtocolSend(data.data(), 5, nullptr));  // the base's send is the same loop
  }
  {
    // 5000 ms without progress ends it; the count says how far it got.
    korvane::testkit::ManualClock clock;
    korvane::MemoryPort port;
    Probe probe;
    probe.AttachPort(&port);
    port.SetWriteChunk(2);
    std::uint32_t written = 0;
    // Two bytes go out before the stall, yet WriteAll reports 0 below: its count covers its own
    // call only.
    EXPECT_TRUE(probe.Write(data.data(), 2, &written));
    port.StallWritesUntil(clock.NowMs() + 60000);
    const std::uint64_t start = clock.NowMs();
    EXPECT_FALSE(probe.WriteAll(data.data(), 5, &written));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(clock.NowMs() - start, 5000u);
  }
  {
    // A non-zero CheckState ends it at once; nothing to write answers false.
    korvane::testkit::ManualClock clock;
    korvane::MemoryPort port;
    Probe probe;
    probe.AttachPort(&port);
    port.StallWritesUntil(clock.NowMs() + 60000);
    // The provider asks for a stop from the first call, so the clock must not move at all although
    // the port is stalled for a minute.
    port.SetCancelProvider([](unsigned long) -> unsigned long { return 1; });
    std::uint32_t written = 99;
    const std::uint64_t start = clock.NowMs();
    EXPECT_FALSE(probe.WriteAll(data.data(), 5, &written));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(clock.NowMs(), start);
    EXPECT_FALSE(probe.WriteAll(data.data(), 0, &written));
    EXPECT_FALSE(probe.WriteAll(nullptr, 5, &written));
  }
}

TEST(CommunicationLayer, ReadUntilReadsToTheEndMarkWithAnIdleTimeOut) {
  // Ends at an ETB, as a raw protocol's reply does; the time-out counts from the last byte.
  const auto etb = [](const std::uint8_t* b, std::uint32_t n) { return b[n - 1] == 0x17; };
  // The end test looks only at the last byte, so finding the mark in front of the 9 means it is
  // asked after each byte. The slow case takes 1800 ms in total but has gaps of just 900 ms, under
  // the 1000 ms idle limit; a gap of 1100 ms fails at 1000. A full buffer fails too, with neither
  // flag set.
  struct Case {
    const char* name;
    std::vector<std::pair<Bytes, std::uint64_t>> deliveries;  // bytes, due after start
    std::uint32_t bufferSize;
    std::uint64_t cancelAfter;  // 0: never
    bool ok;
    Bytes read;
    std::uint64_t elapsed;
    bool stopped, timedOut;
  } cases[] = {
      {"to the mark, later bytes stay", {{{1, 2, 0x17, 9}, 0}}, 16, 0, true, {1, 2, 0x17}, 0, false, false},
      {"slow pieces within the idle time", {{{1}, 0}, {{2}, 900}, {{0x17}, 1800}}, 16, 0, true, {1, 2, 0x17}, 1800,
       false, false},
      {"idle too long", {{{1}, 0}, {{0x17}, 1100}}, 16, 0, false, {1}, 1000, false, true},
      {"stopped by CheckState", {}, 16, 300, false, {}, 300, true, false},
      {"buffer full before the mark", {{{1, 2, 3, 0x17}, 0}}, 3, 0, false, {1, 2, 3}, 0, false, false},
  };
  for (const auto& c : cases) {
    korvane::testkit::ManualClock clock;
    korvane::MemoryPort port;
    Probe probe;
    probe.AttachPort(&port);
    const std::uint64_t start = clock.NowMs();
    for (const auto& [bytes, due] : c.deliveries) port.Deliver(bytes, start + due);
    if (c.cancelAfter) {
      port.SetCancelProvider([&clock, start, c](unsigned long) -> unsigned long {
        return clock.NowMs() >= start + c.cancelAfter ? 1 : 0;
      });
    }
    Bytes buffer(c.bufferSize, 0);
    std::uint32_t read = 99;
    EXPECT_EQ(probe.ReadUntil(buffer.data(), c.bufferSize, &read, etb, 1000, 50), c.ok) << c.name;
    // The first bytes are compared even for failed reads, so this relies on ReadUntil replacing
    // the 99 in every case.
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + read), c.read) << c.name;
    EXPECT_EQ(clock.NowMs() - start, c.elapsed) << c.name;
    EXPECT_EQ(probe.IsStopped(), c.stopped) << c.name;
    EXPECT_EQ(probe.IsTimedOut(), c.timedOut) << c.name;
  }
}

TEST(CommunicationLayer, EntryPointsAreJournalled) {
  // The journal is shared static state, so entries from earlier calls must go before the count of
  // two can hold.
  CommunicationLayer::ClearEntryCalls();
  int table = 0;
  // The table is really the address of an int, which works because the entry point records the
  // pointer and does not look behind it.
  EXPECT_TRUE(CommunicationLayer::CommunicationInterface::MonitorInterface(7, reinterpret_cast<MONITOR_INTERFACE*>(&table)));
  EXPECT_TRUE(CommunicationLayer::ProtocolInterface::InitializeProtocolInterface(9, nullptr));
  const auto calls = CommunicationLayer::EntryCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].function, "MonitorInterface");
  EXPECT_EQ(calls[0].value, 7u);
  EXPECT_EQ(calls[0].table, &table);
  EXPECT_EQ(calls[1].function, "InitializeProtocolInterface");
  EXPECT_EQ(calls[1].value, 9u);
  EXPECT_EQ(calls[1].table, nullptr);
}

}  // namespace
