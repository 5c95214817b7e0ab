// The message fields and the message document: every field class's payload in both byte
// orders, the document's layout and defaults, and the item numbering with its anchors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SwimDocument.h"
#include "SwimField.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives the bytes of one field alone. The buffer starts with a stray byte, so a Serialize that
// appended would leave 0xEE in front and fail every comparison made through here.
Bytes Of(const SwimField& f, bool bigEndian) {
  SwimBuffer out{0xEE};  // Serialize empties what is there
  const std::uint32_t n = f.Serialize(out, bigEndian);
  EXPECT_EQ(n, out.size());
  return out;
}

// One row of the payload table: the label shown on failure, the field, and its complete bytes in
// each order, the three prefix bytes included.
struct FieldCase {
  const char* what;
  // Shared and not unique, because a vector built from a braced list copies its elements.
  std::shared_ptr<SwimField> field;
  Bytes little;
  Bytes big;
};

// Takes the concrete class as F, so the object keeps its own type behind the base pointer and
// Serialize and Clone run as that class's.
template <class F>
std::shared_ptr<SwimField> Make(F f) {
  return std::make_shared<F>(std::move(f));
}

SwimFieldText Text(const char* t) { return SwimFieldText(OString(t)); }

// Every row opens with 0x1B as a 16-bit unit in the chosen byte order, then one letter: 1B 00 't'
// or 00 1B 't'. Counted text follows with a 16-bit count that includes the closing zero unit, so
// "AB" has count 3 and takes 2 + 6 bytes after the prefix.
std::vector<FieldCase> FieldCases() {
  SwimFieldClockMonthText months;
  // Name lists carry no count. The comma turns into a zero unit and another one ends the list, so
  // these seven characters become eight units, 16 bytes.
  months.m_Text = "Jan,Feb";
  SwimFieldBarCode_Code39 code39;
  // The symbology is not set here: the 5 in the expected bytes comes from the class itself.
  code39.m_Number = 1;
  code39.m_CheckDigit = 1;
  code39.m_HumanReadable = 1;
  code39.m_NarrowBar = 2;
  code39.m_SpaceRatio = 2;
  code39.m_BarRatio = 25;
  SwimFieldClockOffset offset;
  // Distinct values show where each member lands, months after minutes for instance. Days is the
  // one 16-bit value, written 02 01 or 01 02; the others are single bytes and look the same in
  // both orders.
  offset.m_Slot = 1;
  offset.m_Years = 2;
  offset.m_Days = 0x0102;
  offset.m_Hours = 3;
  offset.m_Minutes = 4;
  offset.m_Months = 5;
  SwimFieldSerialNumber serial;
  // These strings go out without a count, each closed by a zero unit, so "07" takes six bytes. An
  // empty one still takes its two zero bytes. The 'N', 'A' and '0' characters in the expected
  // bytes that are not set here are defaults of the class.
  serial.m_Start = "07";
  serial.m_End = "99";
  serial.m_Step = "01";
  serial.m_Flag1 = 'Y';
  serial.m_Text6 = "07";
  SwimFieldBitmap bitmap;
  bitmap.m_Bytes = {0x42, 0x4D, 0x01};
  // The second argument is the number of bytes written. With 3, only the low three bytes of the
  // value go out: EF CD AB or AB CD EF.
  SwimFieldInt wide('i', 3, 0x00ABCDEF);
  return {
      {"empty counted text", Make(Text("")), {0x1B, 0, 't', 1, 0, 0, 0}, {0, 0x1B, 't', 0, 1, 0, 0}},
      {"counted text", Make(Text("AB")), {0x1B, 0, 't', 3, 0, 'A', 0, 'B', 0, 0, 0},
       {0, 0x1B, 't', 0, 3, 0, 'A', 0, 'B', 0, 0}},
      {"raster file", Make(SwimFieldRasterFile("abc.raf")),
       {0x1B, 0, 'Z', 'a', 'b', 'c', '.', 'r', 'a', 'f', 0}, {0, 0x1B, 'Z', 'a', 'b', 'c', '.', 'r', 'a', 'f', 0}},
      {"font file", Make(SwimFieldFontFile("F7")), {0x1B, 0, 'y', 'F', '7', 0}, {0, 0x1B, 'y', 'F', '7', 0}},
      {"month names, comma as 0", Make(months),
       {0x1B, 0, 'D', 'J', 0, 'a', 0, 'n', 0, 0, 0, 'F', 0, 'e', 0, 'b', 0, 0, 0},
       {0, 0x1B, 'D', 0, 'J', 0, 'a', 0, 'n', 0, 0, 0, 'F', 0, 'e', 0, 'b', 0, 0}},
      {"message offset", Make(SwimFieldMessageOffsetStrokes(10, 20)),
       {0x1B, 0, 'O', 10, 0, 0, 0, 20, 0, 0, 0}, {0, 0x1B, 'O', 0, 0, 0, 10, 0, 0, 0, 20}},
      {"message height", Make(SwimFieldMessageHeight()), {0x1B, 0, 'V', 0, 0}, {0, 0x1B, 'V', 0, 0}},
      {"message width", Make(SwimFieldMessageWidth()), {0x1B, 0, 'Q', 0}, {0, 0x1B, 'Q', 0}},
      {"three-byte integer", Make(wide), {0x1B, 0, 'i', 0xEF, 0xCD, 0xAB}, {0, 0x1B, 'i', 0xAB, 0xCD, 0xEF}},
      {"item header", Make(SwimFieldItemHeader(2, 0, 4, 20, 16)), {0x1B, 0, 'F', 2, 0, 4, 20, 16},
       {0, 0x1B, 'F', 2, 0, 4, 20, 16}},
      {"inverse video", Make(SwimFieldInverseVideo(true)), {0x1B, 0, '\\', 2}, {0, 0x1B, '\\', 2}},
      {"normal video", Make(SwimFieldInverseVideo(false)), {0x1B, 0, '\\', 1}, {0, 0x1B, '\\', 1}},
      {"Code 39 start", Make(code39), {0x1B, 0, 'q', 1, 5, 1, 1, 0, 2, 2, 25}, {0, 0x1B, 'q', 1, 5, 1, 1, 0, 2, 2, 25}},
      {"barcode end", Make(SwimFieldBarcodeEnd()), {0x1B, 0, 'f'}, {0, 0x1B, 'f'}},
      {"clock start", Make(SwimFieldClockStart()), {0x1B, 0, '<'}, {0, 0x1B, '<'}},
      {"clock end", Make(SwimFieldClockEnd()), {0x1B, 0, '>'}, {0, 0x1B, '>'}},
      {"DataMatrix", Make(SwimFieldDotCode_Datamatrix(2, 16, 18, 3)), {0x1B, 0, 'z', 2, 13, 4, 16, 18, 3, 0},
       {0, 0x1B, 'z', 2, 13, 4, 16, 18, 3, 0}},
      {"QR code", Make(SwimFieldDotCode_QRCode()), {0x1B, 0, 'z', 0, 15, 4, 0, 0, 0, 0},
       {0, 0x1B, 'z', 0, 15, 4, 0, 0, 0, 0}},
      {"clock element", Make(SwimFieldClockJulianYearOfDecade(3)), {0x1B, 0, 'w', 3, 'C', '0'},
       {0, 0x1B, 'w', 3, 'C', '0'}},
      {"clock offset", Make(offset), {0x1B, 0, 'o', 1, 0, 0, 2, 0x02, 0x01, 3, 4, 5, 0, 0},
       {0, 0x1B, 'o', 1, 0, 0, 2, 0x01, 0x02, 3, 4, 5, 0, 0}},
      {"serial number", Make(serial),
       {0x1B, 0, 'x', '1', 'N', '0', 0, '7', 0, 0, 0, '9', 0, '9', 0, 0, 0, '0', 0, '1', 0, 0, 0, 'Y', 'N', 0, 0, 0, 0,
        0, 0, 0, 0, '0', 0, '7', 0, 0, 0, 0, 0, 'A', '0'},
       {0, 0x1B, 'x', '1', 'N', 0, '0', 0, '7', 0, 0, 0, '9', 0, '9', 0, 0, 0, '0', 0, '1', 0, 0, 'Y', 'N', 0, 0, 0, 0,
        0, 0, 0, 0, 0, '0', 0, '7', 0, 0, 0, 0, 'A', '0'}},
      {"bitmap as it stands", Make(bitmap), {0x1B, 0, '}', 0x42, 0x4D, 0x01}, {0, 0x1B, '}', 0x42, 0x4D, 0x01}},
  };
}

