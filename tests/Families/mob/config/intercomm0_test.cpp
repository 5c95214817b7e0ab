// Intercomm0 packets: number 1 in every packet, identifiers, the short-packet texts and the
// completeness rule of each reply, the mended layout rows included.
#include <gtest/gtest.h>

#include <vector>

#include "Intercomm0.h"

namespace {

TEST(Intercomm0, PacketNumberIsAlwaysOneAndShortPacketsThrow) {
  Intercomm0 packets;
  for (int i = 0; i < 3; ++i) {
    BYTE p[4] = {4, 7, 0, 0x9A};
    EXPECT_EQ(packets.FillInPacketNumber(p, 4), 1);
    EXPECT_EQ(p[1], 1);
  }
  BYTE p[4] = {7, 1, 1, 0x4F};
  EXPECT_EQ(packets.GetCommandID(p, 4), 0x7014Fu);
  try {
    packets.FillInPacketNumber(p, 2);
    ADD_FAILURE() << "no exception";
  } catch (const PrinterException& e) {
    EXPECT_STREQ(e.what(), "Intercomm0::FillInPacketNumber  Invalid packet size");
  }
  try {
    packets.GetCommandID(p, 3);
    ADD_FAILURE() << "no exception";
  } catch (const PrinterException& e) {
    EXPECT_STREQ(e.what(), "Intercomm0::GetCommandID  Invalid packet size");
  }
}

TEST(Intercomm0, CompletenessPerIdentifier) {
  struct Case {
    DWORD id;
    std::vector<BYTE> payload;
    bool complete;
  } cases[] = {
      // Whole with the header alone.
      {0x7003F, {}, true},
      {0x70014, {}, true},
      {0x1070152, {}, true},
      // 16-bit answers.
      {0x400E8, {0}, false},
      {0x400E8, {0, 2}, true},
      {0x107003C, {0}, false},
      {0x107003C, {0, 3}, true},
      {0x7003C, {0}, false},
      {0x7003C, {0, 3}, true},
      {0x70147, {0, 3}, true},
      {0x7003B, {0}, false},
      {0x40068, {}, false},
      {0x40068, {1}, true},
      // Serial number: count byte and its units.
      {0x4007C, {2, 0, 'A', 0}, false},
      {0x4007C, {2, 0, 'A', 0, 'B'}, true},
      // The mended layout rows: printer state, fault list, message name, counters.
      {0x4009A, {0, 0, 7}, false},
      {0x4009A, {0, 0, 7, 0xD3}, true},
      {0x7014F, {1}, false},
      {0x7014F, {1, 0}, true},
      {0x7014F, std::vector<BYTE>(33, 0), true},  // count 0
      {0x40096, {0, 2, 0, 'A', 0}, false},
      {0x40096, {0, 2, 0, 'A', 0, 'B'}, true},
      {0x40096, {0, 0}, true},
      {0x4016D, std::vector<BYTE>(2062, 0), false},
      {0x4016D, std::vector<BYTE>(2063, 0), true},
      // Rules of identifiers the modules never read by.
      {0x1040096, {0, 0, 0, 2, 0}, false},
      {0x1040096, {0, 0, 0, 2, 0, 0}, true},
      {0x104016D, std::vector<BYTE>(2068, 0), false},
      {0x104016D, std::vector<BYTE>(2069, 0), true},
      // Every other identifier: one byte.
      {0x40062, {}, false},
      {0x40062, {1}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsResponseComplete(c.payload.data(), static_cast<DWORD>(c.payload.size()), c.id), c.complete)
        << std::hex << c.id << " with " << std::dec << c.payload.size() << " bytes";
  }
  // A fault list judged by 0x107014F with byte 0 = 2 is complete at 50 bytes, not at 49; the
  // mended rule for 0x7014F counts the records of byte 1.
  std::vector<BYTE> list(50, 0);
  list[0] = 2;
  EXPECT_FALSE(IsResponseComplete(list.data(), 49, 0x107014F));
  EXPECT_TRUE(IsResponseComplete(list.data(), 50, 0x107014F));
  list[0] = 1;
  list[1] = 2;
  EXPECT_FALSE(IsResponseComplete(list.data(), 33, 0x7014F));
  EXPECT_TRUE(IsResponseComplete(list.data(), 34, 0x7014F));
}

}  // namespace
