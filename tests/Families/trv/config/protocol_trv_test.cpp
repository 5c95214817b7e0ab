// The TRV protocol object against the emulated printer, over the in-memory port, on the manual
// clock: job units, status exchange, queries, the clock command, time-outs and stops.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "IntercommFileHeader.h"
#include "MemoryPeer.h"
#include "ProtocolInterface_TRV.h"
#include "TrvEngine.h"
#include "korvane/config_base/Port.h"
#include "korvane/driver_core/ByteOrder.h"
#include "korvane/testkit/DebugCapture.h"
#include "korvane/testkit/Golden.h"
#include "korvane/testkit/ManualClock.h"
#include "korvane/driver_core/ByteOrder.h"

namespace {

using Bytes = std::vector<BYTE>;

// Builds a job unit: the header length as four little-endian bytes, the XML header, then the file
// content. Packet fields are big-endian, so the two byte orders must not be mixed up.
Bytes FileUnit(const IntercommFileHeader& header, const std::string& content) {
  OBuffer<BYTE> text;
  WriteIntercommFileHeader(header, text);
  const auto n = static_cast<std::uint32_t>(text.GetSize());
  Bytes unit(4 + n + content.size());
  korvane::StoreLE32(unit.data(), n);
  std::copy_n(text.GetData(), n, unit.begin() + 4);
  std::copy(content.begin(), content.end(), unit.begin() + 4 + n);
  return unit;
}

Bytes LabelUnit(const std::string& name, const std::string& content) {
  return FileUnit(IntercommFileHeader(1, "\\[DefaultStore]\\Labels", OString(name) + ".lbl"), content);
}

// The store name is 22 characters long, so its four-byte length is written as three zeros and one
// byte; this holds only for names up to 255 bytes. Byte 1 is filled in when the packet is sent.
Bytes SelectCommand(const std::string& fileName) {
  const std::string store = "\\[DefaultStore]\\Labels";
  Bytes b{7, 0, 0x03, 0xF1, 0, 0, 0, BYTE(store.size())};
  b.insert(b.end(), store.begin(), store.end());
  emu::PutString(b, fileName);
  return b;
}

// With no command given, the fault is not tied to a particular request. For slow pieces, pieceSize
// bytes arrive every delayMs; for a general response, code is its payload byte.
emu::TrvFault Fault(emu::TrvFault::Kind kind, std::uint32_t delayMs = 0, std::uint32_t pieceSize = 1, std::uint8_t code = 0,
                    std::optional<std::uint16_t> command = std::nullopt) {
  emu::TrvFault f;
  f.kind = kind;
  f.delayMs = delayMs;
  f.pieceSize = pieceSize;
  f.code = code;
  f.command = command;
  return f;
}

const Bytes kPreSelect{7, 0, 0x04, 0x05, 0, 0, 0, 0, 0};
// Four packets back to back, of 4, 4, 5 and 5 bytes, 18 in all. Their identifiers are 0x40FAA,
// 0x40FA0, 0x40404 and 0x403F7, the ones the rig registers handlers for.
const Bytes kStatusQuery{4, 0, 0x0F, 0xAA, 4, 0, 0x0F, 0xA0, 4, 0, 0x04, 0x04, 0, 4, 0, 0x03, 0xF7, 0};
const std::string kLabelText = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<label name=\"ABC\"/>\n";

// Joins the protocol object to the emulated printer through the port. Members are built in this
// order and destroyed in reverse, so the manual clock exists before the others and proto goes away
// before the port it points to.
struct Rig {
  korvane::testkit::ManualClock clock;
  korvane::MemoryPort port;
  emu::TrvEngine engine;
  ProtocolInterface_TRV proto;
  korvane::testkit::DebugCapture debug;

  Rig() {
    emu::AttachToMemoryPort(engine, port);
    proto.AttachPort(&port);
    // Minimal status replies, so the exchange has something to queue.
    engine.Handle(0x40FAA, emu::TrvEngine::Fixed(0), [](emu::TrvEngine&, const emu::TrvRequest&) {
      // Each of these status payloads is just long enough to count as complete: 4, 1, 20 and 33
      // bytes. With the header they make replies of 8, 5, 24 and 37 bytes, sizes the status tests
      // rely on. An empty type lets the engine answer with the request type plus one.
      return emu::TrvReply{std::nullopt, Bytes{0, 0, 0, 3}};
    });
    engine.Handle(0x40FA0, emu::TrvEngine::Fixed(0), [](emu::TrvEngine&, const emu::TrvRequest&) {
      return emu::TrvReply{std::nullopt, Bytes{0}};
    });
    engine.Handle(0x40404, emu::TrvEngine::Fixed(1), [](emu::TrvEngine&, const emu::TrvRequest&) {
      return emu::TrvReply{std::nullopt, Bytes(20, 1)};
    });
    engine.Handle(0x403F7, emu::TrvEngine::Fixed(1), [](emu::TrvEngine&, const emu::TrvRequest&) {
      return emu::TrvReply{std::nullopt, Bytes(33, 0)};
    });
    engine.Handle(0x4041A, emu::TrvEngine::Fixed(0), [](emu::TrvEngine&, const emu::TrvRequest&) {
      Bytes p;
      emu::PutString(p, "[DefaultStore]");
      return emu::TrvReply{std::nullopt, p};
    });
  }

