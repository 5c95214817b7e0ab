// THP items: text, 1D and 2D barcodes, boxes, lines and pictures as the page end writes them,
// with the rules that shape their fields.
#include <gtest/gtest.h>

#include "ThpDeviceKit.h"
#include "ThpFields.h"
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/testkit/Golden.h"

namespace {

using namespace thpdevice;
using korvane::testkit::MatchesGolden;

// Draws items on a THP device and checks the fields written for them, by two roads. ItemsOf runs a
// one-page job and returns its second unit in readable form, for golden files or text searches;
// other tests build a field_text or field_barcode straight on the device and read its members. The
// builders give fixed positions, sizes and data, so a test changes just the member it is about.
// Most devices run at 254 dpi, where a dot equals a tenth of a millimetre and expected numbers can
// be read off the input.
TextData Text(const char* data, LONG x = 100, LONG y = 50, WORD rotation = 0) {
  TextData t;
  t.x = x;
  t.y = y;
  t.width = 300;
  t.height = 40;
  t.rotation = rotation;
  t.fontSize = 10 * 256;
  t.charWidth = 20;
  t.fontSelect = "Arial";
  t.fieldData = FieldDataDescription::PlainText(data);
  return t;
}

BarcodeData1D Barcode1D(WORD symbology, LONG narrow = 2, LONG wide = 4) {
  BarcodeData1D b;
  b.barcode.symbology = symbology;
  b.barcode.sizeWord = 3;
  b.barcode.x = 200;
  b.barcode.y = 100;
  b.width = 400;
  b.height = 80;
  b.narrowBar = narrow;
  b.wideBar = wide;
  b.fieldData = FieldDataDescription::PlainText("12345670");
  return b;
}

// word1 and word3 land in parameters 0 and 2; parameter 1 keeps its default.
BarcodeData2D Barcode2D(WORD symbology, WORD word1 = 3, WORD word3 = u'M') {
  BarcodeData2D b;
  b.barcode.symbology = symbology;
  b.barcode.sizeWord = 4;
  b.barcode.x = 300;
  b.barcode.y = 20;
  b.barcode.parameters[0] = word1;
  b.barcode.parameters[2] = word3;
  b.width = 120;
  b.height = 120;
  b.moduleSize = 3;
  b.fieldData = FieldDataDescription::PlainText("https://example.com");
  return b;
}

// The record is captured by value because the call runs later, inside Run, when the caller's
// temporary is gone. Its type picks the Draw overload.
template <typename Record>
std::function<void(prtdev&)> Draw(Record r) {
  return [r](prtdev& d) { d.Draw(r); };
}

// The device comes in by reference so that a test can still read its warnings and configuration
// after the job.
std::string ItemsOf(ModuleDevice& m, std::vector<std::function<void(prtdev&)>> draws) {
  return Items(m.Run(OnePage(std::move(draws))));
}

TEST(ThpTextItem, FourRotationCodes) {
  ModuleDevice m;  // 254 dpi: tenths are dots
  EXPECT_TRUE(MatchesGolden(ItemsOf(m, {Draw(Text("R0", 100, 50, 0)), Draw(Text("R900", 400, 500, 900)),
                                        Draw(Text("R1800", 400, 500, 1800)), Draw(Text("R2700", 400, 500, 2700))}),
                            "text_rotations.txt"));
}

TEST(ThpTextItem, RotationQuadrantsAndBoundaries) {
  // Angles are tenths of a degree, rounded to the nearest quarter turn, with the half-way values
  // 450, 1350, 2250 and 3150 going up. The codes for the quarters are 0, 3, 1, 2 in that order.
  // 65535 wraps first: 65535 - 18 x 3600 = 735, which is nearest to 900 and gives 3.
  const struct { WORD rotation; std::uint32_t code; } rows[] = {
      {0, 0}, {449, 0}, {450, 3}, {900, 3}, {1349, 3}, {1350, 1}, {2249, 1}, {2250, 2}, {3149, 2}, {3150, 0},
      {3599, 0}, {65535, 3}};
  ModuleDevice m;
  for (const auto& row : rows) {
    field_text f(Text("x", 0, 0, row.rotation), m.dev->m_pFieldCollection, m.device());
    EXPECT_EQ(f.RotationCode, row.code) << row.rotation;
  }
}

TEST(ThpTextItem, FontSizeInWholePoints) {
  // Sizes are in 1/256 point, and the results fit (size + 128) / 256 cut toward zero: 2688 gives
  // 2816 / 256 = 11, while -129 gives -1 / 256 = 0, where rounding down would give -1. The largest
  // LONG needs a wider type, as adding 128 would overflow 32 bits.
  const struct { LONG size; std::int64_t points; } rows[] = {
      {2560, 10}, {2688, 11}, {2687, 10}, {0, 0}, {127, 0}, {128, 1}, {-128, 0}, {-129, 0}, {-384, -1},
      {2147483647, 8388608}};
  ModuleDevice m;
  for (const auto& row : rows) {
    TextData t = Text("x");
    t.fontSize = row.size;
    field_text f(t, m.dev->m_pFieldCollection, m.device());
    EXPECT_EQ(f.FontPoints(), row.points) << row.size;
  }
}

TEST(ThpTextItem, StyleBytesAndFont) {
  // Behind the size come bold, underline, a fixed 0, strikeout and a 1. Strikeout 7 is written as
  // 1, so the byte counts as a yes or no.
  const struct { BYTE bold, underline, strikeout; const char* fields; } rows[] = {
      {1, 0, 0, ",10,1,0,0,0,1,"}, {0, 1, 0, ",10,0,1,0,0,1,"}, {0, 0, 7, ",10,0,0,0,1,1,"}, {1, 1, 1, ",10,1,1,0,1,1,"}};
  for (const auto& row : rows) {
    ModuleDevice m;
    TextData t = Text("S");
    t.bold = row.bold;
    t.underline = row.underline;
    t.strikeout = row.strikeout;
    EXPECT_NE(ItemsOf(m, {Draw(t)}).find(std::string("<STX>Arial<ETX>") + row.fields + "<STX>S<ETX>"), std::string::npos);
  }
  // Without a font-select text the downloaded font's file is named.
  ModuleDevice m;
  TextData t = Text("F");
  t.fontSelect = OString();
  t.fileId = "THP12.TTF";
  EXPECT_NE(ItemsOf(m, {Draw(t)}).find("<STX>THP12.TTF<ETX>,10,"), std::string::npos);
}

// A text goes out in Windows-1252 between STX and ETX, whatever its length; framing bytes are left
// out and characters 1252 cannot carry become "?", each with one warning naming the item.
TEST(ThpTextItem, TextsGoOutInWindows1252WithOneWarningWhenTheyChange) {
  const std::string longAscii(700, 'L');
  const struct {
    std::u16string text;
    std::string written;
    bool warned;
  } rows[] = {
      {u"Gr\u00fc\u00dfe 20\u00b0 \u20ac", "Gr<FC><DF>e 20<B0> <80>", false},
      {u"A\u0002B\u0017C", "ABC", true},
      {u"\u65e5\u672c", "??", true},
      {std::u16string(longAscii.begin(), longAscii.end()), longAscii, false},
      {std::u16string(600, u'\u00fc'), [] {
         std::string s;
         for (int i = 0; i < 600; ++i) s += "<FC>";
         return s;
       }(), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.written.substr(0, 24));
    ModuleDevice m;
    TextData t = Text("");
    t.fieldData = FieldDataDescription::PlainText(OString(row.text.c_str()));
    EXPECT_NE(ItemsOf(m, {Draw(t)}).find("<STX>" + row.written + "<ETX>,1,0,1,"), std::string::npos);
    // One warning covers the whole text, even where two characters were dropped or replaced.
    EXPECT_EQ(m.Warnings().size(), row.warned ? 1u : 0u);
  }
}

TEST(ThpTextItem, PositionsInTenthsAt300Dpi) {
  ModuleDevice m(300);
  field_text f(Text("x", 600, 1500), m.dev->m_pFieldCollection, m.device());
  EXPECT_EQ(f.ItemX, 508);
  EXPECT_EQ(f.ItemY, 1270);
  // 300 x 254 / 300 = 254 exactly, but the height of 40 dots is 33.87 tenths and is rounded to 34.
  EXPECT_EQ(f.ItemWidth, 254);
  EXPECT_EQ(f.ItemHeight, 34);
}

// A clock prints other characters than its data holds: the width becomes (printed + 1)
// characters, and the anchor follows for q 1 and 2.
TEST(ThpTextItem, WidthCorrectionForEachQuadrant) {
  // Ten printed characters of width 20 give (10 + 1) x 20 = 220 in place of the 300 passed in. At
  // 900 the width is taken off y, at 1800 off x, so an anchor left at the old width would be 80
  // off. The 40 taken off at 1800 and 2700 is the height, which stays.
  const struct { WORD rotation; std::int64_t x, y, width; } rows[] = {
      {0, 100, 50, 220}, {900, 100, 50 - 220, 220}, {1800, 100 - 220, 50 - 40, 220}, {2700, 100 - 40, 50, 220}};
  for (const auto& row : rows) {
    ModuleDevice m;
    TextData t = Text("", 100, 50, row.rotation);
    t.fieldData.parts = {FieldPartDescription::Text("Made "), FieldPartDescription::Clock("%d/%m")};
    field_text f(t, m.dev->m_pFieldCollection, m.device());
    // No job runs here, so the test steps the field through its phases itself before reading the
    // corrected members.
    f.Phase(-2);
    f.Phase(3);
    EXPECT_EQ(f.data.PrintedLength, 10);  // "Made " and "dd/MM"
    EXPECT_EQ(f.ItemWidth, row.width) << row.rotation;
    EXPECT_EQ(f.ItemX, row.x) << row.rotation;
    EXPECT_EQ(f.ItemY, row.y) << row.rotation;
  }
}

TEST(ThpBarcodeItem, EveryOneDimensionalRow) {
  ModuleDevice m;
  std::vector<std::function<void(prtdev&)>> draws;
  for (WORD s : {0, 1, 3, 4, 5, 7, 8, 9, 10}) draws.push_back(Draw(Barcode1D(s)));
  // Symbology 1 again with both flags and a rotation, to be compared with the plain one in the
  // same golden file.
  BarcodeData1D flags = Barcode1D(1);
  flags.barcode.endFlag = 1;
  flags.barcode.dataFlag = 1;
  flags.barcode.rotation = 1;
  draws.push_back(Draw(flags));
  EXPECT_TRUE(MatchesGolden(ItemsOf(m, std::move(draws)), "barcodes_1d.txt"));
}

TEST(ThpBarcodeItem, EveryTwoDimensionalRow) {
  ModuleDevice m;
  std::vector<std::function<void(prtdev&)>> draws;
  for (WORD s : {16, 18, 37, 31}) draws.push_back(Draw(Barcode2D(s)));
  BarcodeData2D turned = Barcode2D(18, 0, u'Q');
  turned.barcode.rotation = 2;
  turned.barcode.dataFlag = 1;
  draws.push_back(Draw(turned));
  EXPECT_TRUE(MatchesGolden(ItemsOf(m, std::move(draws)), "barcodes_2d.txt"));
}

TEST(ThpBarcodeItem, InterleavedRatioCodes) {
  // The quotient alone does not decide: 23/10 gives 5 but the larger 7/3 gives 0, and 8/3 gives 10
  // but the larger 27/10 gives 5. Replacing the rule with two thresholds on wide / narrow would
  // therefore break rows of this table.
  const struct { std::int64_t narrow, wide; std::int32_t code; } rows[] = {
      {2, 5, 5}, {3, 7, 0}, {3, 9, 10}, {2, 6, 10}, {2, 4, 0}, {2, 23 * 2 / 10 + 0, 0},
      {10, 23, 5}, {10, 27, 5}, {10, 28, 10}, {3, 8, 10}, {1, 2, 0},
      {0, 5, 0},  // no narrow bar: no ratio, no division
  };
  for (const auto& row : rows)
    EXPECT_EQ(ThpInterleavedRatioCode(row.narrow, row.wide), row.code) << row.narrow << "/" << row.wide;
}

TEST(ThpBarcodeItem, QrLettersAndWordOne) {
  // Parameter1 is word one less 1, so 0 becomes -1. The letters L, M, Q, H give 0 to 3, and an
  // unknown letter counts as L.
  const struct { WORD word1, word3; std::int32_t p1, p4; } rows[] = {
      {3, u'H', 2, 3}, {3, u'M', 2, 1}, {3, u'Q', 2, 2}, {3, u'L', 2, 0}, {3, u'x', 2, 0}, {0, 0, -1, 0}};
  ModuleDevice m;
  for (const auto& row : rows) {
    field_barcode f(Barcode2D(18, row.word1, row.word3), m.dev->m_pFieldCollection, m.device());
    EXPECT_EQ(f.Parameter1, row.p1);
    EXPECT_EQ(f.Parameter4, row.p4) << static_cast<char>(row.word3);
  }
  field_barcode big(Barcode2D(31, 9), m.dev->m_pFieldCollection, m.device());
  EXPECT_EQ(big.Parameter2, 1);
}

// A symbology the printer has no code for writes no item, counts none, takes no variable, and
// says so in the event log.
TEST(ThpBarcodeItem, UnknownSymbologyIsLeftOutWithAWarning) {
  ModuleDevice m;
  BarcodeData1D serial = Barcode1D(2);
  // A counter would normally need a variable, so this shows that a skipped item does not leave one
  // behind.
  serial.fieldData.parts = {FieldPartDescription::Counter("1")};
  const std::string items = ItemsOf(m, {Draw(serial), Draw(Barcode2D(99)), Draw(Text("after"))});
  EXPECT_EQ(items.find("BarcodeItem"), std::string::npos);
  // The item count is the fourth number, after the three job counts.
  EXPECT_EQ(items.substr(0, 8), "1,1,1,1,");  // one item: the text
  EXPECT_NE(items.find(",1,0,1,0,0,0,0,<STX>SettingsById"), std::string::npos);  // no variable
  const std::vector<OString> warnings = m.Warnings();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].ToUtf8().find("symbology 2"), std::string::npos);
  EXPECT_NE(warnings[1].ToUtf8().find("symbology 99"), std::string::npos);
}

