// TRV image fields: image file units before the label, one file name per image, the
// bit-pattern elements and their static contents.
#include "TrvFieldsKit.h"
#include "field_image.h"
#include "korvane/print_base/GraphicUtility.h"
#include "korvane/testkit/Golden.h"

using korvane::testkit::MatchesGolden;

using namespace trvfields;

namespace {

// A w x h checkerboard source at (x, y).
Draw DrawImage(LONG x, LONG y, LONG w, LONG h) {
  return [=](prtdev& d) {
    SBITMAP b;
    b.sourceWidth = w;
    b.sourceHeight = h;
    b.sourceStride = (w + 7) / 8;
    b.sourceBits.assign(static_cast<std::size_t>(b.sourceStride * h), 0);
    for (LONG r = 0; r < h; ++r)
      for (LONG c = 0; c < w; ++c)
        if ((r + c) % 2 == 0) b.sourceBits[static_cast<std::size_t>(r * b.sourceStride + c / 8)] |= 0x80 >> (c % 8);
    b.x = x;
    b.y = y;
    d.Draw(b);
  };
}

// The BMP file the converter makes of the same checkerboard.
std::string Checkerboard(LONG w, LONG h) {
  const LONG stride = (w + 7) / 8;
  std::vector<std::vector<BYTE>> rows(static_cast<std::size_t>(h), std::vector<BYTE>(static_cast<std::size_t>(stride)));
  std::vector<BYTE*> table;
  for (LONG r = 0; r < h; ++r) {
    for (LONG c = 0; c < w; ++c)
      if ((r + c) % 2 == 0) rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c / 8)] |= 0x80 >> (c % 8);
    table.push_back(rows[static_cast<std::size_t>(r)].data());
  }
  OBuffer<BYTE> bmp;
  GraphicUtility::ConvertToBmpFormat_1BPP(table.data(), stride, h, bmp, false);
  return std::string(bmp.Vector().begin(), bmp.Vector().end());
}

}  // namespace

TEST(TrvImageField, FileNames) {
  EXPECT_EQ(TrvImageFileName(OString("L1"), 0), OString("L1_gfx.bmp"));
  EXPECT_EQ(TrvImageFileName(OString("L1"), 1), OString("L1_gfx_2.bmp"));
  EXPECT_EQ(TrvImageFileName(OString("L1"), 2), OString("L1_gfx_3.bmp"));
}

// Two images and a text: each image file unit comes before the label, under a name of its own
// that its bit-pattern element refers to; images take their content ids in phase 3, before the
// text, each keeping the second of two ids.
TEST(TrvImageField, TwoImagesAndATextGolden) {
  Printer p;
  const auto units = p.Run(Job("L1.job", {DrawText(Text(200, 2, 0, "TEXT")), DrawImage(10, 4, 12, 8),
                                          DrawImage(40, 20, 9, 3)}));
  ASSERT_EQ(Kinds(units), (std::vector<std::string>{"image L1_gfx.bmp", "image L1_gfx_2.bmp", "label L1.lbl", "select L1.lbl"}));
  EXPECT_EQ(Content(units[0]), Checkerboard(12, 8));
  EXPECT_EQ(Content(units[1]), Checkerboard(9, 3));
  const std::string header(units[0].begin() + 4, units[0].begin() + 4 + HeaderLength(units[0]));
  EXPECT_NE(header.find("<storage_location>\\[DefaultStore]\\Labels\\IMAGE</storage_location>"), std::string::npos);
  EXPECT_TRUE(MatchesGolden(FieldParts(LabelXml(units)), "image_two_images_and_text.xml"));
}

// An image moves with the vertical offset; a drawing without pixels makes no field at all.
TEST(TrvImageField, OffsetAndEmptyDrawings) {
  Printer p;
  // Y 10 to 34 sticks out by 3 at the bottom: offset -3.
  const auto units = p.Run(Job("Off.job", {DrawImage(0, 10, 8, 25), DrawImage(0, 0, 0, 0)}));
  ASSERT_EQ(Kinds(units), (std::vector<std::string>{"image Off_gfx.bmp", "label Off.lbl", "select Off.lbl"}));
  const std::string parts = FieldParts(LabelXml(units), true);
  EXPECT_NE(parts.find("<name>Image 1</name><z-order>1</z-order><xPosition>0</xPosition><yPosition>7</yPosition>"),
            std::string::npos);
  EXPECT_EQ(parts.find("<bitPatternElement>", parts.find("<bitPatternElement>") + 1), std::string::npos);

  // An image far above the label (no offset can help) is written at 0, not as a wrapped number.
  Printer q;
  const std::string above = FieldParts(LabelXml(q.Run(Job("Up.job", {DrawImage(-3, -40, 8, 8), DrawImage(0, 30, 8, 2)}))), true);
  EXPECT_NE(above.find("<name>Image 1</name><z-order>1</z-order><xPosition>0</xPosition><yPosition>0</yPosition>"),
            std::string::npos);
  EXPECT_NE(above.find("<xPosition>0</xPosition><yPosition>30</yPosition>"), std::string::npos);
}
