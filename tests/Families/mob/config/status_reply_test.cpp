// Reading the MOB status replies as the protocol object queues them: one table of replies with
// the codes, name and counters each gives and the bytes the walk consumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunicationInterface_MOB.h"
#include "FaultStatusMap.h"

namespace {

using Bytes = std::vector<BYTE>;

// The header is four bytes: the type, a fixed 1, then the command with its high byte first.
// Command 335 is 0x014F and goes out as 1, 0x4F.
Bytes Entry(BYTE type, WORD command, const Bytes& payload) {
  Bytes e{type, 1, static_cast<BYTE>(command >> 8), static_cast<BYTE>(command & 0xFF)};
  e.insert(e.end(), payload.begin(), payload.end());
  return e;
}
// The value follows the header high byte first, so a state entry is 8 bytes in all.
Bytes State(DWORD s) { return Entry(5, 154, {BYTE(s >> 24), BYTE(s >> 16), BYTE(s >> 8), BYTE(s)}); }
// A fault list with records of (number, level).
Bytes Faults(const std::vector<std::pair<WORD, BYTE>>& faults, BYTE type = 8) {
  Bytes p{1, static_cast<BYTE>(faults.size())};
  for (auto [number, level] : faults) {
    // Bytes other than the number and the level stay zero. With n records the entry is 4 + 2 + 16n
    // bytes: 22 for one fault, 182 for eleven.
    Bytes record(16, 0);
    record[0] = BYTE(number >> 8);
    record[1] = BYTE(number);
    record[3] = level;
    p.insert(p.end(), record.begin(), record.end());
  }
  return Entry(type, 335, p);
}
Bytes Name(const std::u16string& name, BYTE type = 5) {
  // The length counts UTF-16 units, not bytes: "PALLET" is announced as 6 and takes 12 bytes, so
  // its entry is 4 + 2 + 12 = 18.
  Bytes p{BYTE(name.size() >> 8), BYTE(name.size())};
  for (char16_t c : name) p.insert(p.end(), {BYTE(c >> 8), BYTE(c)});
  return Entry(type, 150, p);
}
Bytes Counters(BYTE k, DWORD selected, DWORD overall) {
  Bytes p(2063, 0);
  auto put = [&p](std::size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i) p[at + i] = BYTE(v >> (24 - 8 * i));
  };
  // The selected count for number k sits at 8k + 3, which is 19 for k = 2. Even k = 255 ends at
  // byte 2046, so it cannot run into the overall count at 2051.
  put(8 * k + 3, selected);
  put(2051, overall);
  return Entry(5, 365, p);
}
// The bytes without the last n.
Bytes Cut(Bytes b, std::size_t n) {
  // n must not exceed the size, because the unsigned subtraction would wrap to a huge length.
  b.resize(b.size() - n);
  return b;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Ties the fault map to a scope. The destructor also runs when a test returns early, and
// QueryAndUnloadedMap needs that, as it expects no map to be loaded.
struct Map {
  Map() { FaultStatusMap::Build(); }
  ~Map() { FaultStatusMap::Free(); }
};

TEST(MobStatusReply, OneTableOfReplies) {
  Map map;
  const Bytes counters2 = Counters(2, 77, 1000);
  struct Case {
    // Not only a label: the loop checks the job for rows whose text contains "name".
    const char* name;
    Bytes reply;
    // Codes are expected in entry order with repeats kept: faults 25 and 53 both give 0x2000C,
    // which is therefore listed twice.
    std::vector<DWORD> codes;
    std::uint64_t consumed;
    const char* job = "";
    DWORD overall = 0, selected = 0;
  } cases[] = {
      {"state 2003", State(2003), {1}, 8},
      {"state 2007 adds nothing", State(2007), {}, 8},
      {"state 3 (no offset) adds nothing", State(3), {}, 8},
      {"the other states", Cat({State(2002), State(2004), State(2005), State(2006), State(2008), State(2010),
                                State(2015), State(2016), State(2019), State(2020), State(2021), State(2022)}),
       {23, 21, 22, 0x10013, 24, 25, 27, 28, 0x10030, 26, 29, 7}, 96},
      {"the MOB faults", Faults({{10, 0}, {12, 0}, {15, 0}, {20, 0}, {24, 0}, {25, 0}, {41, 0}, {53, 0}, {134, 0},
                                 {139, 0}, {213, 0}}),
       {0x20050, 0x10063, 0x10065, 0x10009, 0x10066, 0x2000C, 0x2000F, 0x2000C, 0x20051, 0x20052, 0x20053}, 182},
      {"a TRV-only fault is unknown here", Faults({{234, 1}}), {0xA20000EA}, 22},
      {"unknown faults by level; number 0 ignored", Faults({{300, 1}, {300, 2}, {300, 0}, {0, 1}}),
       {0xA200012C, 0xA100012C}, 70},
      {"name", Name(u"PALLET"), {}, 18, "PALLET"},
      {"empty name", Name(u""), {}, 6},
      // The name's 6 header bytes are the entry; its units then read as an unknown command.
      {"name cut short", Cut(Name(u"PALLET"), 1), {}, 17},
      {"name of type 9 clears and skips 5", Cat({Name(u"OLD"), Entry(9, 150, {1}), State(2003)}), {1}, 25},
      {"counters with the remembered number", Cat({Entry(5, 258, {2}), counters2}), {}, 5 + 2067, "", 1000, 77},
      {"a general response to 258 forgets the number", Cat({Entry(5, 258, {2}), Entry(9, 258, {6}), counters2}),
       {}, 5 + 5 + 2067, "", 1000, 0},
      {"type 9 with its code skipped by 5", Cat({Entry(9, 154, {1}), State(2003)}), {1}, 13},
      {"type 9 at the end skipped by 4", Cat({State(2003), Entry(9, 154, {})}), {1}, 12},
      {"another type skipped by 4", Cat({Entry(4, 154, {}), State(2003)}), {1}, 12},
      {"a short entry ends the walk", Cat({State(2003), Cut(State(2004), 2)}), {1}, 8},
      {"counters short of 2067", Cut(counters2, 1), {}, 0},
      {"an unknown command ends the walk", Cat({State(2003), Entry(5, 999, {1, 2}), State(2004)}), {1}, 22},
      {"shorter than a header", Bytes{5, 1, 0}, {}, 0},
  };
  for (const Case& c : cases) {
    // Both objects are new for each reply, so no codes, counters or number remembered from command
    // 258 reach the next row.
    CommunicationInterface_MOB mob;
    CommunicationLayer::StatusResponse status;
    // A job set beforehand lets an expected empty name prove that the reply cleared it, not that
    // it was never filled.
    status.SetCurrentSelectedJob(OString("before"));
    const std::uint64_t consumed = mob.ParseStatusReply(c.reply.data(), c.reply.size(), status);
    // The count tells two endings apart. A cut second entry is left over, 8 of 14 bytes, while an
    // unknown command takes all that remains, 22 of 22.
    EXPECT_EQ(consumed, c.consumed) << c.name;
    EXPECT_EQ(status.GetStatusCodes(), c.codes) << c.name;
    const bool nameSeen = c.reply.size() >= 4 && std::string(c.name).find("name") != std::string::npos;
    if (nameSeen) {
      EXPECT_EQ(status.CurrentSelectedJob.ToUtf8(), c.job) << c.name;
    }
    EXPECT_EQ(status.OverallPrintCount, c.overall) << c.name;
    EXPECT_EQ(status.SelectedJobPrintCount, c.selected) << c.name;
  }
  // A fault list that announces more records than it holds is 6 bytes and gives no fault; its
  // records then read as an entry of an unknown command, which ends the walk.
  CommunicationInterface_MOB mob;
  CommunicationLayer::StatusResponse status;
  Bytes list = Faults({{41, 0}, {42, 1}});
  // Two records make 4 + 2 + 32 = 38 bytes; one less leaves 37, and all of them are consumed.
  list.pop_back();
  EXPECT_EQ(mob.ParseStatusReply(list.data(), list.size(), status), 37u);
  EXPECT_TRUE(status.GetStatusCodes().empty());
}

TEST(MobStatusReply, QueryAndUnloadedMap) {
  CommunicationInterface_MOB mob;
  CommunicationLayer::StatusResponse status;
  // Without the module's map every fault is unknown.
  const Bytes list = Faults({{41, 1}});
  mob.ParseStatusReply(list.data(), list.size(), status);
  // Level 1 puts the number under 0xA2000000, and 41 is 0x29. With the map loaded, fault 41 gives
  // 0x2000F instead.
  EXPECT_EQ(status.GetStatusCodes(), (std::vector<DWORD>{0xA2000029}));
  // Read as entry headers, these are commands 154, 335, 258 with a byte 1, and 365 with a byte 0:
  // the four whose replies the table covers besides the name.
  EXPECT_EQ((Bytes(std::begin(CommunicationInterface_MOB::StatusQuery), std::end(CommunicationInterface_MOB::StatusQuery))),
            (Bytes{4, 1, 0, 0x9A, 7, 1, 1, 0x4F, 4, 1, 1, 2, 1, 4, 1, 1, 0x6D, 0}));
}

}  // namespace