TEST(ThpShapeItems, BoxAndBothLines) {
  ModuleDevice m;
  UTBoxData box;
  box.x = -5;
  box.y = 7;
  box.width = 100;
  box.height = 50;
  box.lineWidth = 2;
  UTLineData vertical;
  vertical.x = 10;
  vertical.y = 20;
  vertical.length = 400;
  vertical.thickness = 3;
  vertical.vertical = 1;
  // Copied from the vertical line, so the two items differ by direction alone.
  UTLineData horizontal = vertical;
  horizontal.vertical = 0;
  EXPECT_TRUE(MatchesGolden(ItemsOf(m, {[box](prtdev& d) { d.DrawBox(box); },
                                        [vertical](prtdev& d) { d.DrawLine(vertical); },
                                        [horizontal](prtdev& d) { d.DrawLine(horizontal); }}),
                            "box_and_lines.txt"));
}

TEST(ThpPictureItem, PcxInline) {
  ModuleDevice m;
  const std::string items = ItemsOf(m, {[](prtdev& d) {
    SBITMAP bitmap;  // 17 x 2 pixels: 3 bytes a row, a black first column and a black last row
    bitmap.sourceWidth = 17;
    bitmap.sourceHeight = 2;
    bitmap.sourceStride = 3;
    // 17 pixels at one bit each fill two bytes and one bit of a third; the last row's 0x80 is that
    // seventeenth pixel.
    bitmap.sourceBits = {0x80, 0x00, 0x00, 0xFF, 0xFF, 0x80};
    bitmap.x = 30;
    bitmap.y = 40;
    d.Draw(bitmap);
  }});
  EXPECT_TRUE(MatchesGolden(items, "picture.txt"));
}

TEST(ThpPictureItem, WithoutBitmapNothingIsDrawn) {
  ModuleDevice m;
  m.config().PictureFormat = 7;
  const std::string items = ItemsOf(m, {[](prtdev& d) {
    SBITMAP empty;
    d.Draw(empty);
  }});
  EXPECT_EQ(items.substr(0, 8), "1,1,1,0,");
  // The format is set back from 7 to 1 although no picture item was written.
  EXPECT_EQ(m.config().PictureFormat, 1u);
}

}  // namespace
