// Every drawing call of a MOB job as message bytes: texts with their printer fonts, clocks with
// their offsets and name lists, serial numbers, barcodes and 2D codes, and bitmap tiles.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

#include "MobClock.h"
#include "MobDeviceKit.h"
#include "field_barcode.h"
#include "field_image.h"
#include "korvane/print_base/DrawingRecords.h"

namespace {

using namespace mobdevice;
using korvane::testkit::MatchesGolden;

// What follows the raster file field of a message named "F" on the sample model.
constexpr std::size_t kItems = 3 + 4 + 27 + 11 + 5 + 4 + 13;

// Returns the message from the first item on. The document is always "F" because kItems counts 4
// bytes for the name, one unit and its terminator; a longer name would shift the cut. A message
// shorter than that gives an empty result.
Bytes Items(const std::vector<std::function<void(prtdev&)>>& draws, const PrinterInfo& info = SampleModel()) {
  // A device of its own for each call, so barcode numbers and anchors start afresh and expected
  // bytes do not depend on earlier calls.
  ModuleDevice m(info);
  const Bytes unit = OnlyUnit(m.Run(OnePage("F", draws)));
  return unit.size() >= kItems ? Bytes(unit.begin() + kItems, unit.end()) : Bytes();
}

// Units go low byte first, the opposite of the status replies, and no terminator is added; callers
// append the two zero bytes where a field needs them.
Bytes Wide(const std::u16string& s) {
  Bytes b;
  for (char16_t c : s) {
    b.push_back(static_cast<std::uint8_t>(c));
    b.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return b;
}

// A counted text field.
Bytes T(const std::u16string& s) {
  // The count includes the terminating zero unit and is low byte first: "Hi" gives 3, 0, and an
  // empty text still gives 1, 0.
  Bytes b{0x1B, 0, 't', static_cast<std::uint8_t>(s.size() + 1), static_cast<std::uint8_t>((s.size() + 1) >> 8)};
  const Bytes w = Wide(s);
  b.insert(b.end(), w.begin(), w.end());
  b.push_back(0);
  b.push_back(0);
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// An anchor is an 'F' header with its own number in the fifth byte and 255 in the last, followed
// by an empty text. Ordinary items carry 0 as their number.
const Bytes kAnchor1 = {0x1B, 0, 'F', 0, 1, 0, 0, 255, 0x1B, 0, 't', 1, 0, 0, 0};
// This one refers to anchor 1 and lies 126 to its right. Items further right use a nearer anchor,
// so that their offset stays small enough for one byte.
const Bytes kAnchor2 = {0x1B, 0, 'F', 1, 2, 126, 0, 255, 0x1B, 0, 't', 1, 0, 0, 0};

// Builds the text record and returns a call that draws it. The record is captured by value, since
// the call runs only after this function has returned.
std::function<void(prtdev&)> Text(LONG x, LONG y, const char* font, FieldDataDescription data, bool inverse = false) {
  TextData t;
  t.x = x;
  t.y = y;
  t.fontSelect = font;
  t.inverse = inverse ? 1 : 0;
  t.fieldData = std::move(data);
  // The parts are read from the record because data has been moved from. With several counters the
  // step of the last one stays.
  for (const FieldPartDescription& p : t.fieldData.parts)
    if (p.kind == FieldPartDescription::Kind::Counter) {
      t.serialized = 1;
      t.serialStep = p.step;
    }
  return [t](prtdev& d) { d.Draw(t); };
}

// x 130 is 126 + 4, so both anchors come before the item, which refers to number 2. The inverse
// flag shows as 2 in the '\\' field; the texts that are not inverse have 1 there.
TEST(MobText, ItemHeaderFontAndContent) {
  // A listed font at x 130, y 20: on anchor 2 at offset 4.
  EXPECT_EQ(Items({Text(130, 20, "16X10,16,0", FieldDataDescription::PlainText("Hi"), true)}),
            Cat({kAnchor1, kAnchor2, {0x1B, 0, 'F', 2, 0, 4, 20, 16}, {0x1B, 0, 'y', '1', '6', 'X', '1', '0', 0},
                 {0x1B, 0, '\\', 2}, T(u"Hi")}));
}

TEST(MobText, FontChoice) {
  const struct Case {
    const char* what;
    const char* stockGroup;  // the sample stock's FontGroup replaced by this
    const char* font;
    Bytes fontItem;  // header's last byte and the font file field
  } cases[] = {
      {"listed", "Std", "24X16B,24,1", {24, 0x1B, 0, 'y', '2', '4', 'X', '1', '6', 'B', 0}},
      {"not listed: the first of the largest", "Std", "99X9,9,0", {24, 0x1B, 0, 'y', '2', '4', 'X', '1', '6', 0}},
      {"two-part select is not usable", "Std", "24X24,24", {24, 0x1B, 0, 'y', '2', '4', 'X', '1', '6', 0}},
      {"unknown group: empty font, size 0", "Nope", "16X10,16,0", {0, 0x1B, 0, 'y', 0}},
      {"no group", "", "16X10,16,0", {0, 0x1B, 0, 'y', 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrinterInfo info = SampleModel();
    // The group is changed in a copy that then replaces the model's properties, so nothing is
    // written through the original pointer.
    auto ini = std::make_shared<IniFile>(*info.Properties);
    ini->Set("~Stock:Raster 25", "FontGroup", c.stockGroup);
    info.Properties = ini;
    const Bytes items = Items({Text(0, 3, c.font, FieldDataDescription::PlainText("x"))}, info);
    // The item's header follows the 15 bytes of the anchor, with y in its seventh byte and the
    // font size in its eighth. The size check must stop the test, as the iterators below would
    // otherwise run past the end.
    ASSERT_GE(items.size(), kAnchor1.size() + 7 + c.fontItem.size());
    EXPECT_EQ(items[kAnchor1.size() + 6], 3);  // y
    EXPECT_EQ(Bytes(items.begin() + kAnchor1.size() + 7, items.begin() + kAnchor1.size() + 7 + c.fontItem.size()),
              c.fontItem);
  }
}

// Text mixed with a clock is enclosed by '<' and '>', and each literal piece between codes is a
// text field of its own. The three codes have the same offset, so they share slot '0' and a single
// 'o' field follows.
TEST(MobText, StaticAndClockParts) {
  FieldDataDescription d;
  d.parts.push_back(FieldPartDescription::Text("EXP "));
  d.parts.push_back(FieldPartDescription::Clock("%d/%m/%y"));
  const Bytes items = Items({Text(0, 0, "07X5,7,0", d)});
  const Bytes expected = Cat({kAnchor1, {0x1B, 0, 'F', 1, 0, 0, 0, 7}, {0x1B, 0, 'y', '0', '7', 'X', '5', 0},
                              {0x1B, 0, '\\', 1}, {0x1B, 0, '<'}, T(u"EXP "), {0x1B, 0, 'w', 0, 'A', '0'}, T(u"/"),
                              {0x1B, 0, 'w', 0, 'F', '0'}, T(u"/"), {0x1B, 0, 'w', 0, 'D', '0'}, {0x1B, 0, '>'},
                              {0x1B, 0, 'o', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
  EXPECT_EQ(items, expected);
}

// The fields a clock format appends, on a fresh document.
Bytes ClockFields(SwimDocument& doc, const char* format, LONG days = 0) {
  ClockData clock;
  clock.Format = format;
  clock.Days = days;
  WriteClockFormat(doc, clock);
  SwimBuffer out;
  // This covers every field the document holds, not just those of this format. A caller that
  // reuses a document has to strip the earlier bytes itself.
  for (const auto& f : doc.GetFields()) f->Append(out, false);
  return out;
}

// Each format runs on a new document, so slots is the number of offsets that one format takes.
// Eleven codes in one format still take one slot, as they share the same offset.
TEST(MobClock, FormatCodes) {
  const struct Case {
    const char* format;
    Bytes fields;
    int slots;
  } cases[] = {
      {"%1Y", {0x1B, 0, 'w', 0, 'C', '0'}, 1},
      {"%#d", {0x1B, 0, 'w', 0, 'A', '0'}, 1},
      {"%Y%y%m%H%I%p%M%S%U%w%j",
       Cat({{0x1B, 0, 'w', 0, 'E', '0'}, {0x1B, 0, 'w', 0, 'D', '0'}, {0x1B, 0, 'w', 0, 'F', '0'},
            {0x1B, 0, 'w', 0, 'H', '0'}, {0x1B, 0, 'w', 0, 'Q', '0'}, {0x1B, 0, 'w', 0, 'R', '0'},
            {0x1B, 0, 'w', 0, 'M', '0'}, {0x1B, 0, 'w', 0, 'N', '0'}, {0x1B, 0, 'w', 0, 'K', '0'},
            {0x1B, 0, 'w', 0, 'L', '0'}, {0x1B, 0, 'w', 0, 'P', '0'}}),
       1},
      // "%%" and "%Z" give nothing but still take two characters and a slot.
      {"a%%b%Zc", Cat({T(u"a"), T(u"b"), T(u"c")}), 1},
      // Cut off by the end: literal text, no slot.
      {"x%", T(u"x%"), 0},
      {"x%#", T(u"x%#"), 0},
      {"%1", T(u"%1"), 0},
      {"", {}, 0},
  };
  for (const Case& c : cases) {
    SwimDocument doc;
    EXPECT_EQ(ClockFields(doc, c.format), c.fields) << c.format;
    EXPECT_EQ(doc.ClockOffsetCount, c.slots) << c.format;
  }
}

TEST(MobClock, OffsetPoolAndNameLists) {
  SwimDocument doc;
  // Five calls but four distinct offsets: the second 1 finds its existing slot, so the pool ends
  // at 4.
  for (LONG days : {1, 2, 1, 3, 4}) ClockFields(doc, "%d", days);
  EXPECT_EQ(doc.ClockOffsetCount, 4);
  // An empty format adds no field and no slot, so this call just reads out what is there. Its
  // length is where the bytes of the next call begin.
  const Bytes before = ClockFields(doc, "", 0);
  // A fifth distinct offset: its codes give no field, its text is still written.
  const Bytes after = ClockFields(doc, "<%d>", 5);
  EXPECT_EQ(Bytes(after.begin() + before.size(), after.end()), Cat({T(u"<"), T(u">")}));
  // Slots are given in order of first use, so 2 days, the second value seen, is at index 1.
  EXPECT_EQ(doc.ClockOffsets[1].m_Days, 2);
  EXPECT_EQ(doc.ClockOffsets[1].m_Slot, 1);

  // The last list of a kind wins; written after all items.
  ClockData clock;
  // %A and %a fill the same weekday list, so the later %a leaves the short names. %B fills the
  // month list and does not disturb it.
  clock.Format = "%A %a %B";
  SwimDocument names;
  WriteClockFormat(names, clock);
  EXPECT_TRUE(names.WeekdayNamesUsed);
  EXPECT_EQ(names.WeekdayNames.m_Text, OString("Mon,Tue,Wed,Thu,Fri,Sat,Sun"));
  EXPECT_TRUE(names.MonthNamesUsed);
  EXPECT_EQ(names.MonthNames.m_Text, OString("January,February,March,April,May,June,July,August,September,"
                                             "October,November,December"));
}

// Counting up, the end is all nines in the width of the start; counting down, it is 1 padded to
// that width; with step 0 it is the start itself. The step is written as a magnitude padded the
// same way, so INT_MIN gives 2147483648, a value a 32-bit signed number cannot hold. For the
// 20-digit start the padded step is cut to its first 16 digits, all zeros.
TEST(MobSerial, StartEndAndStep) {
  const struct Case {
    const char* start;
    LONG step;
    bool leadingZeros;
    std::u16string end, stepText;
  } cases[] = {
      {"0007", 1, true, u"9999", u"0001"},   {"0007", -2, false, u"0001", u"0002"},
      {"0007", 0, false, u"0007", u"0000"},  {"7", -1, false, u"1", u"1"},
      {"12", INT_MIN, false, u"01", u"2147483648"},
      {"12345678901234567890", 1, false, u"9999999999999999", u"0000000000000000"}  // cut to 16 after the padding,
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    FieldDataDescription d;
    d.parts.push_back(FieldPartDescription::Text("No. "));  // not in the message
    d.parts.push_back(FieldPartDescription::Counter(c.start, c.step, SERIAL_ALPHABET_DECIMAL, c.leadingZeros));
    const Bytes items = Items({Text(0, 0, "07X5,7,0", d)});
    const std::u16string start(OString(c.start).Str());
    // The start value appears twice with different limits: 16 units before the end value and 18
    // after the step. The 20-digit start is thus cut to ...3456 first and to ...345678 later.
    const Bytes serial = Cat({{0x1B, 0, 'x', '1', 'N'}, Wide(start.substr(0, 16)), {0, 0}, Wide(c.end), {0, 0},
                              Wide(c.stepText), {0, 0}, {static_cast<std::uint8_t>(c.leadingZeros ? 'Y' : 'N'), 'N'},
                              {0, 0, 0, 0, 0, 0, 0, 0}, Wide(start.substr(0, 18)), {0, 0, 0, 0, 'A', '0'}});
    EXPECT_EQ(items, Cat({kAnchor1, {0x1B, 0, 'F', 1, 0, 0, 0, 7}, {0x1B, 0, 'y', '0', '7', 'X', '5', 0},
                          {0x1B, 0, '\\', 1}, serial}));
  }
}

// The default widths of 2 and 5 are used for bars and spaces alike, giving the ratios 2 and 25
// that end the 'q' fields expected below.
std::function<void(prtdev&)> Linear(WORD symbology, LONG x, FieldDataDescription data, LONG narrow = 2, LONG wide = 5) {
  BarcodeData1D b;
  b.barcode.symbology = symbology;
  b.barcode.x = x;
  b.barcode.y = 3;
  b.barcode.checkDigit = 1;
  b.height = 20;
  b.narrowBar = narrow;
  b.wideBar = wide;
  b.narrowSpace = narrow;
  b.wideSpace = wide;
  b.hrVisible = true;
  b.fieldData = std::move(data);
  return [b](prtdev& d) { d.Draw(b); };
}

std::function<void(prtdev&)> TwoD(WORD symbology, FieldDataDescription data) {
  BarcodeData2D b;
  b.barcode.symbology = symbology;
  b.barcode.x = 0;
  b.barcode.y = 1;
  b.height = 16;
  b.moduleSize = 2;
  b.dataMatrixRows = 16;
  b.dataMatrixColumns = 18;
  b.fieldData = std::move(data);
  return [b](prtdev& d) { d.Draw(b); };
}

// At x 10 the item needs only anchor 1 and keeps 10 as its offset. A single text part goes in as
// it is, without the '<' and '>' around it.
TEST(MobBarcode, Code39AtTen) {
  EXPECT_EQ(Items({Linear(BARCODE_CODE39, 10, FieldDataDescription::PlainText("A1"))}),
            Cat({kAnchor1, {0x1B, 0, 'F', 1, 0, 10, 3, 25}, {0x1B, 0, 'q', 1, 5, 1, 1, 0, 2, 2, 25}, T(u"A1"),
                 {0x1B, 0, 'f'}}));
}

// The bar ratio is in tenths: 5 to 2 gives 25. It is kept to one byte, so 260 to 10 gives 260 and
// comes out as 4. A space ratio of 4 to 1 still gives 2, and a narrow width of 0 gives 0 for both.
TEST(MobBarcode, Ratios) {
  const struct Case {
    LONG wideSpace, narrowSpace, wideBar, narrowBar;
    int space, bar;
  } cases[] = {{4, 1, 5, 2, 2, 25}, {1, 1, 1, 1, 1, 10}, {8, 4, 3, 1, 2, 30}, {5, 0, 5, 0, 0, 0}, {0, 3, 260, 10, 0, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(SpaceRatio(c.wideSpace, c.narrowSpace), c.space);
    EXPECT_EQ(BarRatio(c.wideBar, c.narrowBar), c.bar);
  }
}

TEST(MobBarcode, NumbersSymbologiesAndData) {
  // Five linear codes 1, 2, 3, 4, 1; a QR code between them 0 without advancing; a DataMatrix
  // advancing; every symbology of the table, and one the printer lacks.
  std::vector<std::function<void(prtdev&)>> draws = {
      Linear(BARCODE_CODE93, 0, FieldDataDescription::PlainText("93")),
      TwoD(BARCODE_QRCODE, FieldDataDescription::PlainText("qr")),
      Linear(BARCODE_INTERLEAVED_2OF5, 0, FieldDataDescription::PlainText("25")),
      Linear(BARCODE_POSTAL, 0, FieldDataDescription::PlainText("none")),
      TwoD(BARCODE_DATAMATRIX, FieldDataDescription::PlainText("A^1B^^C^x^")),
      Linear(BARCODE_EAN13, 0, FieldDataDescription::PlainText("13")),
      Linear(BARCODE_EAN8, 0, FieldDataDescription::PlainText("8")),
      Linear(BARCODE_UPCA, 0, FieldDataDescription::PlainText("12")),
      Linear(BARCODE_INDUSTRIAL_2OF5, 0, FieldDataDescription::PlainText("39")),
      Linear(BARCODE_UPCE, 0, FieldDataDescription::PlainText("0123457")),
      Linear(BARCODE_UPCE, 0, FieldDataDescription()),
  };
  // The job is run directly, not through Items, because the golden file holds the whole message
  // with its header.
  ModuleDevice m(SampleModel());
  const Bytes unit = OnlyUnit(m.Run(OnePage("F", draws)));
  EXPECT_TRUE(MatchesGolden(Hex(unit), "barcodes.hex"));
  // The barcode numbers in order of the items.
  std::vector<int> numbers;
  // Finds the 'q' and 'z' fields by their three leading bytes, wherever they stand; the number is
  // the byte after them.
  for (std::size_t i = 0; i + 4 < unit.size(); ++i)
    if (unit[i] == 0x1B && unit[i + 1] == 0 && (unit[i + 2] == 'q' || unit[i + 2] == 'z')) numbers.push_back(unit[i + 3]);
  // Eleven calls give ten numbers, as the postal code writes no field. The counter starts a job at
  // 4, so Code 93 takes 1, QR shows 0, Interleaved 2 of 5 takes 2, DataMatrix 3 and EAN-13 4;
  // EAN-8 starts again at 1 and the last UPC-E, with no data, still takes one.
  EXPECT_EQ(numbers, (std::vector<int>{1, 0, 2, 3, 4, 1, 2, 3, 4, 1}));
}

TEST(MobBarcode, Code128EncodesStaticPartsAndSkipsExternalOnes) {
  FieldDataDescription d;
  d.parts.push_back(FieldPartDescription::Text("AB"));
  FieldPartDescription prompt = FieldPartDescription::Text("typed");
  prompt.external = true;
  d.parts.push_back(prompt);
  d.parts.push_back(FieldPartDescription::Clock("%y"));
  const Bytes items = Items({Linear(BARCODE_CODE128, 0, d)});
  FormatCode128 automatic;  // an external part without a code set mode: the encoder chooses
  // The text is computed with the encoder, not spelled out, so the test fixes which parts are
  // encoded and where they stand. Nothing of "typed" may appear, and the clock part stays a clock
  // field next to the encoded text.
  const Bytes expected = Cat({kAnchor1, {0x1B, 0, 'F', 1, 0, 0, 3, 25}, {0x1B, 0, 'q', 1, 11, 1, 1, 0, 2, 2, 25},
                              {0x1B, 0, '<'}, T(automatic.Encode("AB").Str()), {0x1B, 0, 'w', 0, 'D', '0'},
                              {0x1B, 0, '>'}, {0x1B, 0, 'f'}, {0x1B, 0, 'o', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
  EXPECT_EQ(items, expected);
}

// A caret and a digit become one unit, 0x8030 plus the digit, and a double caret becomes a single
// one. A caret before another character or at the end is kept.
TEST(MobBarcode, DataMatrixCarets) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"A^1B^^C", u"A\u8031B^C"}, {u"^2^3", u"\u8032\u8033"}, {u"a^x", u"a^x"}, {u"end^", u"end^"}, {u"", u""}};
  for (const auto& [in, out] : cases) EXPECT_EQ(RewriteDataMatrixCarets(OString(in)).Str(), out);
}

std::function<void(prtdev&)> Image(LONG x, LONG y, LONG w, LONG h) {
  return [=](prtdev& d) {
    SBITMAP bmp;
    bmp.sourceWidth = w;
    bmp.sourceHeight = h;
    bmp.sourceStride = (w + 7) / 8;
    bmp.sourceBits.assign(static_cast<std::size_t>(bmp.sourceStride * h), 0);
    // The first byte of each row holds the row's number, so a row that is lost or moved shows in
    // the golden bytes. With h above 0 the width must be at least 1, or there is no byte to write.
    for (LONG r = 0; r < h; ++r) bmp.sourceBits[static_cast<std::size_t>(r * bmp.sourceStride)] = static_cast<BYTE>(r);
    bmp.x = x;
    bmp.y = y;
    d.Draw(bmp);
  };
}

// The item headers of the tiles in a message: (reference, x offset, y).
std::vector<std::array<int, 3>> TileHeaders(const Bytes& items) {
  // Picks the 'F' headers whose own number and last byte are both 0. Anchors are passed over
  // because they have a number and end in 255, texts with a font because their size is not 0.
  std::vector<std::array<int, 3>> out;
  for (std::size_t i = 0; i + 8 < items.size(); ++i)
    if (items[i] == 0x1B && items[i + 1] == 0 && items[i + 2] == 'F' && items[i + 4] == 0 && items[i + 7] == 0)
      out.push_back({items[i + 3], items[i + 5], items[i + 6]});
  return out;
}

TEST(MobImage, TilesInOrderOnTheirAnchors) {
  const Bytes items = Items({Image(0, 250, 384, 40)});
  // Tiles go left to right, then down. The second one starts at x 256, which is offset 4 from
  // anchor 3 at 252. The lower row starts at 250 + 32 = 282, and the single y byte holds 282 - 256
  // = 26.
  EXPECT_EQ(TileHeaders(items), (std::vector<std::array<int, 3>>{{1, 0, 250}, {3, 4, 250}, {1, 0, 26}, {3, 4, 26}}));
  EXPECT_TRUE(MatchesGolden(Hex(items), "image_tiles.hex"));
  EXPECT_TRUE(Items({Image(0, 0, 0, 0)}).empty());  // no bitmap: no item, no anchor
}

TEST(MobImage, MissingRowsConvertBlank) {
  ModuleDevice m(SampleModel());
  // Row 0 is null and row 1 is 40 zeroed bytes, or 320 dots, wide enough for two tiles.
  auto** rows = new BYTE*[2]{nullptr, new BYTE[40]()};
  rows[1][0] = 0x80;
  // Byte 33 lies in the second tile, which starts at byte 32, while byte 0 lies in the first. Each
  // tile thus has one dot in the row below the missing one.
  rows[1][33] = 0x01;
  field_image field(m.dev->m_pFieldCollection, &m.device());
  field.TakeRows(rows, 2, 40, 0, 0);
  SwimDocument doc;
  field.WriteImageTiles(doc);
  SwimBuffer out;
  for (const auto& f : doc.GetFields()) f->Append(out, false);
  EXPECT_EQ(TileHeaders(out), (std::vector<std::array<int, 3>>{{1, 0, 0}, {3, 4, 0}}));
  EXPECT_TRUE(MatchesGolden(Hex(out), "image_missing_row.hex"));
}

}  // namespace