// Each field is serialized in one order and then the other on the same object, so writing must not
// change the field.
TEST(SwimField, PayloadsInBothByteOrders) {
  for (const FieldCase& c : FieldCases()) {
    EXPECT_EQ(Of(*c.field, false), c.little) << c.what;
    EXPECT_EQ(Of(*c.field, true), c.big) << c.what;
    // A clone writes the same bytes.
    std::unique_ptr<SwimField> copy(c.field->Clone());
    // Clone hands over a new object that the caller owns. It is taken after the original has been
    // written twice and still has to match the table.
    EXPECT_EQ(Of(*copy, false), c.little) << c.what << " (clone)";
    EXPECT_EQ(c.field->GetPrefixSize(), 3u);
  }
}

// Objects are default-constructed and nothing is set on them, so the codes and letters read here
// can only come from the constructors. A new symbology or clock class needs its row.
TEST(SwimField, BarcodeAndClockClassesPresetTheirCodes) {
  const std::vector<std::pair<std::shared_ptr<SwimFieldBarCodeStart>, int>> codes = {
      {std::make_shared<SwimFieldBarCode_2_5_5_BarsCodeIndustrial>(), 1},
      {std::make_shared<SwimFieldBarCode_Interleaved_2_5>(), 2}, {std::make_shared<SwimFieldBarCode_Code39>(), 5},
      {std::make_shared<SwimFieldBarCode_Code93>(), 6},          {std::make_shared<SwimFieldBarCode_EAN8>(), 7},
      {std::make_shared<SwimFieldBarCode_EAN13>(), 8},           {std::make_shared<SwimFieldBarCode_UPC_A>(), 9},
      {std::make_shared<SwimFieldBarCode_UPC_E>(), 10},          {std::make_shared<SwimFieldBarCode_Code128>(), 11},
      {std::make_shared<SwimFieldBarCode_EAN128>(), 12}};
  // Index 4 skips the three prefix bytes and the one byte ahead of the code.
  for (const auto& [field, code] : codes) EXPECT_EQ(Of(*field, false)[4], code);

  const std::vector<std::pair<std::shared_ptr<SwimFieldClock>, char>> letters = {
      {std::make_shared<SwimFieldClockDayOfMonth>(), 'A'},     {std::make_shared<SwimFieldClockJulianYearOfDecade>(), 'C'},
      {std::make_shared<SwimFieldClockYear2>(), 'D'},          {std::make_shared<SwimFieldClockYear4>(), 'E'},
      {std::make_shared<SwimFieldClockMonthNumber>(), 'F'},    {std::make_shared<SwimFieldClockMonthName>(), 'G'},
      {std::make_shared<SwimFieldClockHours24>(), 'H'},        {std::make_shared<SwimFieldClockWeekdayName>(), 'J'},
      {std::make_shared<SwimFieldClockWeekNumber>(), 'K'},     {std::make_shared<SwimFieldClockWeekdayNumber>(), 'L'},
      {std::make_shared<SwimFieldClockMinutes>(), 'M'},        {std::make_shared<SwimFieldClockSeconds>(), 'N'},
      {std::make_shared<SwimFieldClockJulianDayOfYear>(), 'P'}, {std::make_shared<SwimFieldClockHours12>(), 'Q'},
      {std::make_shared<SwimFieldClockHours12AmPm>(), 'R'}};
  // Again index 4: three prefix bytes, then the number that the constructor can take, then the
  // letter.
  for (const auto& [field, letter] : letters) EXPECT_EQ(Of(*field, false)[4], letter);
}

