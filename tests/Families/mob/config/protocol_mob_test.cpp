// The MOB protocol object against the emulated MOB printer, over the in-memory port, on the manual
// clock: the message download with its lookup, delete, next free number and selects, the status
// exchange with its added requests, queries, time-outs and stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MobProtocolKit.h"

namespace {

using namespace mobkit;
using K = emu::MobFault;

constexpr std::uint16_t kFind = 327, kDelete = 63, kNextFree = 60, kDownload = 59, kSelect = 20;

// A stored message of that name under that number.
void Stored(Rig& rig, std::uint16_t number, const std::u16string& name) {
  rig.engine.Store()[number] = emu::StoredMessage{name, Document(0, 8, name)};
}

TEST(ProtocolMobDownload, RequestsPerDownloadAndStoreMode) {
  struct Case {
    const char* name;
    BYTE mode, store;
    bool oldMessage;
    std::vector<std::string> requests;
    std::uint16_t selected;
    std::size_t preSelects;
  } cases[] = {
      {"0x82, store 8", 0x82, 8, true, {"7/327", "7/63", "7/60", "7/59", "7/338", "7/20"}, 1, 1},
      {"0x82, none of its name", 0x82, 8, false, {"7/327", "7/60", "7/59", "7/338", "7/20"}, 2, 1},
      {"0x02", 0x02, 8, true, {"7/327", "7/63", "7/60", "7/59", "7/20"}, 1, 0},
      {"0x00", 0x00, 8, true, {"7/327", "7/63", "7/60", "7/59"}, 0, 0},
      {"0x82, store 0: no lookup", 0x82, 0, true, {"7/60", "7/59", "7/338", "7/20"}, 2, 1},
  };
  for (const Case& c : cases) {
    Rig rig;
    if (c.oldMessage) Stored(rig, 1, u"ABC");
    else Stored(rig, 1, u"OTHER");
    const Bytes doc = Document(c.mode, c.store, u"ABC");
    std::uint32_t written = 7;
    EXPECT_TRUE(rig.Send(doc, &written)) << c.name;
    EXPECT_EQ(written, doc.size()) << c.name;
    EXPECT_EQ(Requests(rig.engine), c.requests) << c.name;
    EXPECT_EQ(rig.engine.selected, c.selected) << c.name;
    EXPECT_EQ(rig.engine.preSelects.size(), c.preSelects) << c.name;
    for (const auto& r : rig.engine.Requests()) EXPECT_EQ(r.number, 1) << c.name;
  }
}

TEST(ProtocolMobDownload, PacketsOfTheSequenceAndTheBytesStored) {
  Rig rig;
  Stored(rig, 1, u"ABC");
  Stored(rig, 2, u"XY");
  const Bytes doc = Document(0x82, 8, u"ABC");
  ASSERT_TRUE(rig.Send(doc));
  const auto& r = rig.engine.Requests();
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0].payload, (Bytes{0, 4, 0, 'A', 0, 'B', 0, 'C', 0, 0, 1}));
  EXPECT_EQ(r[1].payload, (Bytes{1, 0, 1}));
  EXPECT_EQ(r[2].payload, (Bytes{1}));
  // 01, the store mode byte, the document length, the document with the next free number (1:
  // the old message was deleted) in byte 1 and the download mode without bit 7.
  Bytes stored = doc;
  stored[0] = 0x02;
  stored[1] = 1;
  Bytes download{1, 8, 0, 0, 0, static_cast<BYTE>(doc.size())};
  download.insert(download.end(), stored.begin(), stored.end());
  EXPECT_EQ(r[3].payload, download);
  EXPECT_EQ(r[4].payload, (Bytes{1}));
  EXPECT_EQ(r[5].payload, (Bytes{1, 1, 0, 1}));
  ASSERT_NE(rig.engine.Find(1), nullptr);
  EXPECT_EQ(rig.engine.Find(1)->document, stored);
  EXPECT_EQ(rig.engine.Find(1)->name, u"ABC");
  EXPECT_NE(rig.engine.Find(2), nullptr);
  EXPECT_EQ(rig.proto.Results().GetInt("Next_Free_Message", 0), 1);
}

