// The TRV status walk over concatenated replies: every state and fault code, counters, the
// selected job, entries cut short, general responses, and the bytes consumed in each case.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "FaultStatusMap.h"
#include "TrvStatusReply.h"
#include "korvane/driver_core/ByteOrder.h"

using CommunicationLayer::StatusResponse;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The module builds the fault map at load; these tests link the parser without the module entry.
struct FaultMapEnvironment : ::testing::Environment {
  void SetUp() override { FaultStatusMap::Build(); }
  void TearDown() override { FaultStatusMap::Free(); }
};
// The variable exists so that its initialiser runs before main, which puts the environment in
// place before the tests start. GoogleTest takes ownership of the object and deletes it, so
// nothing here may.
const auto* const g_faultMap = ::testing::AddGlobalTestEnvironment(new FaultMapEnvironment);

// Takes the left side by value and appends to that copy, so a chain of parts reads in wire order
// and leaves the named operands unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Be32(std::uint32_t v) {
  Bytes b;
  korvane::AppendBE32(b, v);
  return b;
}
Bytes Be16(std::uint16_t v) {
  Bytes b;
  korvane::AppendBE16(b, v);
  return b;
}
// A string is a 32-bit big-endian byte count followed by the bytes, with no terminator. "A" gives
// 00 00 00 01 41, and an empty string still takes four bytes.
Bytes Str(const std::string& s) { return Be32(std::uint32_t(s.size())) + Bytes(s.begin(), s.end()); }
Bytes Zeros(std::size_t n) { return Bytes(n, 0); }

// Four bytes start each entry: type, number, then the command in big-endian order. Header(5, 4010)
// gives 05 00 0F AA.
Bytes Header(std::uint8_t type, std::uint16_t command, std::uint8_t number = 0) {
  return Bytes{type, number} + Be16(command);
}
Bytes State(std::uint32_t state) { return Header(5, 4010) + Be32(state); }
// A record is 17 bytes, with the fault number at offset 0 and the level at offset 15.
Bytes Fault(std::uint16_t number, std::uint16_t level) { return Be16(number) + Zeros(13) + Be16(level); }
// The count byte follows the header, so a list takes 5 + 17 * n bytes: 22 for one record, 39 for
// two. One byte holds the count, so a list passed here must stay at 255 records or fewer.
Bytes Faults(std::initializer_list<Bytes> records) {
  Bytes out = Header(5, 4000) + Bytes{std::uint8_t(records.size())};
  for (const Bytes& r : records) out = out + r;
  return out;
}
// The total is 24 bytes, with the overall count at offset 8 and the selected job's count at offset
// 12.
Bytes Counters(std::uint32_t overall, std::uint32_t selected) {
  return Header(5, 1028) + Zeros(4) + Be32(overall) + Be32(selected) + Zeros(8);
}
// The job name is the fourth of four strings, after a, b and c. With all strings empty and no
// units the entry is 4 + 4 * 4 + 13 + 4 = 37 bytes, the smallest job reply. Each unit adds two
// bytes after the unit count.
Bytes Job(const std::string& name, std::uint32_t units = 0, const std::string& a = "",
          const std::string& b = "", const std::string& c = "") {
  Bytes out = Header(5, 1015) + Str(a) + Str(b) + Str(c) + Str(name) + Zeros(13) + Be32(units);
  return out + Zeros(2 * units);
}
// Shortens a reply from its end. drop must not exceed the size, or the unsigned subtraction wraps
// to a huge length.
Bytes Cut(Bytes b, std::size_t drop) {
  b.resize(b.size() - drop);
  return b;
}

struct Parsed {
  unsigned long consumed;
  StatusResponse status;
};

// Starts from a fresh StatusResponse on each call, so codes or counters from one case cannot leak
// into the next.
Parsed Parse(const Bytes& reply) {
  Parsed p{0, {}};
  p.consumed = trv_status::ParseStatusReply(reply.data(), reply.size(), p.status);
  return p;
}

}  // namespace

// Fault 41 is a mapped fault, but without the map it falls back to the code for unknown ones:
// 0xA1000000 + 0x29. The map is shared by the whole test program, so it has to be built again
// before this test ends. The checks before the rebuild are EXPECTs, since a failed ASSERT would
// return early and leave later tests without it.
TEST(TrvStatusReply, FaultMapHasNoEntriesWhileNotBuilt) {
  FaultStatusMap::Free();
  StatusResponse status;
  const Bytes reply = Faults({Fault(41, 0)});
  EXPECT_EQ(trv_status::ParseStatusReply(reply.data(), reply.size(), status), 22u);
  EXPECT_EQ(status.GetStatusCodes(), std::vector<DWORD>{0xA1000029});
  FaultStatusMap::Build();
  FaultStatusMap::Build();  // building twice keeps one map
  EXPECT_EQ(FaultStatusMap::Get()->size(), 37u);
}