TEST(SwimField, CountedStringsStopAtTheLargestCount) {
  SwimFieldText longText(OString(u'x', 70000));
  const Bytes b = Of(longText, false);
  // The count is 16 bits wide and includes the terminator, so 70000 characters are cut to 65534
  // plus a zero unit. That makes 3 prefix bytes, 2 count bytes and 131070 bytes of text.
  ASSERT_EQ(b.size(), 3u + 2u + 2u * 65535u);
  EXPECT_EQ(b[3] | (b[4] << 8), 65535);
  EXPECT_EQ(b[b.size() - 2], 0);
  EXPECT_EQ(b[b.size() - 3], 0);  // the unit before the terminator is still text
  EXPECT_EQ(b[b.size() - 4], 'x');
}

TEST(SwimField, CopyFromAndEquality) {
  SwimFieldClockOffset a, b;
  a.m_Days = 2;
  a.m_Slot = 0;
  b.m_Days = 2;
  b.m_Slot = 3;
  EXPECT_TRUE(a.IsEqual(b));  // the slot index is not an offset value
  b.m_Minutes = 1;
  EXPECT_FALSE(a.IsEqual(b));
  // Objects of different classes are unequal, whatever they hold.
  EXPECT_FALSE(a.IsEqual(SwimFieldText()));
  SwimFieldItemHeader h;
  h.CopyFrom(SwimFieldItemHeader(1, 2, 3, 4, 5));
  EXPECT_EQ(Of(h, false), (Bytes{0x1B, 0, 'F', 1, 2, 3, 4, 5}));
  h.CopyFrom(SwimFieldText());  // another class: nothing changes
  EXPECT_EQ(Of(h, false), (Bytes{0x1B, 0, 'F', 1, 2, 3, 4, 5}));
}

