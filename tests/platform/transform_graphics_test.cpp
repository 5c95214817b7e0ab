#include <gtest/gtest.h>

#include "korvane/print_base/FontManager.h"
#include "korvane/print_base/TransformGraphics.h"

namespace {

// A 3 x 2 source: top row X.X, bottom row .X.
void FillSource(SBITMAP& b) {
  b.sourceWidth = 3;
  b.sourceHeight = 2;
  b.sourceStride = 1;
  b.sourceBits = {0xA0, 0x40};
}

}  // namespace

TEST(TransformGraphics, ConvertsToOneBitRowsAtTheDestinationSizeAndHandsThemOver) {
  SBITMAP b;
  FillSource(b);
  b.x = 12;
  b.y = -4;
  b.destWidth = 6;   // each source pixel twice as wide and twice as high
  b.destHeight = 4;
  TransformGraphics t(nullptr, b, 0);
  ASSERT_TRUE(t.HasGraphic());
  EXPECT_EQ(t.GetGraphicWidth(), 6);
  EXPECT_EQ(t.GetGraphicHeight(), 4);
  EXPECT_EQ(t.GetGraphicByteWidth(), 1);
  EXPECT_EQ(t.GetX(0), 12);
  EXPECT_EQ(t.GetY(0), -4);
  ASSERT_NE(b.bits, nullptr);
  const BYTE expected[] = {0xCC, 0xCC, 0x30, 0x30};  // XX..XX, then ..XX..
  for (int r = 0; r < 4; ++r) EXPECT_EQ(b.bits[r][0], expected[r]) << "row " << r;

  // The taker frees the rows; the record then holds none.
  BYTE** rows = b.bits;
  b.bits = nullptr;
  FreeBitmapRows(rows, 4);
}

TEST(TransformGraphics, NoPixelsGiveNoGraphic) {
  SBITMAP empty;
  EXPECT_FALSE(TransformGraphics(nullptr, empty, 0).HasGraphic());
  EXPECT_EQ(empty.bits, nullptr);

  SBITMAP shortRows;  // rows narrower than the width say
  FillSource(shortRows);
  shortRows.sourceWidth = 9;
  EXPECT_FALSE(TransformGraphics(nullptr, shortRows, 0).HasGraphic());

  SBITMAP kept;  // rows nobody takes are freed with the record
  FillSource(kept);
  EXPECT_TRUE(TransformGraphics(nullptr, kept, 0).HasGraphic());
  EXPECT_EQ(kept.bits[0][0], 0xA0);
}

TEST(FontManager, BestRasterFontIsTheTallestThatFits) {
  FontManager fonts;
  EXPECT_EQ(fonts.FindBestMatchingRasterFontByHeight(16), nullptr);
  fonts.Add(FontMetrics("A", "1,7,100"));
  fonts.Add(FontMetrics("B", "2,16,100"));
  fonts.Add(FontMetrics("C", "3,24,100"));
  fonts.Add(FontMetrics("D", "4"));  // no height: 0 dots
  ASSERT_NE(fonts.FindBestMatchingRasterFontByHeight(20), nullptr);
  EXPECT_EQ(fonts.FindBestMatchingRasterFontByHeight(20)->GetFontSelect(), OString("2,16,100"));
  EXPECT_EQ(fonts.FindBestMatchingRasterFontByHeight(24)->GetFaceName(), OString("C"));
  EXPECT_EQ(fonts.FindBestMatchingRasterFontByHeight(3)->GetFaceName(), OString("D"));
  EXPECT_EQ(fonts.FindBestMatchingRasterFontByHeight(-1), nullptr);
}