  bool Send(const Bytes& unit, std::uint32_t* written = nullptr) {
    return proto.Send(unit.data(), static_cast<std::uint32_t>(unit.size()), written);
  }
  // OnPreStatus switches Send to the status exchange and empties the reply queue. OnPostStatus is
  // called even when Send failed, so later units are not taken for status queries.
  bool Status() {
    proto.OnPreStatus();
    std::uint32_t w = 0;
    bool ok = proto.Send(kStatusQuery.data(), 18, &w);
    proto.OnPostStatus();
    return ok;
  }
  std::uint64_t Now() { return clock.NowMs(); }
};

// ---- job units ----

TEST(ProtocolTrvJob, LabelUnitBecomesTheFileTransferPacket) {
  Rig rig;
  const Bytes unit = LabelUnit("ABC", kLabelText);
  // Starts at a wrong value so that the check below proves Send stored the count. That count is
  // the size of the unit handed in, not of the packet made from it.
  std::uint32_t written = 99;
  ASSERT_TRUE(rig.Send(unit, &written));
  EXPECT_EQ(written, unit.size());
  EXPECT_TRUE(korvane::testkit::MatchesGolden(rig.port.Written(), "file_transfer_ABC.bin"));
  const emu::StoredFile* stored = rig.engine.Find("\\[DefaultStore]\\Labels\\ABC.lbl");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::string(stored->content.begin(), stored->content.end()), kLabelText);
  EXPECT_EQ(stored->contentType, 1);
}

TEST(ProtocolTrvJob, SelectCommandsGoOutWithOnlyTheirNumberChanged) {
  Rig rig;
  ASSERT_TRUE(rig.Send(LabelUnit("ABC", kLabelText)));  // number 0
  rig.port.ClearWritten();
  for (const Bytes& command : {kPreSelect, SelectCommand("ABC.lbl")}) {
    // The port keeps collecting bytes over both rounds, so each round compares only what was added
    // after this point.
    const auto before = rig.port.Written().size();
    std::uint32_t written = 0;
    ASSERT_TRUE(rig.Send(command, &written));
    EXPECT_EQ(written, command.size());
    const Bytes all = rig.port.Written();
    const Bytes sent(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    Bytes expected = command;
    // The number is taken from what the printer received; every other byte must equal the command
    // as it was handed in.
    expected[1] = rig.engine.Requests().back().number;
    EXPECT_EQ(sent, expected);
  }
  // Request 0 is the label transfer, so the two commands are requests 1 and 2.
  EXPECT_EQ(rig.engine.Requests()[1].number, 1);
  EXPECT_EQ(rig.engine.Requests()[2].number, 2);
  EXPECT_EQ(rig.engine.selectedLabel, "\\[DefaultStore]\\Labels\\ABC.lbl");
  EXPECT_EQ(rig.engine.preSelects, 1);
  // Selecting a label the printer does not have is refused.
  EXPECT_FALSE(rig.Send(SelectCommand("NONE.lbl")));
}

TEST(ProtocolTrvJob, UnitSizeAndHeaderLengthRules) {
  // The unit length is 4 + n + content; the header alone for "ABC" is well over 175 bytes, so
  // a short header is used to probe the minimum.
  const std::string header =
      "<?xml version=\"1.0\"?><h><storage_location>\\[DefaultStore]\\Labels</storage_location>"
      "<file_name>X</file_name></h>";
  // The length prefix, the header text and its zero byte take 116 bytes, so resize only ever pads
  // with 'c' up to the wanted total. The stated length n is independent of the real one, which
  // lets a case lie about it.
  auto unitOf = [&](std::size_t total, std::uint32_t n) {
    Bytes unit(4);
    korvane::StoreLE32(unit.data(), n);
    unit.insert(unit.end(), header.begin(), header.end());
    unit.push_back(0);
    unit.resize(total, 'c');
    return unit;
  };
  const std::uint32_t n = static_cast<std::uint32_t>(header.size() + 1);
  struct Case {
    const char* name;
    Bytes unit;
    bool sent;
  } cases[] = {
      {"174 bytes", unitOf(174, n), false},
      {"175 bytes", unitOf(175, n), true},
      {"header fills the unit", unitOf(175, 171), false},
      {"header leaves one byte", unitOf(175, 170), true},
      {"header length that would wrap", unitOf(200, 0xFFFFFFFEu), false},
      {"header length past the unit", unitOf(200, 0x7FFFFFFFu), false},
  };
  for (const auto& c : cases) {
    // A new rig for each case, since an empty port is the proof that a refused unit sent nothing.
    // Its count must also be set to 0, not left at 77.
    Rig rig;
    std::uint32_t written = 77;
    EXPECT_EQ(rig.Send(c.unit, &written), c.sent) << c.name;
    EXPECT_EQ(written, c.sent ? c.unit.size() : 0u) << c.name;
    EXPECT_EQ(rig.port.Written().empty(), !c.sent) << c.name;
  }
}

TEST(ProtocolTrvJob, HeaderWithoutContentTypeSendsZeroAndImagesKeepTheirStore) {
  Rig rig;
  const std::string header =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><intercomm_file_header><storage_location>\\[DefaultStore]\\Labels"
      "</storage_location><file_name>NOTYPE.lbl</file_name></intercomm_file_header>";
  const std::uint32_t n = static_cast<std::uint32_t>(header.size() + 1);
  Bytes unit(4);
  korvane::StoreLE32(unit.data(), n);
  unit.insert(unit.end(), header.begin(), header.end());
  unit.push_back(0);
  unit.insert(unit.end(), {'x', 'y'});
  ASSERT_TRUE(rig.Send(unit));
  // The content type is the last byte of the file transfer packet, after the content 'x', 'y'. A
  // missing element is sent as 0.
  EXPECT_EQ(rig.port.Written().back(), 0);
  EXPECT_EQ(rig.engine.Find("\\[DefaultStore]\\Labels\\NOTYPE.lbl")->contentType, 0);

  const std::string bmp(100, 'B');
  // The storage location comes from the unit's header, so the IMAGE subfolder must reach the
  // printer unchanged.
  ASSERT_TRUE(rig.Send(FileUnit(IntercommFileHeader(5, "\\[DefaultStore]\\Labels\\IMAGE", "ABC_gfx.bmp"), bmp)));
  const emu::StoredFile* image = rig.engine.Find("\\[DefaultStore]\\Labels\\IMAGE\\ABC_gfx.bmp");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->contentType, 5);
  EXPECT_EQ(image->content.size(), 100u);
}