TEST(TrvStatusReply, EveryPrinterStateOfTheMapAndOthersAddNothing) {
  const std::pair<std::uint32_t, std::uint32_t> mapped[] = {
      {2, 23}, {3, 1}, {4, 21}, {5, 22}, {6, 0x10013}, {8, 24}, {10, 25},
      {15, 27}, {16, 28}, {19, 0x10030}, {20, 26}, {21, 29}, {22, 7}};
  for (auto [state, code] : mapped) {
    Parsed p = Parse(State(state));
    EXPECT_EQ(p.consumed, 8u) << state;
    EXPECT_EQ(p.status.GetStatusCodes(), std::vector<DWORD>{code}) << state;
  }
  // 0x01000003 has the low byte of state 3, so a parser that read less than the full 32-bit value
  // would wrongly report code 1 here.
  for (std::uint32_t state : {0u, 1u, 7u, 9u, 23u, 0x01000003u}) {
    Parsed p = Parse(State(state));
    EXPECT_EQ(p.consumed, 8u) << state;
    EXPECT_TRUE(p.status.GetStatusCodes().empty()) << state;
  }
}

TEST(TrvStatusReply, EveryMappedFaultAtBothLevels) {
  const std::pair<std::uint16_t, std::uint32_t> mapped[] = {
      {10, 0x20050},  {12, 0x10063},  {15, 0x10065},  {20, 0x10009},  {24, 0x10066},
      {25, 0x2000C},  {41, 0x2000F},  {53, 0x2000C},  {134, 0x20051}, {139, 0x20052},
      {213, 0x20053}, {234, 0x20054}, {235, 0x10064}, {236, 0x20055}, {237, 0x10067},
      {238, 0x20056}, {520, 0x20013}, {521, 0x20014}, {523, 0x1000A}, {524, 0x20015},
      {528, 0x20010}, {530, 0x20011}, {531, 0x20012}, {532, 0x20003}, {534, 0x20010},
      {539, 0x2000C}, {540, 0x2000C}, {542, 0x2000C}, {543, 0x2000D}, {544, 0x2000E},
      {557, 0x10068}, {564, 0x10069}, {565, 0x20055}, {590, 0x20059}, {609, 0x1000B},
      {1007, 0x20057}, {1017, 0x20058}};
  // Equal sizes, together with the loop below finding each distinct fault, show that the map has
  // no entry this table lacks. A fault added to the map must be added here too.
  EXPECT_EQ(std::size(mapped), FaultStatusMap::Get()->size());
  for (auto [fault, code] : mapped) {
    // The level makes no difference to a mapped fault, even at 2, where an unknown fault is
    // dropped.
    for (std::uint16_t level : {0, 1, 2}) {
      Parsed p = Parse(Faults({Fault(fault, level)}));
      EXPECT_EQ(p.consumed, 22u) << fault;
      EXPECT_EQ(p.status.GetStatusCodes(), std::vector<DWORD>{code}) << fault << " level " << level;
    }
  }
}

TEST(TrvStatusReply, FaultListCountsLevelsAndShortLists) {
  struct Case {
    const char* what;
    Bytes reply;
    std::vector<DWORD> codes;
    unsigned long consumed;
  } cases[] = {
      {"unknown fault, level 0", Faults({Fault(42, 0)}), {0xA100002A}, 22},
      {"unknown fault, level 1", Faults({Fault(42, 1)}), {0xA200002A}, 22},
      {"unknown fault, level 2 is dropped", Faults({Fault(42, 2)}), {}, 22},
      {"two faults in 39 bytes", Faults({Fault(41, 0), Fault(42, 1)}), {0x2000F, 0xA200002A}, 39},
      // One byte short of its records: the list header is skipped and the rest does not parse.
      {"two faults in 38 bytes", Cut(Faults({Fault(41, 0), Fault(42, 1)}), 1), {}, 38},
      {"empty list", Faults({}), {}, 5},
      {"empty list, then a state", Faults({}) + State(3), {1}, 13},
      {"list header cut to 4 bytes", Header(5, 4000), {}, 0},
      {"state then a cut list header", State(3) + Header(5, 4000), {1}, 8},
  };
  // An unknown fault's code is its number added to a base chosen by level: 42 is 0x2A, giving
  // 0xA100002A at level 0 and 0xA200002A at level 1. A dropped fault still has its 17 bytes
  // consumed.
  for (const Case& c : cases) {
    Parsed p = Parse(c.reply);
    EXPECT_EQ(p.status.GetStatusCodes(), c.codes) << c.what;
    EXPECT_EQ(p.consumed, c.consumed) << c.what;
  }
}

