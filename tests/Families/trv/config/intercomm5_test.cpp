// Packet numbering, identifiers, reply completeness and general responses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Intercomm5.h"
#include "korvane/testkit/DebugCapture.h"
#include "korvane/driver_core/ByteOrder.h"

namespace {

using Bytes = std::vector<BYTE>;

using DebugLog = korvane::testkit::DebugCapture;

// The number is a single byte written at offset 1 and returned as well. Calls 1 to 256 give 0 to
// 255, and call 257 wraps to 0. That last call passes length 3, the shortest packet that can be
// numbered, since length 2 throws in the next test.
TEST(Intercomm5, CounterRunsThroughAllNumbersAndWraps) {
  Intercomm5 ic;
  Bytes packet{4, 0xAA, 0x0F, 0xAA};
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(ic.FillInPacketNumber(packet.data(), 4), i);
    ASSERT_EQ(packet[1], i);
  }
  EXPECT_EQ(ic.FillInPacketNumber(packet.data(), 3), 0);
}

// A rejected packet must not use up a number, or the printer would see a gap. Numbering needs
// three bytes, while the identifier needs four because it is built from bytes 0, 2 and 3.
TEST(Intercomm5, ShortPacketsThrowWithTheirTextAndLeaveTheCounter) {
  Intercomm5 ic;
  Bytes packet{7, 0, 3, 0xF1};
  try {
    ic.FillInPacketNumber(packet.data(), 2);
    // FAIL returns from the test, so a call that does not throw cannot slip past the catch block
    // unnoticed.
    FAIL();
  } catch (const PrinterException& e) {
    EXPECT_STREQ(e.what(), "Intercomm5::FillInPacketNumber  Invalid packet size");
  }
  EXPECT_EQ(ic.Counter(), 0);
  try {
    ic.GetCommandID(packet.data(), 3);
    FAIL();
  } catch (const OStdException& e) {  // caught by the framework's base type
    EXPECT_STREQ(e.what(), "Intercomm5::GetCommandID  Invalid packet size");
  }
  // The type goes above the 16-bit big-endian command: 7 << 16 | 0x03 << 8 | 0xF1 = 0x703F1.
  EXPECT_EQ(ic.GetCommandID(packet.data(), 4), 0x703F1u);
  // Bytes above 0x7F must not be sign-extended, and the packet number 0x12 must not show up in the
  // result.
  Bytes high{0xFF, 0x12, 0xFF, 0xFE};
  EXPECT_EQ(ic.GetCommandID(high.data(), 4), 0xFFFFFEu);
}

// The payload is what follows the four-byte header, and id is in the form GetCommandID returns.
struct CompletenessCase {
  const char* name;
  DWORD id;
  Bytes payload;
  bool complete;
};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes BE32(std::uint32_t v) {
  Bytes b;
  korvane::AppendBE32(b, v);
  return b;
}
// Strings travel as a four-byte big-endian length and then the bytes, with no terminator, so
// Str("") is four zero bytes.
Bytes Str(const std::string& s) { return Concat({BE32(std::uint32_t(s.size())), Bytes(s.begin(), s.end())}); }