TEST(ProtocolTrvJob, MalformedPacketsThrowBeforeAnythingIsWritten) {
  Rig rig;
  const Bytes three{7, 0, 3};
  try {
    rig.Send(three);
    FAIL();
  } catch (const PrinterException& e) {
    EXPECT_STREQ(e.what(), "Intercomm5::GetCommandID  Invalid packet size");
  }
  // Query mode takes another path through Send than job units do, so the same bad packets are
  // tried there too.
  rig.proto.OnPreQuery();
  // Getting number 0 here shows that the packet that threw above did not use one up.
  ASSERT_TRUE(rig.Send({4, 0, 0x04, 0x1A}));  // a good query: number 0
  const BYTE lastNumber = rig.proto.LastPacketNumber();
  const DWORD lastId = rig.proto.LastMessageId();
  const auto writtenBefore = rig.port.Written().size();
  const struct {
    // Three bytes are enough to be numbered but not to form an identifier. If the number were
    // taken for good before that check, NextPacketNumber would give 2 below.
    Bytes packet;
    const char* text;
  } bad[] = {{{4, 0, 0x04}, "Intercomm5::GetCommandID  Invalid packet size"},
             {{4, 0}, "Intercomm5::FillInPacketNumber  Invalid packet size"}};
  for (const auto& b : bad) {
    try {
      rig.Send(b.packet);
      FAIL();
    } catch (const PrinterException& e) {
      EXPECT_STREQ(e.what(), b.text);
    }
  }
  // Nothing reached the printer, and the numbering and last values did not move.
  EXPECT_EQ(rig.port.Written().size(), writtenBefore);
  EXPECT_EQ(rig.proto.LastPacketNumber(), lastNumber);
  EXPECT_EQ(rig.proto.LastMessageId(), lastId);
  EXPECT_EQ(rig.proto.NextPacketNumber(), 1);
  // The object stays usable.
  BYTE reply[64];
  std::uint32_t read = 0;
  // The reply to the good query is still waiting, and it can be matched only because the last
  // number and identifier were kept.
  EXPECT_TRUE(rig.proto.Receive(reply, sizeof reply, &read));
}

// ---- numbering across traffic kinds ----

TEST(ProtocolTrvNumbering, OneCounterForEveryKindOfTraffic) {
  // The printer sees a single number sequence whatever the traffic, so any path with a counter of
  // its own would show up as a repeat or a gap in the list.
  Rig rig;
  ASSERT_TRUE(rig.Send(LabelUnit("A", kLabelText)));   // 0
  ASSERT_TRUE(rig.Send(LabelUnit("B", kLabelText)));   // 1
  ASSERT_TRUE(rig.Status());                           // 2, 3, 4, 5
  ASSERT_TRUE(rig.Send(LabelUnit("C", kLabelText)));   // 6
  rig.proto.OnPreQuery();
  ASSERT_TRUE(rig.Send({4, 0, 0x04, 0x1A}));           // 7
  EXPECT_EQ(rig.proto.LastPacketNumber(), 7);
  EXPECT_EQ(rig.proto.LastMessageId(), 0x4041Au);
  rig.proto.OnPostQuery();
  SYSTEMTIME t{2026, 12, 4, 17, 8, 5, 9, 0};
  // The return value is 1 for success and 0 for refusal, not a byte count.
  EXPECT_EQ(rig.proto.SendDriverCommand("setclock", &t, sizeof t, nullptr), 1u);  // 8
  ASSERT_TRUE(rig.Send(SelectCommand("C.lbl")));       // 9
  std::vector<int> numbers;
  for (const auto& r : rig.engine.Requests()) numbers.push_back(r.number);
  EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Job traffic does not touch the values that queries and the status exchange match against.
  EXPECT_EQ(rig.proto.LastPacketNumber(), 7);
}