TEST(TrvStatusReply, CountersAndSelectedJob) {
  // 256 is 00 00 01 00 on the wire, so a wrong byte order would show up as a different count.
  Parsed counters = Parse(Counters(256, 17));
  EXPECT_EQ(counters.consumed, 24u);
  EXPECT_EQ(counters.status.OverallPrintCount, 256u);
  EXPECT_EQ(counters.status.SelectedJobPrintCount, 17u);

  Parsed empty = Parse(Job(""));
  EXPECT_EQ(empty.consumed, 37u);
  EXPECT_TRUE(empty.status.CurrentSelectedJob.IsEmpty());

  // The three other strings have different lengths, so the name is found only if each is stepped
  // over by its own length. The size is 37 + 7 + 5 + 1 + 2 + 2 * 2 = 56 bytes. The name byte E9
  // must come out as the character U+00E9.
  Bytes job = Job("Caf\xE9 12", 2, "store", "x", "yz");
  Parsed named = Parse(job);
  EXPECT_EQ(named.consumed, job.size());
  EXPECT_EQ(named.status.CurrentSelectedJob, OString(u"Caf\u00E9 12"));
}

TEST(TrvStatusReply, ShortAndOddEntriesEndOrSkip) {
  const Bytes all = State(3) + Faults({Fault(10, 0)}) + Counters(5, 6) + Job("A");
  const unsigned long stateSize = 8, faultSize = 22, countersSize = 24;
  // Two outcomes are told apart by consumed. An entry cut short ends the walk before its header,
  // so "counters of 23 bytes" stops at 8, while an entry skipped by its header costs 4 bytes and
  // the state after it is still read, giving 12. The huge string lengths guard the bounds check
  // against wrapping: in 32 bits, offset 20 + 0xFFFFFFFF would come back as 19 and look valid.
  struct Case {
    const char* what;
    Bytes reply;
    std::vector<DWORD> codes;
    unsigned long consumed;
    std::uint32_t overall;
    const char16_t* job;
  } cases[] = {
      {"the four replies", all, {1, 0x20050}, static_cast<unsigned long>(all.size()), 5, u"A"},
      {"state of 6 bytes at the end", Counters(5, 6) + Cut(State(3), 2), {}, countersSize, 5, u""},
      {"state of 7 bytes alone", Cut(State(3), 1), {}, 0, 0, u""},
      {"counters of 23 bytes", State(3) + Cut(Counters(5, 6), 1), {1}, stateSize, 0, u""},
      {"job cut by one byte", State(3) + Cut(Job("A", 1), 1), {1}, stateSize, 0, u""},
      {"job length beyond the reply", State(3) + Header(5, 1015) + Zeros(12) + Be32(0xFFFFFFFF) +
           Zeros(40), {1}, stateSize, 0, u""},
      {"first string longer than the reply", Header(5, 1015) + Be32(0xFFFFFFF0) + Zeros(40), {}, 0, 0, u""},
      {"job with fewer than 37 bytes left is skipped by its header", Header(5, 1015) + State(3), {1}, 12, 0, u""},
      {"job reply of another type is skipped", Header(9, 1015) + State(3), {1}, 12, 0, u""},
      {"general response without payload is skipped", Header(9, 4010) + State(4), {21}, 12, 0, u""},
      {"general response to the fault list", Header(9, 4000) + State(4), {21}, 12, 0, u""},
      {"general response to the counters", Header(9, 1028) + State(4), {21}, 12, 0, u""},
      // A trailing reply code is left over: fewer than 4 bytes end the walk.
      {"general response with its reply code last", State(4) + Header(9, 1028) + Bytes{2}, {21}, 12, 0, u""},
      {"unknown command consumes everything", State(3) + Header(5, 1234) + State(4), {1}, 20, 0, u""},
      {"three trailing bytes are not consumed", State(3) + Bytes{5, 0, 0x0F}, {1}, 8, 0, u""},
      {"empty reply", {}, {}, 0, 0, u""},
      {"faults then counters", Faults({Fault(42, 0)}) + Counters(1, 2), {0xA100002A}, faultSize + countersSize, 1, u""},
  };
  // All four results are checked in each case, so an entry that is cut short must also leave the
  // counters and job name at their initial values.
  for (const Case& c : cases) {
    Parsed p = Parse(c.reply);
    EXPECT_EQ(p.status.GetStatusCodes(), c.codes) << c.what;
    EXPECT_EQ(p.consumed, c.consumed) << c.what;
    EXPECT_EQ(p.status.OverallPrintCount, c.overall) << c.what;
    EXPECT_EQ(p.status.CurrentSelectedJob, OString(c.job)) << c.what;
  }
}