// Starts from an empty buffer because SerializeDocument appends, where a field's Serialize clears
// first.
Bytes Serialized(const SwimDocument& doc) {
  SwimBuffer out;
  doc.SerializeDocument(out);
  return out;
}

// The 68 bytes are 3 leading bytes, the name "Untitled" with its zero unit (18), 27 bytes of
// settings, and then the offset (11), height (5) and width (4) fields. There are no items, name
// lists or clock offsets.
TEST(SwimDocument, EmptyDocumentIsTheWorkedExample) {
  SwimDocument doc;
  const Bytes expected = {0x00, 0x00, 0x08, 0x55, 0x00, 0x6E, 0x00, 0x74, 0x00, 0x69, 0x00, 0x74, 0x00, 0x6C, 0x00,
                          0x65, 0x00, 0x64, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x0A, 0x00, 0x00,
                          0x0A, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x0A, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0x1B, 0x00, 0x4F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1B,
                          0x00, 0x56, 0x00, 0x00, 0x1B, 0x00, 0x51, 0x00};
  EXPECT_EQ(Serialized(doc), expected);
  // Appends to what the buffer holds and leaves the document as it is.
  SwimBuffer out{1, 2};
  doc.SerializeDocument(out);
  // The two bytes already there plus the 68 of the document.
  EXPECT_EQ(out.size(), 70u);
  EXPECT_EQ(Serialized(doc), expected);
}