// ---- confirmation and refusals ----

TEST(ProtocolTrvReplies, ConfirmationAndRefusal) {
  using K = emu::TrvFault;
  // The debug list is compared in full, so cases that expect an empty one also prove that only
  // general responses are logged.
  struct Case {
    const char* name;
    emu::TrvFault fault;
    bool confirmed;
    std::vector<std::string> debug;
  };
  const std::string gr = "ProtocolInterface_TRV::HandleGeneralResponse  Reply Type =  ";
  const Case cases[] = {
      {"general response 0 confirms", Fault(K::GeneralResponse, 0, 1, 0), true, {gr, "WRITE_SUCCESS", "\n"}},
      {"FUNCTION_SUCCESS does not", Fault(K::GeneralResponse, 0, 1, 5), false, {gr, "FUNCTION_SUCCESS", "\n"}},
      {"unknown code", Fault(K::GeneralResponse, 0, 1, 99), false, {gr, "Reply Type Not Recognized", "\n"}},
      {"wrong packet number", Fault(K::WrongNumber), false, {}},
      {"wrong command", Fault(K::WrongCommand), false, {}},
      {"reply without payload", Fault(K::ShortReply, 0, 0), false, {}},
      {"no reply", Fault(K::NoReply), false, {}},
  };
  for (const auto& c : cases) {
    // Each case needs its own rig: an injected fault or a leftover reply would otherwise spill
    // into the next one.
    Rig rig;
    rig.engine.InjectFault(c.fault);
    EXPECT_EQ(rig.Send(kPreSelect), c.confirmed) << c.name;
    EXPECT_EQ(rig.debug.lines, c.debug) << c.name;
  }
  // A refusal by the reply of the request's own type.
  Rig rig;
  // Replaces the engine's own handler for this identifier, so the refusal comes in a normal reply
  // and not as a general response.
  rig.engine.Handle(0x70405, emu::TrvEngine::Fixed(5),
                    [](emu::TrvEngine&, const emu::TrvRequest&) { return emu::TrvReply::Refuse(3); });
  std::uint32_t written = 0;
  EXPECT_FALSE(rig.Send(kPreSelect, &written));
  EXPECT_EQ(written, 0u);
}

TEST(ProtocolTrvReplies, ReplyTypeMustBeRequestTypePlusOneOrGeneral) {
  Rig rig;
  rig.engine.Handle(0x70405, emu::TrvEngine::Fixed(5), [](emu::TrvEngine&, const emu::TrvRequest&) {
    // Number and command both match here, so the type alone causes the refusal.
    return emu::TrvReply{std::uint8_t{7}, Bytes{0}};  // the request's own type
  });
  EXPECT_FALSE(rig.Send(kPreSelect));
  // The refused reply's payload stays unread; the next file unit drains it first.
  EXPECT_TRUE(rig.Send(LabelUnit("ABC", kLabelText)));
}

// ---- time-outs and stops ----

TEST(ProtocolTrvTiming, WriteGivesUpAfter5000MsWithoutProgress) {
  // The limit is inclusive: a stall that ends at 5000 ms still gets through, while one of 5001 ms
  // fails. Time moves only on the manual clock, so the elapsed time can be compared exactly.
  for (auto [stallMs, ok] : {std::pair{5000, true}, std::pair{5001, false}}) {
    Rig rig;
    const auto start = rig.Now();
    rig.port.StallWritesUntil(start + stallMs);
    EXPECT_EQ(rig.Send(kPreSelect), ok) << stallMs;
    if (!ok) {
      EXPECT_EQ(rig.Now() - start, 5000u);
    }
  }
  // Progress restarts the clock: 10 pieces, each after a 4900 ms stall, still get through.
  Rig rig;
  rig.port.SetWriteChunk(20);
  // This takes the place of the peer set by the rig, so it must pass the bytes on to the engine
  // itself before it starts the next stall.
  rig.port.SetPeer([&rig](const std::uint8_t* d, std::size_t n) {
    rig.engine.OnBytes(d, n, rig.Now());
    rig.port.StallWritesUntil(rig.Now() + 4900);
  });
  const auto start = rig.Now();
  EXPECT_TRUE(rig.Send(LabelUnit("ABC", kLabelText)));
  // A total above 10000 ms, twice the limit, shows that the 5000 ms run from the last progress and
  // not from the start of the write.
  EXPECT_GT(rig.Now() - start, 10000u);
}

