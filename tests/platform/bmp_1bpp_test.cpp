#include <gtest/gtest.h>

#include <vector>

#include "korvane/print_base/GraphicUtility.h"

TEST(ConvertToBmpFormat_1BPP, WritesTheWholeFileRowsBottomUpAndPadded) {
  BYTE top[] = {0x80};
  BYTE bottom[] = {0x01};
  BYTE* rows[] = {top, bottom};
  OBuffer<BYTE> out;
  ASSERT_EQ(GraphicUtility::ConvertToBmpFormat_1BPP(rows, 1, 2, out, false), 70u);
  const std::vector<BYTE> expected = {
      'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,   // file header
      40, 0, 0, 0, 32, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0,  // size, width 4 bytes x 8, height 2, planes, bpp
      0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // no compression, image size, resolutions
      2, 0, 0, 0, 0, 0, 0, 0,                            // colours used, important
      0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,                // white, black
      0x01, 0, 0, 0,                                     // the bottom row first
      0x80, 0, 0, 0,
  };
  EXPECT_EQ(out.Vector(), expected);

  ASSERT_EQ(GraphicUtility::ConvertToBmpFormat_1BPP(rows, 1, 2, out, true), 70u);
  EXPECT_EQ(out[62], 0xFE);
  EXPECT_EQ(out[63], 0x00);  // padding stays white
}

TEST(ConvertToBmpFormat_1BPP, NoRowsOrNoRowBytesGiveNothing) {
  BYTE row[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  BYTE* rows[] = {row, nullptr};
  OBuffer<BYTE> out;
  EXPECT_EQ(GraphicUtility::ConvertToBmpFormat_1BPP(rows, 0, 2, out, false), 0u);
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_EQ(GraphicUtility::ConvertToBmpFormat_1BPP(rows, 5, 0, out, false), 0u);
  EXPECT_EQ(GraphicUtility::ConvertToBmpFormat_1BPP(nullptr, 5, 2, out, false), 0u);

  // Five row bytes pad to eight; a null row is white.
  ASSERT_EQ(GraphicUtility::ConvertToBmpFormat_1BPP(rows, 5, 2, out, false), 62u + 16u);
  EXPECT_EQ(out[18], 64);
  EXPECT_EQ(out[62], 0x00);
  EXPECT_EQ(out[70], 0xFF);
  EXPECT_EQ(out[75], 0x00);
}