TEST(ProtocolMobDownload, NameUnitsGoOutBigEndianWhateverTheDocumentOrder) {
  for (bool bigEndian : {false, true}) {
    Rig rig;
    ASSERT_TRUE(rig.Send(Document(0, 8, u"\u00C4\u4E2D", bigEndian))) << bigEndian;
    EXPECT_EQ(rig.engine.Requests()[0].payload, (Bytes{0, 3, 0x00, 0xC4, 0x4E, 0x2D, 0, 0, 1})) << bigEndian;
    ASSERT_NE(rig.engine.Find(1), nullptr);
    EXPECT_EQ(rig.engine.Find(1)->name, u"\u00C4\u4E2D");
  }
}

TEST(ProtocolMobDownload, AFailedStepStopsTheDownload) {
  struct Case {
    const char* name;
    emu::Fault fault;
    std::vector<std::string> requests;
  } cases[] = {
      {"lookup unanswered", Fault(K::NoReply, kFind), {"7/327"}},
      {"delete unanswered", Fault(K::NoReply, kDelete), {"7/327", "7/63"}},
      {"next free unanswered", Fault(K::NoReply, kNextFree), {"7/327", "7/63", "7/60"}},
      {"next free refused", Fault(K::GeneralResponse, kNextFree, 0, 1, 7), {"7/327", "7/63", "7/60"}},
  };
  for (const Case& c : cases) {
    Rig rig;
    Stored(rig, 4, u"ABC");
    rig.engine.InjectFault(c.fault);
    std::uint32_t written = 9;
    EXPECT_FALSE(rig.Send(Document(0x82, 8, u"ABC"), &written)) << c.name;
    EXPECT_EQ(written, 0u) << c.name;
    EXPECT_EQ(Requests(rig.engine), c.requests) << c.name;
    EXPECT_EQ(rig.engine.selected, 0) << c.name;
  }
  // A full store has no free number: nothing is downloaded.
  Rig rig;
  rig.engine.storeSize = 1;
  Stored(rig, 1, u"OTHER");
  EXPECT_FALSE(rig.Send(Document(0x02, 8, u"ABC")));
  EXPECT_EQ(Requests(rig.engine), (std::vector<std::string>{"7/327", "7/60"}));
}

TEST(ProtocolMobDownload, RefusedOrUnansweredDownloadStillSelects) {
  struct Case {
    const char* name;
    emu::Fault fault;
  } cases[] = {
      {"refused", Fault(K::GeneralResponse, kDownload, 0, 1, 5)},
      {"unanswered", Fault(K::NoReply, kDownload)},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.engine.InjectFault(c.fault);
    std::uint32_t written = 9;
    EXPECT_FALSE(rig.Send(Document(0x82, 8, u"ABC"), &written)) << c.name;
    EXPECT_EQ(written, 0u) << c.name;
    EXPECT_EQ(Requests(rig.engine), (std::vector<std::string>{"7/327", "7/60", "7/59", "7/338", "7/20"})) << c.name;
  }
}

TEST(ProtocolMobDownload, GeneralResponsesAreAnswersToTheOtherSteps) {
  Rig rig;
  Stored(rig, 3, u"ABC");
  // A general response to the delete and to the select is an answer; the lookup answered by one
  // finds nothing and deletes nothing.
  rig.engine.InjectFault(Fault(K::GeneralResponse, kDelete, 0, 1, 5));
  rig.engine.InjectFault(Fault(K::GeneralResponse, kSelect, 0, 1, 5));
  EXPECT_TRUE(rig.Send(Document(0x02, 8, u"ABC")));
  EXPECT_EQ(Requests(rig.engine), (std::vector<std::string>{"7/327", "7/63", "7/60", "7/59", "7/20"}));
  Rig other;
  Stored(other, 3, u"ABC");
  other.engine.InjectFault(Fault(K::GeneralResponse, kFind, 0, 1, 6));
  EXPECT_TRUE(other.Send(Document(0x00, 8, u"ABC")));
  EXPECT_EQ(Requests(other.engine), (std::vector<std::string>{"7/327", "7/60", "7/59"}));
  EXPECT_NE(other.engine.Find(3), nullptr);
}

