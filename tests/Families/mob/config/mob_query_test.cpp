// Reading MOB replies into a property set: the download dialogue's numbers and the information
// values, each only when all its bytes are in the reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MobQuery.h"
#include "korvane/testkit/DebugCapture.h"

namespace {

using Bytes = std::vector<BYTE>;

// Feeds hand-built replies straight to MobQuery::InterpretResponse, with no printer or port, and
// checks which property each one leaves in the set. Reply builds a four-byte header of type,
// number 1 and the command with its high byte first, then appends the payload. If no type is
// given, it is the identifier's third byte plus one, so 0x4007C gives 5, 1, 0, 0x7C. Identifier
// and reply are passed separately, so a row can pair a request with a reply of another type.
Bytes Reply(DWORD id, Bytes payload, BYTE type = 0) {
  Bytes r(4 + payload.size());
  r[0] = type ? type : static_cast<BYTE>(((id >> 16) & 0xFF) + 1);
  r[1] = 1;
  r[2] = static_cast<BYTE>((id >> 8) & 0xFF);
  r[3] = static_cast<BYTE>(id & 0xFF);
  std::copy(payload.begin(), payload.end(), r.begin() + 4);
  return r;
}

TEST(MobQueryInterpret, EachValueFromWholeRepliesOnly) {
  // Numbers are read high byte first: 1, 2 is 1 * 256 + 2 = 258. A row with set false needs the
  // key to be absent, not zero; nozzle code 4 is the contrast, a whole reply that stores 0. The
  // short serial claims three units, six bytes, but carries five.
  struct Case {
    const char* name;
    DWORD id;
    Bytes reply;
    const char* key;
    bool set;
    long value;  // integer keys
    const char* text;  // "Serial_Number"
  } cases[] = {
      {"download number", 0x7003B, Reply(0x7003B, {0, 9}), "Message_ID", true, 9, nullptr},
      {"name lookup", 0x70147, Reply(0x70147, {0x01, 0x02}), "Message_ID", true, 258, nullptr},
      {"next free", 0x107003C, Reply(0x7003C, {0, 12}), "Next_Free_Message", true, 12, nullptr},
      {"next free, one byte", 0x107003C, Reply(0x7003C, {0}), "Next_Free_Message", false, 0, nullptr},
      {"next free as a general response", 0x107003C, Reply(0x7003C, {0, 12}, 9), "Next_Free_Message", false, 0, nullptr},
      {"hours", 0x4016E, Reply(0x4016E, {0x05, 0xDC}), "Hours_Remaining", true, 1500, nullptr},
      {"hours, type 9", 0x4016E, Reply(0x4016E, {0x05, 0xDC}, 9), "Hours_Remaining", false, 0, nullptr},
      {"ink", 0x400C7, Reply(0x400C7, {0, 70}), "Ink_Level", true, 70, nullptr},
      {"make-up", 0x400C8, Reply(0x400C8, {0, 60}), "Makeup_Level", true, 60, nullptr},
      {"active store", 0x40068, Reply(0x40068, {3}), "Active_Message_Store", true, 3, nullptr},
      {"header only", 0x40068, Reply(0x40068, {}), "Active_Message_Store", false, 0, nullptr},
      {"nozzle 60", 0x400E8, Reply(0x400E8, {0, 2}), "Nozzle_Size", true, 60, nullptr},
      {"nozzle code 4", 0x400E8, Reply(0x400E8, {0, 4}), "Nozzle_Size", true, 0, nullptr},
      {"nozzle, one byte", 0x400E8, Reply(0x400E8, {2}), "Nozzle_Size", false, 0, nullptr},
      {"serial ABC", 0x4007C, Reply(0x4007C, {3, 0, 'A', 0, 'B', 0, 'C'}), "Serial_Number", true, 0, "ABC"},
      {"serial empty", 0x4007C, Reply(0x4007C, {0}), "Serial_Number", true, 0, ""},
      {"serial short of its count", 0x4007C, Reply(0x4007C, {3, 0, 'A', 0, 'B', 0}), "Serial_Number", false, 0, nullptr},
  };
  for (const Case& c : cases) {
    // A fresh set for each row, so a key found here can come only from this reply.
    OPropertySet set;
    MobQuery::InterpretResponse(set, c.id, c.reply.data(), c.reply.size());
    EXPECT_EQ(set.Has(c.key), c.set) << c.name;
    if (!c.set) continue;
    // A null text marks an integer row; the empty serial has a non-null text and is compared as a
    // string.
    if (c.text) EXPECT_EQ(set.GetString(c.key).ToUtf8(), c.text) << c.name;
    else EXPECT_EQ(set.GetInt(c.key, -1), c.value) << c.name;
  }
  // A later reply replaces an earlier value; a delete sets nothing; unknown identifiers are
  // logged, padded as the text has it.
  korvane::testkit::DebugCapture debug;
  OPropertySet set;
  // The first two identifiers both write Message_ID, so 1 gives way to 2, while the 7 in the
  // delete's reply must not appear.
  Bytes a = Reply(0x7003B, {0, 1}), b = Reply(0x70147, {0, 2}), del = Reply(0x7003F, {0, 7});
  MobQuery::InterpretResponse(set, 0x7003B, a.data(), a.size());
  MobQuery::InterpretResponse(set, 0x70147, b.data(), b.size());
  MobQuery::InterpretResponse(set, 0x7003F, del.data(), del.size());
  EXPECT_EQ(set.GetInt("Message_ID", 0), 2);
  EXPECT_EQ(set.GetCount(), 1);
  Bytes select = Reply(0x70014, {0});
  MobQuery::InterpretResponse(set, 0x70014, select.data(), select.size());
  // One line in all also shows that the delete was passed over without a log entry, unlike the
  // select.
  ASSERT_EQ(debug.lines.size(), 1u);
  // The identifier is printed in hex and padded with blanks to eight places: three blanks, then
  // the five digits.
  EXPECT_EQ(debug.lines[0], "MobQuery::InterpretResponse  Not Implemented:  CommandID = 0x   70014\n");
}

}  // namespace
