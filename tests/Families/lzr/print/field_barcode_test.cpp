// LZR barcodes in the laser project: the "CObjBarcode" object, every linear, two-dimensional and
// composite symbology's parameters, and the data preparations of Code 128 and DataMatrix.
#include <gtest/gtest.h>

#include <string>

#include "LzrPrintKit.h"
#include "field_barcode.h"

#include "korvane/testkit/Golden.h"

namespace {

using korvane::testkit::MatchesGolden;
using namespace lzrprint;

// Map units equal dots, so that the records' numbers are the document's.
const std::string kMapModel =
    "[Printer]\nFamily=LZR\nManufacturer=Acme\nXResolution=2540\nYResolution=2540\nMapResolution=2540\n"
    "Stocks=F\nCurrentStock=F\n[~Stock:F]\nForm.ID=256\nForm.X=100000\nForm.Y=50000\nResolution.X=2540\nResolution.Y=2540\n";

// The rows below fill this by position, so the order of the fields matters; the defaults let a row
// stop after the last value it needs.
struct Linear {
  WORD symbology;
  const char16_t* data;
  WORD supplement = 0;
  WORD mode = 0;
  bool uccEan = false;
  DWORD checkDigitCount = 0;
  WORD rotation = 0;
};

// All linear records share one place and size, so the outputs differ only by symbology and
// options. At 2540 dots an inch a dot is 0.01 mm: x 1000 comes out as 10.00, width 2000 as 20.00,
// and height 1000 with the extension of 100 as 11.00.
BarcodeData1D Record1D(const Linear& l, bool checkDigit) {
  BarcodeData1D b;
  b.barcode.symbology = l.symbology;
  b.barcode.checkDigit = checkDigit ? 1 : 0;
  b.barcode.supplementDigits = l.supplement;
  b.barcode.checkDigitCount = l.checkDigitCount;
  b.barcode.rotation = l.rotation;
  b.barcode.x = 1000;
  b.barcode.y = 500;
  b.width = 2000;
  b.height = 1000;
  b.barcode.extensionHeight = 100;
  b.code128Mode = l.mode;
  b.code128UccEan = l.uccEan;
  b.fieldData = FieldDataDescription::PlainText(l.data);
  return b;
}

Draw Draw1D(BarcodeData1D b) {
  // The record is captured by value because the drawing runs later, inside the job, when the
  // caller's record may be gone.
  return [b](prtdev& d) { d.Draw(b); };
}

// The words are the symbology's parameters by position, and their meaning changes with the
// symbology.
struct TwoD {
  WORD symbology;
  std::vector<WORD> words;
  const char16_t* data = u"DATA";
  WORD compositeType = 0, primary = 0, secondary = 0;
  WORD ecc = 200;
};

Draw Draw2D(const TwoD& t) {
  BarcodeData2D b;
  b.barcode.symbology = t.symbology;
  // At most seven words are copied; a shorter list leaves the remaining parameters as the record
  // sets them by default.
  for (std::size_t i = 0; i < t.words.size() && i < 7; ++i) b.barcode.parameters[i] = t.words[i];
  b.barcode.x = 2000;
  b.barcode.y = 3000;
  b.width = 800;
  b.height = 800;
  b.compositeType = t.compositeType;
  b.compositePrimaryLen = t.primary;
  b.compositeSecondaryLen = t.secondary;
  b.dataMatrixEcc = t.ecc;
  b.fieldData = FieldDataDescription::PlainText(t.data);
  return [b](prtdev& d) { d.Draw(b); };
}

std::string Project(Device& d, const JobDescription& job) {
  const auto units = d.Run(job);
  EXPECT_GE(units.size(), 2u);
  // The check above doesn't stop the function, so the size is tested again before the second unit
  // is read. With fewer units the text is empty and the comparison in the test fails.
  return units.size() >= 2 ? Readable(units[1]) : std::string();
}

// Only the symbology's elements of each object, one object a line: "NAME: Text | Code=.. ...".
std::string Summary(const std::string& project) {
  // Walks through the project object by object and works on the text made by Readable, where each
  // element starts on its own line. Without those line breaks neither the text nor the parameters
  // would be found.
  std::string out;
  std::size_t at = 0;
  while ((at = project.find("<Marking-Object type=\"CObjBarcode\">", at)) != std::string::npos) {
    const std::size_t end = project.find("</Marking-Object>", at);
    const std::string object = project.substr(at, end - at);
    // Returns what stands between two markers within the current object, or an empty string when
    // the first marker is absent.
    auto between = [&](const std::string& from, const std::string& to, std::size_t start = 0) {
      const std::size_t a = object.find(from, start);
      if (a == std::string::npos) return std::string();
      const std::size_t b = object.find(to, a + from.size());
      return object.substr(a + from.size(), b - a - from.size());
    };
    // The marker for the text stops before the closing ">" of its tag, so that character is part
    // of the summary and of the golden files.
    out += between("<ObjName type=\"string\">", "<") + ": offset " + between("<Offset type=\"CPoint\" value=\"", "\"") +
           ", scale " + between("<ScaleX type=\"float\" value=\"", "\"") + " " +
           between("<ScaleY type=\"float\" value=\"", "\"") + ", radiant " +
           between("<RadiantX type=\"float\" value=\"", "\"") + ", invers " +
           between("<Invers type=\"bool\" value=\"", "\"") + ", set " + between("<ParamDelaysName type=\"string\">", "<") +
           "\n  text " + between("<CObjBarcode>\n<Text type=\"string\"", "</Text>") + "\n ";
    // The elements that depend on the symbology follow ReturnJumpDelayScale. That line itself is
    // skipped, and the rest is gathered up to the closing tag, whose 14 characters are compared.
    const std::size_t params = object.find("<ReturnJumpDelayScale");
    std::size_t line = object.find('\n', params) + 1;
    while (line < object.size() && object.compare(line, 14, "</CObjBarcode>") != 0) {
      const std::size_t next = object.find('\n', line);
      out += " " + object.substr(line, next - line);
      line = next + 1;
    }
    out += "\n";
    // The search goes on behind this object, so each one is listed once and in document order.
    at = end;
  }
  return out;
}

TEST(LzrBarcode, EveryRowOfTheLinearTable) {
  // The same symbology returns with different data lengths, supplements, modes or check digit
  // counts, since each of these can choose another code. The golden file follows the order of the
  // rows, so a row put in the middle moves everything after it.
  const Linear rows[] = {
      {0, u"ABC"}, {1, u"CODE39"}, {2, u"CODE93"},
      {3, u"PLAIN", 0, 3}, {3, u"PLAIN", 0, 4}, {3, u"PLAIN", 0, 5}, {3, u"PLAIN", 0, 0},
      {3, u"\u00e7A", 0, 0}, {3, u"\u00e8A", 0, 1}, {3, u"\u00e8", 0, 0}, {3, u"\u00f101234", 0, 0, true},
      {4, u"1234"}, {5, u"1234"}, {6, u"1234"},
      {7, u"12345678901"}, {7, u"12345678901", 2}, {7, u"12345678901", 5}, {7, u"12345678901", 3},
      {8, u"0123456"}, {8, u"0123456", 2}, {8, u"0123456", 5},
      {9, u"123456789012"}, {9, u"123456789012", 2}, {9, u"123456789012", 5},
      {10, u"1234567"}, {10, u"1234567", 2}, {10, u"1234567", 5},
      {13, u"12345"}, {13, u"123456"}, {13, u"123456789"}, {13, u"1234567890"}, {13, u"12345678901"},
      {13, u"123456789012"}, {13, u"1234567"},
      {24, u"123456789", 0, 0, false, 0}, {24, u"1234567890", 0, 0, false, 0}, {24, u"1234567890", 0, 0, false, 1},
      {24, u"1", 0, 0, false, 2},
      {39, u"1234"}, {11, u"NONE"}, {40, u"NONE"}, {65535, u"NONE"},
  };
  std::string out;
  // The whole table runs twice on a new device, with and without a requested check digit, and each
  // part gets its own heading in the golden file.
  for (bool checkDigit : {true, false}) {
    Device d(kMapModel, true);
    std::vector<Draw> draws;
    for (const Linear& row : rows) draws.push_back(Draw1D(Record1D(row, checkDigit)));
    out += std::string(checkDigit ? "--- check digit requested\n" : "--- no check digit\n") + Summary(Project(d, Job({draws})));
  }
  EXPECT_TRUE(MatchesGolden(out, "barcode_linear.txt"));
}

// The width grows from 20.00 to 23.80 and the symbol moves back by 2.38 along its own reading
// direction. Unrotated, x goes from 10.00 to 7.62; at rotation 1, y goes from 5.00 to 7.38;
// rotations 2 and 3 give 12.38 in x and 2.62 in y. The angle is minus a quarter turn for each
// step.
TEST(LzrBarcode, Ean13OffsetMovesWithTheRotation) {
  const struct { WORD rotation; const char* offset; const char* radiant; } rows[] = {
      {0, "7.62 5.00", "0.0000"}, {1, "10.00 7.38", "-1.5708"}, {2, "12.38 5.00", "-3.1416"}, {3, "10.00 2.62", "-4.7124"}};
  Device d(kMapModel, true);
  std::vector<Draw> draws;
  for (const auto& r : rows) draws.push_back(Draw1D(Record1D({9, u"123456789012", 0, 0, false, 0, r.rotation}, false)));
  draws.push_back(Draw1D(Record1D({9, u"123456789012", 5, 0, false, 0, 1}, false)));  // supplement: not moved
  const std::string project = Project(d, Job({draws}));
  EXPECT_TRUE(MatchesGolden(project, "barcode_ean13_rotations.txt"));
  // The golden file covers the full project; the numbers are checked again here so that a
  // regenerated golden file can't hide a wrong offset.
  const std::string summary = Summary(project);
  for (const auto& r : rows)
    EXPECT_NE(summary.find(std::string("offset ") + r.offset + ", scale 23.80 11.00, radiant " + r.radiant), std::string::npos)
        << r.rotation;
  // With a supplement of 5 the offset stays at 10.00 5.00 and the width at 20.00, though the
  // symbol is turned.
  EXPECT_NE(summary.find("offset 10.00 5.00, scale 20.00 11.00, radiant -1.5708"), std::string::npos);
}

TEST(LzrBarcode, TwoDimensionalSymbologiesWithTheirParameters) {
  // The value 65535 is the largest a WORD holds and tests a parameter outside the usual range. For
  // symbology 16 the fifth and sixth words carry a size, among them 13 by 13, which the size table
  // doesn't list.
  const TwoD rows[] = {
      {15, {3, 0, 4, 10}}, {15, {65535, 0, 0, 0}}, {15, {1, 1, 4, 10}},
      {16, {0, 0, 0, 0, 18, 8, 0}}, {16, {0, 0, 0, 1, 144, 144, 1}}, {16, {0, 0, 0, 0, 13, 13}}, {16, {0, 0, 0, 0, 8, 18}},
      {18, {0, 3, u'Q'}}, {18, {0, 8, u'H'}}, {18, {0, 9, u'M'}}, {18, {0, 65535, u'L'}}, {18, {0, 0, u'X'}},
      {27, {}},
      {29, {23, 3, 2}}, {29, {23, 4, 2}}, {29, {23, 4, 0}}, {29, {23, 5, 0}}, {29, {23, 7, 1}}, {29, {0, 0, 3, 1}},
      {46, {4, 0, 65535}}, {46, {4, 3, 2}}, {46, {65535, 65535, 0}},
      {31, {}}, {17, {}}, {200, {}},
  };
  Device d(kMapModel, true);
  std::vector<Draw> draws;
  for (const TwoD& row : rows) draws.push_back(Draw2D(row));
  EXPECT_TRUE(MatchesGolden(Summary(Project(d, Job({draws}))), "barcode_2d.txt"));
}

TEST(LzrBarcode, CompositeSymbolsSplitTheirText) {
  // Lengths 6 and 2 cut "123456XY" into "123456" and "XY". The types cover 0 to 6 and 16 to 21,
  // with 9 and 300 as values outside both ranges.
  std::vector<Draw> draws;
  for (WORD type : {0, 1, 2, 3, 4, 5, 6, 16, 17, 18, 19, 20, 21, 9, 300})
    draws.push_back(Draw2D({32, {}, u"123456XY", type, 6, 2}));
  draws.push_back(Draw2D({32, {}, u"123456XY", 17, 6, 0}));    // no secondary part: no "|"
  draws.push_back(Draw2D({32, {}, u"123456", 0, 60, 5}));      // primary beyond the text: its end
  draws.push_back(Draw2D({32, {}, u"", 19, 0, 0}));            // nothing at all
  draws.push_back(Draw2D({32, {}, u"12<&", 2, 2, 2}));         // specials are escaped
  Device d(kMapModel, true);
  EXPECT_TRUE(MatchesGolden(Summary(Project(d, Job({draws}))), "barcode_composite.txt"));
}

// A "<" in static text is doubled before the XML escaping, so "A<B" is written as A&lt;&lt;B,
// while a single one opens a clock or counter reference. This holds for plain text without such
// fields as well.
TEST(LzrBarcode, StaticTextBesideClocksAndCountersIsEscaped) {
  BarcodeData1D b = Record1D({1, u""}, false);
  b.fieldData.parts = {FieldPartDescription::Text(u"A<B&\r\n"), FieldPartDescription::Clock(u"%y%j"),
                       FieldPartDescription::Counter(u"0001")};
  BarcodeData1D plain = Record1D({1, u"A<B"}, false);
  BarcodeData1D clockOnly = Record1D({1, u""}, false);
  clockOnly.fieldData.parts = {FieldPartDescription::Text(u"AB"), FieldPartDescription::Clock(u"%d")};
  Device d(kMapModel, true);
  JobDescription job = Job({{Draw1D(b), Draw1D(plain), Draw1D(clockOnly)}});
  // The job is given a serial count because one of its fields holds a counter.
  job.serialCount = 5;
  const std::string project = Project(d, job);
  EXPECT_NE(project.find("<Text type=\"string\">A&lt;&lt;B&amp;&#13;&#10;&lt;CLK:Clock 0&gt;&lt;CNT:Counter 0&gt;</Text>"),
            std::string::npos);
  EXPECT_NE(project.find("<Text type=\"string\">A&lt;&lt;B</Text>"), std::string::npos);
  // Clocks are numbered across the objects of the project: the first barcode uses Clock 0, so this
  // one gets Clock 1.
  EXPECT_NE(project.find("<Text type=\"string\">AB&lt;CLK:Clock 1&gt;</Text>"), std::string::npos);
  EXPECT_TRUE(MatchesGolden(project, "barcode_clock_counter.txt"));
}

// The order of the two sizes matters: 8 by 18 is entry 25, but 18 by 8 isn't listed. A size
// without an entry gives 0, which is why the indexes start at 1.
TEST(LzrBarcode, DataMatrixSizeIndex) {
  EXPECT_EQ(DataMatrixSizeIndex(10, 10), 1);
  EXPECT_EQ(DataMatrixSizeIndex(144, 144), 24);
  EXPECT_EQ(DataMatrixSizeIndex(8, 18), 25);
  EXPECT_EQ(DataMatrixSizeIndex(22, 48), 52);
  EXPECT_EQ(DataMatrixSizeIndex(26, 40), 40);
  EXPECT_EQ(DataMatrixSizeIndex(13, 13), 0);
  EXPECT_EQ(DataMatrixSizeIndex(18, 8), 0);
  EXPECT_EQ(DataMatrixSizeIndex(0, 0), 0);
  EXPECT_EQ(DataMatrixSizeIndex(65535, 65535), 0);
  // Every listed pair finds its own index.
  int listed = 0;
  // Tries all 145 by 145 pairs and counts the hits, so an entry lost from the table or a pair
  // matched by accident changes the total of 52.
  for (int r = 0; r <= 144; ++r)
    for (int c = 0; c <= 144; ++c)
      if (DataMatrixSizeIndex(r, c) != 0) ++listed;
  EXPECT_EQ(listed, 52);
}

// With ECC 200 a leading "^1" selects format 1 and disappears, and a later one becomes two
// backslashes and an F. That state carries over to the next text part, as the row with two parts
// shows. "^^" gives one caret and a caret at the very end stays. An unknown "^x" is kept as it is
// in format 0 but loses its caret after "^5". With ECC 0 the text isn't touched.
TEST(LzrBarcode, DataMatrixEscapes) {
  const struct { std::vector<const char16_t*> parts; WORD ecc; std::vector<const char*> texts; int format; } rows[] = {
      {{u"^1ABC^1DEF"}, 200, {"ABC\\\\FDEF"}, 1},
      {{u"A^^B"}, 200, {"A^B"}, 0},
      {{u"A^xB"}, 200, {"A^xB"}, 0},
      {{u"^5AB^x"}, 200, {"ABx"}, 3},
      {{u"^6^1", u"^1Z"}, 200, {"", "\\\\FZ"}, 1},
      {{u"AB^"}, 200, {"AB^"}, 0},
      {{u"^^^"}, 200, {"^^"}, 0},
      {{u"^1\u4e2d^"}, 200, {"\u4e2d^"}, 1},
      {{u"^1ABC"}, 0, {"^1ABC"}, 0},
  };
  for (const auto& row : rows) {
    BarcodeData2D b;
    b.barcode.symbology = 16;
    b.dataMatrixEcc = row.ecc;
    for (const char16_t* p : row.parts) b.fieldData.parts.push_back(FieldPartDescription::Text(p));
    field_barcode field(b, nullptr, nullptr);
    // The preparation of the text is run alone, so the parts and the format can be read from the
    // field without a device or a page.
    field.Phase(-2);
    // A fatal check, since the loop below reads the parts by index and must not run past the end.
    ASSERT_EQ(field.FieldData_.GetSubStrings().GetSize(), static_cast<int>(row.texts.size()));
    for (std::size_t i = 0; i < row.texts.size(); ++i)
      EXPECT_EQ(field.FieldData_.GetSubStrings()[static_cast<int>(i)]->m_Text.ToUtf8(), row.texts[i]) << OString(row.parts[0]).ToUtf8();
    EXPECT_EQ(field.DataMatrixFormat, row.format) << OString(row.parts[0]).ToUtf8();
  }
}

// The result is the height divided by height plus extension: 1000 / 1100 gives 0.91 and -50 / 50
// gives -1.00. Where the sum is 0, as for 100 and -100, the text is 0.00 instead of a division by
// zero.
TEST(LzrBarcode, ShortBarLength) {
  const struct { std::int32_t height, extension; const char* text; } rows[] = {
      {1000, 100, "0.91"}, {800, 0, "1.00"}, {0, 0, "0.00"}, {0, 100, "0.00"}, {100, -100, "0.00"}, {-50, 100, "-1.00"}};
  for (const auto& r : rows) {
    BarcodeData1D b;
    field_barcode field(b, nullptr, nullptr);
    field.BarHeight = r.height;
    field.BarExtension = r.extension;
    LZRXml::XmlString node("CObjBarcode");
    WriteShortBarLength(field, node);
    // Exactly one child is added to the node, and its second attribute holds the number. The fatal
    // check guards the index below.
    ASSERT_EQ(node.Children.size(), 1u);
    EXPECT_EQ(node.Children[0]->AttributeValues[1].ToUtf8(), r.text) << r.height << " " << r.extension;
  }
}

}  // namespace