TEST(ProtocolTrvTiming, HeaderWaitAndPayloadWindow) {
  using K = emu::TrvFault;
  // The header and the payload have separate waits: a one-byte payload may come 5000 ms after a
  // header that was itself on time.
  struct Case {
    const char* name;
    emu::TrvFault fault;
    bool confirmed;
  } cases[] = {
      {"header at 5000 ms", Fault(K::LateReply, 5000), true},
      {"header at 5001 ms", Fault(K::LateReply, 5001), false},
      {"payload 5000 ms after the header", Fault(K::SlowPieces, 5000, 1), true},
      {"payload 5100 ms after the header", Fault(K::SlowPieces, 5100, 1), false},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.engine.InjectFault(c.fault);
    EXPECT_EQ(rig.Send(kPreSelect), c.confirmed) << c.name;
  }
  // Progress does not extend the payload window: 2-byte pieces every 1500 ms of an 18-byte
  // payload arrive until 13500 ms, and the read gives up.
  Rig rig;
  rig.engine.InjectFault(Fault(K::SlowPieces, 1500, 2));
  rig.proto.OnPreQuery();
  // In query mode Send only writes. The waiting happens in Receive, which is why the time is taken
  // after this line.
  ASSERT_TRUE(rig.Send({4, 0, 0x04, 0x1A}));
  BYTE buffer[64];
  std::uint32_t read = 0;
  const auto start = rig.Now();
  EXPECT_FALSE(rig.proto.Receive(buffer, sizeof buffer, &read));
  // The 5000 ms window plus 100 ms of slack, far below the 13500 ms the whole payload would need.
  EXPECT_LE(rig.Now() - start, 5100u);
}

// The stop must be noticed in each of the three waits: writing, waiting for the header and waiting
// for the payload.
TEST(ProtocolTrvTiming, CheckStateStopsWritesAndReadsAtOnce) {
  using K = emu::TrvFault;
  struct Case {
    const char* name;
    std::uint64_t stallMs;
    std::optional<emu::TrvFault> fault;
  } cases[] = {
      {"stalled write", 1'000'000, std::nullopt},
      {"missing header", 0, Fault(K::NoReply)},
      {"missing payload", 0, Fault(K::SlowPieces, 4000, 1)},
  };
  for (const auto& c : cases) {
    Rig rig;
    const auto start = rig.Now();
    if (c.stallMs) rig.port.StallWritesUntil(start + c.stallMs);
    if (c.fault) rig.engine.InjectFault(*c.fault);
    // Answers 1 to query 1 once 1200 ms have passed, and 0 to everything else. The upper bound of
    // 1300 ms below lies well under the 5000 ms time-outs, so only the stop can have ended the
    // wait.
    rig.port.SetCancelProvider([&rig, start](unsigned long what) -> unsigned long {
      return what == 1 && rig.Now() >= start + 1200 ? 1 : 0;
    });
    EXPECT_FALSE(rig.Send(kPreSelect)) << c.name;
    EXPECT_GE(rig.Now() - start, 1200u) << c.name;
    EXPECT_LE(rig.Now() - start, 1300u) << c.name;
  }
}

TEST(ProtocolTrvTiming, ClosedConnectionFailsAtOnce) {
  Rig rig;
  rig.engine.InjectFault(Fault(emu::TrvFault::Close));
  const auto start = rig.Now();
  EXPECT_FALSE(rig.Send(LabelUnit("ABC", kLabelText)));
  // Far below the 5000 ms header wait, so the closed connection itself ended the exchange. Later
  // sends on the same port fail as well.
  EXPECT_LT(rig.Now() - start, 100u);
  EXPECT_FALSE(rig.Send(kPreSelect));
}

// ---- draining and oversized replies ----