TEST(ProtocolMobDownload, UnitsThatAreNoMessageSendNothing) {
  Bytes unterminated = Document(0x02, 8, u"ABC");
  for (std::size_t i = 3; i < unterminated.size(); ++i) unterminated[i] = 'x';
  Bytes longName(3 + 2 * 65535 + 2 + 47, 'n');
  longName[0] = 2;
  longName[2] = 8;
  longName[3 + 2 * 65535] = 0;
  longName[4 + 2 * 65535] = 0;
  Bytes justFits = longName;
  justFits[3 + 2 * 65534] = 0;
  justFits[4 + 2 * 65534] = 0;
  struct Case {
    const char* name;
    Bytes unit;
    bool sent;
  } cases[] = {
      {"48 bytes", Bytes(48, 0), false},
      {"empty", Bytes{}, false},
      {"name without its zero unit", unterminated, false},
      {"name of 65535 units", longName, false},
      {"name of 65534 units", justFits, true},
  };
  for (const Case& c : cases) {
    Rig rig;
    std::uint32_t written = 5;
    EXPECT_EQ(rig.Send(c.unit, &written), c.sent) << c.name;
    EXPECT_EQ(rig.port.Written().empty(), !c.sent) << c.name;
    if (!c.sent) {
      EXPECT_EQ(written, 0u) << c.name;
    }
  }
}

TEST(ProtocolMobDownload, TwoJobsThroughOneObject) {
  // The second job's next free number unanswered: it is not downloaded, least of all into the
  // first job's number.
  {
    Rig rig;
    ASSERT_TRUE(rig.Send(Document(0x02, 8, u"FIRST")));
    const Bytes first = rig.engine.Find(1)->document;
    rig.engine.InjectFault(Fault(K::NoReply, kNextFree));
    EXPECT_FALSE(rig.Send(Document(0x02, 8, u"SECOND")));
    EXPECT_EQ(Requests(rig.engine, 4), (std::vector<std::string>{"7/327", "7/60"}));
    ASSERT_EQ(rig.engine.Store().size(), 1u);
    EXPECT_EQ(rig.engine.Find(1)->document, first);
    EXPECT_EQ(rig.engine.selected, 1);
  }
  // The first job's lookup answered late, after it gave up: the answer (the number of the first
  // job's old message) reaches the port before the second job's lookup, which must not take it.
  Rig rig;
  Stored(rig, 5, u"FIRST");
  rig.engine.InjectFault(Fault(K::LateReply, kFind, 7000));
  EXPECT_FALSE(rig.Send(Document(0x02, 8, u"FIRST")));
  rig.clock.Advance(3000);
  EXPECT_TRUE(rig.Send(Document(0x02, 8, u"SECOND")));
  ASSERT_NE(rig.engine.Find(5), nullptr);
  EXPECT_EQ(rig.engine.Find(5)->name, u"FIRST");
  EXPECT_EQ(Requests(rig.engine), (std::vector<std::string>{"7/327", "7/327", "7/60", "7/59", "7/20"}));
}

// ---- the status exchange ----

TEST(ProtocolMobStatus, RepliesQueuedWithTheSelectedMessageNameFirst) {
  Rig rig;
  Stored(rig, 3, u"PALLET");
  rig.engine.info.selectedNumber = 3;
  bool sent = false;
  const Bytes replies = rig.Status(&sent);
  EXPECT_TRUE(sent);
  EXPECT_EQ(Requests(rig.engine), (std::vector<std::string>{"4/154", "7/335", "4/258", "4/150", "4/365"}));
  EXPECT_EQ(rig.engine.Requests()[3].payload, (Bytes{1, 0, 3}));
  // 4/154, 7/335, 4/150, 4/258, 4/365 in this order.
  std::vector<std::uint16_t> commands;
  for (std::size_t at = 0; at + 4 <= replies.size();) {
    const std::uint16_t command = static_cast<std::uint16_t>((replies[at + 2] << 8) | replies[at + 3]);
    commands.push_back(command);
    const std::size_t sizes[] = {8, 6, 4 + 2 + 12, 5, 4 + 2063};
    at += sizes[commands.size() - 1];
  }
  EXPECT_EQ(commands, (std::vector<std::uint16_t>{154, 335, 150, 258, 365}));
  EXPECT_EQ(replies.size(), 8u + 6 + 18 + 5 + 2067);
  EXPECT_EQ(rig.proto.QueuedReplies(), 0u);
}