namespace {

// The code set by the data's first byte, as the framework's encoder leaves it (the stand-in's
// encoder writes its markers as text, so the device never shows these bytes).
TEST(LzrBarcode, Code128CodeSetByLeadingByte) {
  const struct { const char16_t* data; WORD mode; const char* code; } rows[] = {
      {u"\u00e7A", 0, "57"}, {u"\u00e8A", 0, "58"}, {u"\u00e8", 0, "9"}, {u"AB", 0, "9"}, {u"\u00e8A", 4, "58"},
      {u"\u00e8A", 3, "57"}, {u"AB", 5, "59"}, {u"AB", 6, "9"}};
  for (const auto& r : rows) {
    BarcodeData1D b;
    b.barcode.symbology = 3;
    b.code128Mode = r.mode;
    b.fieldData = FieldDataDescription::PlainText(r.data);
    field_barcode field(b, nullptr, nullptr);
    // The node is built straight from the field's data without running a phase first, so the
    // leading byte arrives exactly as the row gives it.
    auto node = WriteCObjBarcode(field, field.FieldData_.GetData(), true);
    std::u16string text;
    node->Serialize(text, OString(), 0);
    EXPECT_NE(OString(text).ToUtf8().find(std::string("<Code type=\"integer\" value=\"") + r.code + "\"/>"), std::string::npos)
        << OString(r.data).ToUtf8() << " mode " << r.mode;
  }
}

}  // namespace