TEST(ProtocolTrvReplies, DrainingIsBoundedAndOversizedRepliesWarn) {
  {
    Rig rig;
    const Bytes chatter(2u << 20, 0x55);  // a printer that keeps talking
    rig.port.Deliver(chatter);
    EXPECT_FALSE(rig.Send(LabelUnit("ABC", kLabelText)));  // the reply is behind the chatter
    // Draining takes at most 1 MiB of the 2 MiB, and the reply header read then takes 4 more bytes
    // of chatter. Without that bound, a printer that never stops talking would hold Send forever.
    EXPECT_GE(rig.port.PendingBytes(), (1u << 20) - 4);
  }
  Rig rig;
  rig.engine.Handle(0x403EB, emu::TrvEngine::Strings(1, 4), [](emu::TrvEngine&, const emu::TrvRequest&) {
    Bytes p;
    korvane::AppendBE32(p, 1);
    // The payload is 4 + 4 + 50000 = 50008 bytes, above the 40960 limit. The caller's buffer of
    // 65536 would hold it, so the failure comes from the protocol's own limit.
    emu::PutString(p, std::string(50000, 'n'));
    return emu::TrvReply{std::nullopt, p};
  });
  rig.proto.OnPreQuery();
  Bytes request{4, 0, 0x03, 0xEB};
  emu::PutString(request, "\\[DefaultStore]\\Labels");
  // These four bytes after the string complete the shape the handler was registered with: one
  // string and 4 more bytes.
  request.insert(request.end(), {0, 1, 0, 0});
  ASSERT_TRUE(rig.Send(request));
  std::vector<BYTE> buffer(65536);
  std::uint32_t read = 0;
  EXPECT_FALSE(rig.proto.Receive(buffer.data(), 65536, &read));
  ASSERT_EQ(rig.debug.lines.size(), 1u);
  EXPECT_EQ(rig.debug.lines[0],
            "ProtocolInterface_TRV::ReadPrinterResponsePacket   Warning:  Read in a maximum allocated buffer sizes of "
            "40960\n");
  // The over-long reply was read to its end and dropped: the next request reads its own reply.
  EXPECT_EQ(rig.port.PendingBytes(), 0u);
  ASSERT_TRUE(rig.Send({4, 0, 0x04, 0x1A}));
  ASSERT_TRUE(rig.proto.Receive(buffer.data(), 65536, &read));
  Bytes store{5, rig.proto.LastPacketNumber(), 0x04, 0x1A};
  emu::PutString(store, "[DefaultStore]");
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + read), store);
}

// The identity is a string or one model-code byte: split after its first byte, the string is
// still read whole, and a lone byte 0 is model code 0 once the printer is quiet.
TEST(ProtocolTrvReplies, AnIdentitySplitAfterItsFirstByteIsReadWhole) {
  // A 14-character string has a length field that starts with byte 0, the same byte as model code
  // 0. After one byte the reader cannot tell them apart, so it has to wait for more before
  // settling on the code.
  for (const std::string& identity : {std::string("TRV-9000 SN 77"), std::string()}) {
    Rig rig;
    rig.engine.Handle(0x40C01, emu::TrvEngine::Fixed(0), [identity](emu::TrvEngine&, const emu::TrvRequest&) {
      Bytes p;
      if (identity.empty()) p.push_back(0);
      else emu::PutString(p, identity);
      return emu::TrvReply{std::nullopt, p};
    });
    // One byte every 100 ms: the 18 payload bytes take about 1800 ms, well inside the payload
    // window.
    rig.engine.InjectFault(Fault(emu::TrvFault::SlowPieces, 100, 1));
    rig.proto.OnPreQuery();
    ASSERT_TRUE(rig.Send({4, 0, 0x0C, 0x01}));
    BYTE buffer[64];
    std::uint32_t read = 0;
    ASSERT_TRUE(rig.proto.Receive(buffer, sizeof buffer, &read)) << identity;
    Bytes whole{5, 0, 0x0C, 0x01};
    if (identity.empty()) whole.push_back(0);
    else emu::PutString(whole, identity);
    EXPECT_EQ(Bytes(buffer, buffer + read), whole);
    EXPECT_EQ(rig.port.PendingBytes(), 0u);
  }
}

// ---- queries and the status exchange ----

TEST(ProtocolTrvQuery, ReplyWithHeaderCutToTheBuffer) {
  Rig rig;
  rig.proto.OnPreQuery();
  EXPECT_TRUE(rig.proto.InQueryMode());
  std::uint32_t written = 0;
  ASSERT_TRUE(rig.Send({4, 0, 0x04, 0x1A}, &written));
  EXPECT_EQ(written, 4u);
  BYTE small[6];
  std::uint32_t read = 0;
  ASSERT_TRUE(rig.proto.Receive(small, sizeof small, &read));
  EXPECT_EQ(read, 6u);
  // The header is part of what Receive hands over, so six bytes hold the header and only the first
  // two bytes of the name's length.
  EXPECT_EQ(Bytes(small, small + 6), (Bytes{5, 0, 0x04, 0x1A, 0, 0}));

  ASSERT_TRUE(rig.Send({4, 0, 0x04, 0x1A}));
  BYTE big[64];
  ASSERT_TRUE(rig.proto.Receive(big, sizeof big, &read));
  EXPECT_EQ(read, 4u + 4 + 14);
  // Number 1 shows this is the second reply. The part of the first that did not fit was dropped,
  // not kept for this call.
  EXPECT_EQ(big[1], 1);
  EXPECT_EQ(std::string(big + 8, big + 22), "[DefaultStore]");
  // Nothing more to read: the next Receive waits its 5000 ms and fails.
  EXPECT_FALSE(rig.proto.Receive(big, sizeof big, &read));
  rig.proto.OnPostQuery();
  EXPECT_FALSE(rig.proto.InQueryMode());
  EXPECT_FALSE(rig.proto.Receive(big, sizeof big, &read));  // neither mode
  EXPECT_FALSE(rig.proto.Receive(nullptr, 4, &read));
}