TEST(ProtocolMobStatus, FaultLevelsAreWrittenInAndAskedForOncePerObject) {
  Rig rig;
  rig.engine.info.faults = {{300, 1}, {41, 2}, {300, 1}};
  const Bytes first = rig.Status();
  // The fault list follows the 8-byte state reply: flag, count, then 16-byte records whose byte 3
  // holds the level.
  ASSERT_GE(first.size(), 8u + 6 + 48);
  EXPECT_EQ(first[8 + 6 + 3], 1);
  EXPECT_EQ(first[8 + 6 + 16 + 3], 2);
  EXPECT_EQ(first[8 + 6 + 32 + 3], 1);
  EXPECT_EQ(Requests(rig.engine), (std::vector<std::string>{"4/154", "7/335", "4/98", "4/98", "4/258", "4/150",
                                                            "4/365"}));
  EXPECT_EQ(rig.engine.Requests()[2].payload, (Bytes{0x01, 0x2C}));
  const std::size_t before = rig.engine.Requests().size();
  const Bytes second = rig.Status();
  EXPECT_EQ(second[8 + 6 + 16 + 3], 2);
  EXPECT_EQ(Requests(rig.engine, before), (std::vector<std::string>{"4/154", "7/335", "4/258", "4/150", "4/365"}));

  // No level looked up when the printer's flag says so, or when the level request goes
  // unanswered or is answered by a general response (then asked again next time).
  Rig flagless;
  flagless.engine.info.faults = {{300, 1}};
  flagless.engine.info.faultLevels = false;
  EXPECT_EQ(flagless.Status()[8 + 6 + 3], 0);
  EXPECT_EQ(Requests(flagless.engine)[2], "4/258");
  Rig refusing;
  refusing.engine.info.faults = {{300, 1}};
  refusing.engine.InjectFault(Fault(K::GeneralResponse, 98, 0, 1, 1));
  EXPECT_EQ(refusing.Status()[8 + 6 + 3], 0);
  EXPECT_TRUE(refusing.proto.FaultLevels().empty());
  EXPECT_EQ(refusing.Status()[8 + 6 + 3], 1);
}

TEST(ProtocolMobStatus, MissingRepliesShortQueriesAndFailedWrites) {
  // A missing reply is not queued; the exchange goes on.
  Rig rig;
  rig.engine.InjectFault(Fault(K::NoReply, 154));
  bool sent = false;
  const Bytes replies = rig.Status(&sent);
  EXPECT_TRUE(sent);
  ASSERT_GE(replies.size(), 4u);
  EXPECT_EQ(replies[3], 0x4F);
  // A query under 18 bytes is never read past its end: the packets that do not fit are not sent.
  Rig shortQuery;
  shortQuery.proto.OnPreStatus();
  std::uint32_t written = 0;
  EXPECT_FALSE(shortQuery.proto.Send(kStatusQuery.data(), 17, &written));
  EXPECT_EQ(written, 13u);
  EXPECT_EQ(shortQuery.port.Written().size(), 13u + 7);  // the three packets and the name request
  shortQuery.proto.OnPostStatus();
  // A write that fails ends the exchange.
  Rig closed;
  closed.port.Close();
  EXPECT_FALSE(closed.proto.Send(kStatusQuery.data(), 18, &written));
}

TEST(ProtocolMobStatus, SplitRepliesAreReadWhole) {
  Rig rig;
  rig.engine.info.overallPrintCount = 77;
  rig.engine.InjectFault(Fault(K::SlowPieces, 365, 200, 300));
  rig.engine.InjectFault(Fault(K::SlowPieces, 154, 100, 1));
  const Bytes replies = rig.Status();
  ASSERT_EQ(replies.size(), 8u + 6 + 6 + 5 + 2067);
  EXPECT_EQ(replies[7], 0xD3);  // state 2003
  EXPECT_EQ(replies.back(), 0);
  EXPECT_EQ(replies[replies.size() - 9], 77);  // the overall count's low byte
}

// ---- queries, Receive, time-outs ----