TEST(Intercomm5, ReplyCompleteness) {
  const Bytes threeNames = Concat({BE32(3), Str("A"), Str("BC"), Str("DEF")});
  // Four strings, 13 fixed bytes, a count and two bytes per counted unit: 22 + 13 + 4 + 4 = 43
  // bytes. With everything empty it shrinks to 16 + 13 + 4 = 33, which is the "all empty" row.
  const Bytes job = Concat({Str("a"), Str(""), Str("cc"), Str("JOB"), Bytes(13, 0), BE32(2), Bytes{0, 1, 0, 2}});
  // Rows mostly sit in pairs on both sides of a limit; a fault list of 2 needs 1 + 2 * 17 = 35
  // bytes. The huge counts and lengths would pass a check whose 32-bit sum wraps. A lone identity
  // byte 0 stays incomplete because it may begin a string length, whereas 3 is a whole model code.
  const std::vector<CompletenessCase> cases = {
      {"name list count 0", 0x403EB, BE32(0), true},
      {"name list too short for count", 0x413B1, {0, 0, 0}, false},
      {"name list whole", 0x42D51, threeNames, true},
      {"name list last byte missing", 0x403EB, Bytes(threeNames.begin(), threeNames.end() - 1), false},
      {"name list item length beyond bytes", 0x403EB, Concat({BE32(1), BE32(0xFFFFFFF0u), Bytes{1}}), false},
      {"name list count huge", 0x403EB, Concat({BE32(0xFFFFFFFFu), Str("A")}), false},
      {"selected job whole", 0x403F7, job, true},
      {"selected job one unit short", 0x403F7, Bytes(job.begin(), job.end() - 1), false},
      {"selected job lengths that would wrap", 0x403F7,
       Concat({BE32(0xFFFFFFFFu), BE32(0xFFFFFFFFu), Bytes(40, 0)}), false},
      {"selected job all empty", 0x403F7, Bytes(33, 0), true},
      {"counters 19", 0x40404, Bytes(19, 0), false},
      {"counters 20", 0x40404, Bytes(20, 0), true},
      {"default store named", 0x4041A, Str("Store"), true},
      {"default store short", 0x4041A, Concat({BE32(5), Bytes{'S'}}), false},
      {"default store huge length", 0x4041A, Concat({BE32(0xFFFFFFFFu), Bytes{'S'}}), false},
      {"fault list 2 at 34", 0x40FA0, Concat({Bytes{2}, Bytes(33, 0)}), false},
      {"fault list 2 at 35", 0x40FA0, Concat({Bytes{2}, Bytes(34, 0)}), true},
      {"fault list 0", 0x40FA0, Bytes{0}, true},
      {"state 3", 0x40FAA, Bytes(3, 0), false},
      {"state 4", 0x40FAA, Bytes(4, 0), true},
      {"0x42741 at 2", 0x42741, Bytes(2, 0), true},
      {"hours at 1", 0x42774, Bytes(1, 0), false},
      {"0x461DA counted", 0x461DA, Bytes{0, 2, 9, 9}, true},
      {"0x461DA short", 0x461DA, Bytes{0, 2, 9}, false},
      {"identity model code", 0x40C01, Bytes{3}, true},
      {"identity: the first byte of a string", 0x40C01, Bytes{0}, false},
      {"identity: string short", 0x40C01, Concat({BE32(8), Bytes{'T', 'R', 'V'}}), false},
      {"identity: string whole", 0x40C01, Str("TRV-9000"), true},
      {"identity: string and more", 0x40C01, Concat({Str("TRV"), Bytes{1}}), true},
      {"other empty", 0x703FF, Bytes{}, false},
      {"other one byte", 0x703FF, Bytes{0}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsResponseComplete(c.payload.data(), DWORD(c.payload.size()), c.id), c.complete) << c.name;
  }
}

// A zero length is still a whole reply, so the reader must not wait for more; the oddity is only
// logged, in exactly one line.
TEST(Intercomm5, EmptyDefaultStoreNameIsCompleteAndLogged) {
  DebugLog log;
  const Bytes zero{0, 0, 0, 0};
  EXPECT_TRUE(IsResponseComplete(zero.data(), 4, 0x4041A));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0],
            "ProtocolInterface_TRV::IsDefaultLabelStoreQueryComplete   Umm... The default label store name length is "
            "zero.  Something is not right.\n");
}

TEST(Intercomm5, GeneralResponseTexts) {
  const char* const expected[] = {"WRITE_SUCCESS",        "PROPERTYNOT_SUPPORTED", "READ_ONLY",
                                  "WRITE_ERROR",          "WRITE_NOT_ALLOWED",     "FUNCTION_SUCCESS",
                                  "FUNCTION_NOT_SUPPORTED", "FUNCTION_ERROR",      "ILLEGAL_MESSAGE_TYPE",
                                  "READ_ERROR",           "READ_SUCCESS",          "SERVER_TIMEOUT",
                                  "FEATURE_KEY_REQUIRED", "UNKNOWN_ERROR"};
  // The code is the index into the table, so the order of the texts matters. Codes 14 and 255, the
  // two ends of the unassigned range, get the fallback text.
  for (BYTE code = 0; code < 14; ++code) EXPECT_STREQ(intercomm5::GeneralResponseText(code), expected[code]);
  EXPECT_STREQ(intercomm5::GeneralResponseText(14), "Reply Type Not Recognized");
  EXPECT_STREQ(intercomm5::GeneralResponseText(255), "Reply Type Not Recognized");

  DebugLog log;
  const Bytes payload{7};
  HandleGeneralResponse(payload.data(), 1);
  HandleGeneralResponse(payload.data(), 0);  // nothing to report
  // The prefix, the text and the line end are three separate debug outputs. Comparing the whole
  // log after both calls also proves that the empty payload added nothing.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"ProtocolInterface_TRV::HandleGeneralResponse  Reply Type =  ",
                                                 "FUNCTION_ERROR", "\n"}));
}

}  // namespace