// A request whose write failed has no reply: the late reply of the request before it, which
// still matches the last number and identifier, is not handed on as this one's.
TEST(ProtocolTrvQuery, NoReplyIsTakenForARequestThatWasNotWritten) {
  Rig rig;
  rig.proto.OnPreQuery();
  rig.engine.InjectFault(Fault(emu::TrvFault::LateReply, 6000));
  ASSERT_TRUE(rig.Send({4, 0, 0x04, 0x1A}));  // default store name, answered after 6000 ms
  BYTE buffer[64];
  std::uint32_t read = 0;
  // This wait ends after 5000 ms, before the reply due at 6000 ms, and so leaves that reply to
  // arrive later.
  EXPECT_FALSE(rig.proto.Receive(buffer, sizeof buffer, &read));
  // Longer than the 5000 ms write limit, so the next Send must fail, and time passes 6000 ms while
  // it waits.
  rig.port.StallWritesUntil(rig.Now() + 10000);
  EXPECT_FALSE(rig.Send({4, 0, 0x27, 0x74}));  // hours remaining: the write gives up
  EXPECT_EQ(rig.port.PendingBytes(), 4u + 18);  // the late reply has come
  // The failed write left the last number and identifier at those of the earlier request, so
  // matching alone would accept the late reply. Receive must also know that the last write did not
  // go through.
  EXPECT_FALSE(rig.proto.Receive(buffer, sizeof buffer, &read));
  EXPECT_EQ(read, 0u);
  rig.proto.OnPostQuery();
}

TEST(ProtocolTrvStatus, FourPacketsQueuedRepliesAndReceive) {
  Rig rig;
  rig.proto.OnPreStatus();
  std::uint32_t written = 0;
  ASSERT_TRUE(rig.proto.Send(kStatusQuery.data(), 18, &written));
  EXPECT_EQ(written, 18u);
  EXPECT_EQ(rig.proto.QueuedReplies(), 4u);
  std::vector<int> sizes;
  // Requests hold the payload without its header, so 4 is added to get the packet sizes on the
  // wire.
  for (const auto& r : rig.engine.Requests()) sizes.push_back(static_cast<int>(r.payload.size()) + 4);
  EXPECT_EQ(sizes, (std::vector<int>{4, 4, 5, 5}));

  // Room for the first two replies only (8 + 5 bytes): those are copied, the rest stay queued.
  BYTE buffer[128];
  std::uint32_t read = 0;
  // The result is false because replies remain, yet the 13 bytes copied are valid and counted.
  // Replies are copied whole or not at all, and copied ones leave the queue.
  EXPECT_FALSE(rig.proto.Receive(buffer, 13, &read));
  EXPECT_EQ(read, 13u);
  EXPECT_EQ(Bytes(buffer, buffer + 13), (Bytes{5, 0, 0x0F, 0xAA, 0, 0, 0, 3, 5, 1, 0x0F, 0xA0, 0}));
  EXPECT_EQ(rig.proto.QueuedReplies(), 2u);
  ASSERT_TRUE(rig.proto.Receive(buffer, sizeof buffer, &read));
  EXPECT_EQ(read, 24u + 37u);
  EXPECT_EQ(buffer[0], 5);
  // The fourth reply starts at offset 24, after the 4 + 20 bytes of the third; its byte 3 is the
  // low command byte of 0x403F7.
  EXPECT_EQ(buffer[24 + 3], 0xF7);
  EXPECT_FALSE(rig.proto.Receive(buffer, sizeof buffer, &read));  // queue empty

  // A missing reply is not queued and does not fail the exchange; a new exchange starts empty.
  rig.proto.OnPostStatus();
  // Command 4000 is 0x0FA0, the second packet of the query, so the two after it must still be sent
  // and answered.
  rig.engine.InjectFault(Fault(emu::TrvFault::NoReply, 0, 1, 0, std::uint16_t{4000}));
  rig.proto.OnPreStatus();
  written = 0;
  EXPECT_TRUE(rig.proto.Send(kStatusQuery.data(), 18, &written));
  EXPECT_EQ(rig.proto.QueuedReplies(), 3u);
  rig.proto.OnPreStatus();
  EXPECT_EQ(rig.proto.QueuedReplies(), 0u);
}