TEST(ProtocolMobQuery, ReceiveInBothModes) {
  Rig rig;
  rig.proto.OnPreQuery();
  const Bytes serial{4, 0, 0, 0x7C};
  ASSERT_TRUE(rig.Send(serial));
  EXPECT_EQ(rig.engine.Requests()[0].number, 1);
  BYTE small[6];
  std::uint32_t read = 0;
  ASSERT_TRUE(rig.proto.Receive(small, sizeof small, &read));
  EXPECT_EQ(read, 6u);
  EXPECT_EQ((Bytes(small, small + 6)), (Bytes{5, 1, 0, 0x7C, 8, 0}));
  rig.proto.OnPostQuery();
  EXPECT_FALSE(rig.proto.Receive(small, sizeof small, &read));

  // Status mode: the queued replies while they fit; false when the next does not.
  rig.proto.OnPreStatus();
  std::uint32_t w = 0;
  ASSERT_TRUE(rig.proto.Send(kStatusQuery.data(), 18, &w));
  std::vector<BYTE> buffer(16);
  EXPECT_FALSE(rig.proto.Receive(buffer.data(), 16, &read));
  EXPECT_EQ(read, 14u);  // the state and the fault list
  EXPECT_EQ(rig.proto.QueuedReplies(), 3u);
  rig.proto.OnPostStatus();
  EXPECT_FALSE(rig.proto.Receive(nullptr, 20, &read));
}

TEST(ProtocolMobQuery, ShortPacketsAreRefusedBeforeAnythingIsWritten) {
  Rig rig;
  rig.proto.OnPreQuery();
  const Bytes three{4, 0, 0};
  const Bytes two{4, 0};
  EXPECT_THROW(rig.Send(three), PrinterException);
  EXPECT_THROW(rig.Send(two), PrinterException);
  EXPECT_TRUE(rig.port.Written().empty());
  try {
    rig.Send(three);
  } catch (const PrinterException& e) {
    EXPECT_STREQ(e.what(), "Intercomm0::GetCommandID  Invalid packet size");
  }
}

TEST(ProtocolMobTiming, HeaderWaitPayloadWindowAndStops) {
  struct Case {
    const char* name;
    emu::Fault fault;
    bool answered;
  } cases[] = {
      {"header at 5000 ms", Fault(K::LateReply, kNextFree, 5000), true},
      {"header at 5001 ms", Fault(K::LateReply, kNextFree, 5001), false},
      {"payload 5000 ms after the header", Fault(K::SlowPieces, kNextFree, 2500, 1), true},
      {"payload 5200 ms after the header", Fault(K::SlowPieces, kNextFree, 2600, 1), false},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.engine.InjectFault(c.fault);
    EXPECT_EQ(rig.Send(Document(0x00, 0, u"A")), c.answered) << c.name;
  }
  // CheckState ends a stalled write and a missing reply at once.
  for (bool stalled : {true, false}) {
    Rig rig;
    const auto start = rig.Now();
    if (stalled) rig.port.StallWritesUntil(start + 1'000'000);
    else rig.engine.InjectFault(Fault(K::NoReply, kNextFree));
    rig.port.SetCancelProvider([&rig, start](unsigned long what) -> unsigned long {
      return what == 1 && rig.Now() >= start + 1200 ? 1 : 0;
    });
    EXPECT_FALSE(rig.Send(Document(0x00, 0, u"A"))) << stalled;
    EXPECT_GE(rig.Now() - start, 1200u) << stalled;
    EXPECT_LE(rig.Now() - start, 1300u) << stalled;
  }
  // A write without progress gives up after 5000 ms.
  Rig rig;
  const auto start = rig.Now();
  rig.port.StallWritesUntil(start + 5001);
  EXPECT_FALSE(rig.Send(Document(0x00, 0, u"A")));
  EXPECT_EQ(rig.Now() - start, 5000u);
}

TEST(ProtocolMobReplies, WrongNumberOrCommandIsNoAnswer) {
  for (auto kind : {K::WrongNumber, K::WrongCommand}) {
    Rig rig;
    rig.engine.InjectFault(Fault(kind, kNextFree));
    EXPECT_FALSE(rig.Send(Document(0x02, 8, u"A")));
    EXPECT_EQ(Requests(rig.engine), (std::vector<std::string>{"7/327", "7/60"}));
  }
}

}  // namespace