// Checks the order behind the fixed part: items, then weekday names, then clock offsets. The
// positions below are sums of part lengths, so a change to any earlier part moves them all.
TEST(SwimDocument, NamesListsAndOffsetsFollowTheItemsAndResetDropsThem) {
  SwimDocument doc;
  doc.MessageName = OString(u"\u00C4\u4E2D");  // written as its UTF-16 units
  doc.AppendField(SwimFieldText(OString("a")));
  doc.WeekdayNames.m_Text = "Mo,Tu";
  // The text alone is not all that is set: the names have this flag and the offsets their count,
  // and ResetDocument has to put both back.
  doc.WeekdayNamesUsed = true;
  doc.ClockOffsets[0].m_Days = 1;
  doc.ClockOffsetCount = 1;
  const Bytes b = Serialized(doc);
  EXPECT_EQ((Bytes(b.begin() + 3, b.begin() + 9)), (Bytes{0xC4, 0x00, 0x2D, 0x4E, 0, 0}));
  // 3 leading bytes and a two-character name with its zero unit make 9; then come 27 bytes of
  // settings and the offset, height and width fields. The items start at 56.
  const std::size_t items = 9 + 27 + 11 + 5 + 4;
  EXPECT_EQ((Bytes(b.begin() + items, b.begin() + items + 3)), (Bytes{0x1B, 0, 't'}));
  // The text item "a" is 9 bytes: prefix 3, count 2, one character and the zero unit.
  const std::size_t names = items + 9;
  EXPECT_EQ((Bytes(b.begin() + names, b.begin() + names + 3)), (Bytes{0x1B, 0, 'E'}));
  // The names field is 15 bytes, prefix 3 and six units. Comparing up to the end of the buffer
  // also proves that one offset is written, matching the count, and that nothing follows it.
  EXPECT_EQ((Bytes(b.begin() + names + 15, b.end())), (Bytes{0x1B, 0, 'o', 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));

  // Values outside the lists are changed as well, so the comparison with a new document covers
  // more than the dropped items.
  doc.DownloadMode = 0x82;
  doc.Settings[0].lead = 11;
  doc.ResetDocument();
  EXPECT_EQ(Serialized(doc), Serialized(SwimDocument()));
  EXPECT_TRUE(doc.GetFields().empty());
}

// Positions fall into blocks 126 wide, numbered from 1. For 300 the block is 300 / 126 + 1 = 3 and
// the offset 300 - 252 = 48. Item 0 takes the 126 positions left of zero, so -10 gives 116, and
// anything further left is held at offset 0. The last block starts at 254 * 126 = 32004; positions
// past 32129 stay at item 255, offset 125.
TEST(SwimDocument, ItemNumbersAndAnchors) {
  struct Case {
    std::int32_t x;
    int item;
    std::int32_t offset;
  };
  // In order on one document: anchors are made as positions first reach their blocks.
  const Case cases[] = {{0, 1, 0}, {125, 1, 125}, {126, 2, 0}, {300, 3, 48}, {-10, 0, 116}, {-126, 0, 0},
                        {-127, 0, 0}, {-2000000000, 0, 0}, {32129, 255, 125}, {32130, 255, 125},
                        {2000000000, 255, 125}};
  SwimDocument doc;
  for (const Case& c : cases) {
    // GetItemNumber takes the position by reference and replaces it with the offset inside the
    // block, so it gets a copy.
    std::int32_t x = c.x;
    EXPECT_EQ(doc.GetItemNumber(x), c.item) << c.x;
    EXPECT_EQ(x, c.offset) << c.x;
  }
  // 255 anchors, each a header and an empty text, and no more.
  const auto& fields = doc.GetFields();
  // Item 0 has no anchor of its own, which leaves items 1 to 255 with two fields each.
  ASSERT_EQ(fields.size(), 2u * 255u);
  SwimBuffer b;
  fields[0]->Append(b, false);
  fields[1]->Append(b, false);
  fields[2]->Append(b, false);
  // Field 508 is the header of the last anchor, 2 * 254. The headers hold the number before, the
  // item's own number, and 126 as the step, which is 0 for the first: 0 1 0, then 1 2 126, up to
  // 254 255 126.
  fields[508]->Append(b, false);
  EXPECT_EQ(b, (Bytes{0x1B, 0, 'F', 0, 1, 0, 0, 255, 0x1B, 0, 't', 1, 0, 0, 0, 0x1B, 0, 'F', 1, 2, 126, 0, 255,
                      0x1B, 0, 'F', 254, 255, 126, 0, 255}));
}

// Reaching block 3 first must also make anchors 1 and 2, since each header refers to the item
// before it: three anchors, six fields. Going back to position 10 finds item 1 and adds nothing.
TEST(SwimDocument, FirstItemFarRightMakesTheAnchorsBeforeIt) {
  SwimDocument doc;
  std::int32_t x = 300;
  EXPECT_EQ(doc.GetItemNumber(x), 3);
  ASSERT_EQ(doc.GetFields().size(), 6u);
  std::int32_t again = 10;
  EXPECT_EQ(doc.GetItemNumber(again), 1);
  EXPECT_EQ(doc.GetFields().size(), 6u);
}

}  // namespace