TEST(ProtocolTrvStatus, FailedWriteOrShortQueryEndsTheExchange) {
  Rig rig;
  // Writes stall for good after the first packet: the exchange ends there.
  rig.port.SetPeer([&rig](const std::uint8_t* d, std::size_t n) {
    rig.engine.OnBytes(d, n, rig.Now());
    // A stall without end lets the first packet and its reply through, then the second write gives
    // up. The count stays at 4, and the reply already read remains queued.
    rig.port.StallWritesUntil(~0ull);
  });
  rig.proto.OnPreStatus();
  std::uint32_t written = 0;
  EXPECT_FALSE(rig.proto.Send(kStatusQuery.data(), 18, &written));
  EXPECT_EQ(written, 4u);
  EXPECT_EQ(rig.port.Written().size(), 4u);
  EXPECT_EQ(rig.proto.QueuedReplies(), 1u);

  // A query shorter than its four packets is never read past its end.
  Rig other;
  other.proto.OnPreStatus();
  // Ten bytes hold two whole packets and two bytes of the third, so the exchange stops after 8.
  const Bytes shortQuery(kStatusQuery.begin(), kStatusQuery.begin() + 10);
  written = 0;
  EXPECT_FALSE(other.proto.Send(shortQuery.data(), 10, &written));
  EXPECT_EQ(written, 8u);
}

// ---- the clock ----

TEST(ProtocolTrvClock, SetClockPacketAndRefusals) {
  Rig rig;
  // Uses up number 0, so that the clock packet below must carry 1.
  rig.Send(LabelUnit("A", kLabelText));  // number 0
  rig.port.ClearWritten();
  SYSTEMTIME t{2026, 12, 4, 17, 8, 5, 9, 321};
  EXPECT_EQ(rig.proto.SendDriverCommand("setclock", &t, sizeof t, nullptr), 1u);
  // The year is big-endian, 0x07EA = 2026, followed by month 12, day 17, 8 h, 5 min and 9 s in one
  // byte each. The day of the week, 4, and the 321 ms are left out.
  EXPECT_EQ(rig.port.Written(), (Bytes{0x06, 1, 0x0B, 0xD1, 0x07, 0xEA, 0x0C, 0x11, 0x08, 0x05, 0x09}));
  EXPECT_EQ(rig.engine.clock, (std::vector<int>{2026, 12, 17, 8, 5, 9}));

  rig.port.ClearWritten();
  // The command name is case-sensitive. These four calls must each be refused before anything is
  // written, and the last passes a size one byte short of a SYSTEMTIME.
  EXPECT_EQ(rig.proto.SendDriverCommand("SetClock", &t, sizeof t, nullptr), 0u);
  EXPECT_EQ(rig.proto.SendDriverCommand(nullptr, &t, sizeof t, nullptr), 0u);
  EXPECT_EQ(rig.proto.SendDriverCommand("setclock", nullptr, sizeof t, nullptr), 0u);
  EXPECT_EQ(rig.proto.SendDriverCommand("setclock", &t, sizeof t - 1, nullptr), 0u);
  EXPECT_TRUE(rig.port.Written().empty());
  rig.engine.InjectFault(Fault(emu::TrvFault::GeneralResponse, 0, 1, 4));
  // The packet goes out this time, but a general response other than 0 counts as a refusal.
  EXPECT_EQ(rig.proto.SendDriverCommand("setclock", &t, sizeof t, nullptr), 0u);
}

// ---- reading the file header back ----

TEST(FileHeaderReading, ReadFromXml) {
  // Fields missing from the XML keep 0 or an empty string. Text without a declaration or with a
  // parse error gives nothing at all, even where a file name came before the error.
  struct Case {
    const char* name;
    std::string text;
    int type;
    std::string store;
    std::string file;
  } cases[] = {
      {"written by the print module", "", 1, "\\[DefaultStore]\\Labels", "ABC.lbl"},
      {"any root name, non-ASCII name",
       "<?xml version=\"1.0\"?><other><file_name>\xC3\xA9t\xC3\xA9.lbl</file_name><content_type>5</content_type></other>",
       5, "", "\xC3\xA9t\xC3\xA9.lbl"},
      {"no declaration", "<intercomm_file_header><file_name>A</file_name></intercomm_file_header>", 0, "", ""},
      {"parse error", "<?xml version=\"1.0\"?><h><file_name>A</h>", 0, "", ""},
      {"too short", "<?xm", 0, "", ""},
      {"empty", "", 0, "", ""},
  };
  for (auto& c : cases) {
    std::string text = c.text;
    // This row is found by its name and gets its text from the real writer, so the row and this
    // string must be changed together. Otherwise it would test an empty text and fail.
    if (std::string(c.name) == "written by the print module") {
      OBuffer<BYTE> out;
      WriteIntercommFileHeader(IntercommFileHeader(1, "\\[DefaultStore]\\Labels", "ABC.lbl"), out);
      text.assign(reinterpret_cast<const char*>(out.GetData()), out.GetSize());
    }
    IntercommFileHeader h;
    h.ReadFromXml(text.data(), static_cast<DWORD>(text.size()));
    EXPECT_EQ(h.ContentType, c.type) << c.name;
    EXPECT_EQ(h.StorageLocation.ToUtf8(), c.store) << c.name;
    EXPECT_EQ(h.FileName.ToUtf8(), c.file) << c.name;
  }
  IntercommFileHeader h;
  // A null pointer must be ignored even with a non-zero length, leaving the defaults in place.
  h.ReadFromXml(nullptr, 10);
  EXPECT_EQ(h.ContentType, 0);
}

}  // namespace
