// TRV barcode fields: the printer's code type, check-digit method and ratio per symbology, the
// human-readable text, Code 128 data, ratio warnings, 2D symbols and the barcode's contents.
#include "TrvFieldsKit.h"
#include "field_barcode.h"
#include "korvane/print_base/DriverLayer_Win32.h"
#include "korvane/testkit/Golden.h"

using korvane::testkit::MatchesGolden;

using namespace trvfields;

namespace {

BarcodeData1D Barcode(WORD symbology, const char* data, LONG narrowBar = 2, LONG wideBar = 4, LONG narrowSpace = 2,
                      LONG wideSpace = 6) {
  BarcodeData1D b;
  b.barcode.symbology = symbology;
  b.barcode.x = 20;
  b.barcode.y = 4;
  b.width = 120;
  b.height = 16;
  b.narrowBar = narrowBar;
  b.wideBar = wideBar;
  b.narrowSpace = narrowSpace;
  b.wideSpace = wideSpace;
  b.text = data;
  b.fieldData = FieldDataDescription::PlainText(b.text);
  return b;
}

BarcodeData2D Code2D(WORD symbology, char16_t ecc = 0, WORD option = 0) {
  BarcodeData2D b;
  b.barcode.symbology = symbology;
  b.barcode.x = 40;
  b.barcode.y = 2;
  b.barcode.eccLetter = ecc;
  b.barcode.optionWord = option;
  b.width = 24;
  b.height = 24;
  b.moduleSize = 2;
  b.text = "https://example.com/1";
  b.fieldData = FieldDataDescription::PlainText(b.text);
  return b;
}

enum class Hr { Off, Below, Above };

BarcodeData1D With(BarcodeData1D b, Hr hr, WORD checkDigit = 0, WORD rotation = 0, LONG y = 4) {
  b.barcode.y = y;
  b.hrVisible = hr != Hr::Off;
  b.hrAbove = hr == Hr::Above;
  b.barcode.checkDigit = checkDigit;
  b.barcode.rotation = rotation;
  return b;
}

std::string Parts(const Draw& draw) {
  Printer p;
  return FieldParts(LabelXml(p.Run(Job("Codes.txt", {draw}))), true);
}

}  // namespace

// One row per symbology of the table, each on a label of its own: the mrc (with its hrc above,
// below or none), the MrcCreator with code type, check-digit method and ratio, and the data.
TEST(TrvBarcodeField, SymbologyTableGolden) {
  BarcodeData1D code128External = Barcode(3, "");
  code128External.code128Mode = 5;
  code128External.fieldData.parts = {FieldPartDescription::Text("AB"), FieldPartDescription::Text("12")};
  code128External.fieldData.parts[1].external = true;
  const struct Row {
    const char* what;
    BarcodeData1D data;
  } rows[] = {
      {"1 Code 39, ratios 3 and 2, text below", With(Barcode(1, "CODE39", 2, 6, 2, 4), Hr::Below)},
      {"2 Code 93, text above", With(Barcode(2, "CODE93"), Hr::Above)},
      {"3 Code 128, data in code sets C and B", With(Barcode(3, "123456AB"), Hr::Off)},
      {"3 Code 128 with an external part, mode 5 starts in set C", code128External},
      {"5 Interleaved 2 of 5 with check digit", With(Barcode(5, "1234", 2, 6, 2, 6), Hr::Below, 1)},
      {"5 Interleaved 2 of 5 without", With(Barcode(5, "1234", 2, 6, 2, 6), Hr::Off)},
      {"7 UPC-A", With(Barcode(7, "01234567890"), Hr::Below)},
      {"9 EAN-13", With(Barcode(9, "400638133393"), Hr::Below)},
      {"10 EAN-8", With(Barcode(10, "9638507"), Hr::Below)},
      {"13 with 5 characters", With(Barcode(13, "12345"), Hr::Off)},
      {"13 with 9 characters", With(Barcode(13, "123456789"), Hr::Off)},
      {"39 Industrial 2 of 5 with check digit", With(Barcode(39, "1234", 2, 6), Hr::Off, 1)},
      {"41 without check digit", With(Barcode(41, "1234"), Hr::Off)},
      {"4 not in the table", With(Barcode(4, "X"), Hr::Off)},
      {"1 quarter turn", With(Barcode(1, "ROT", 2, 6, 2, 4), Hr::Off, 0, 1)},
      {"1 half turn with text below: 6 dots higher", With(Barcode(1, "ROT", 2, 6, 2, 4), Hr::Below, 0, 2, 10)},
      {"1 half turn with text above", With(Barcode(1, "ROT", 2, 6, 2, 4), Hr::Above, 0, 2, 10)},
  };
  std::string golden;
  for (const Row& r : rows) golden += std::string("<!-- ") + r.what + " -->\n" + Parts(DrawBarcode(r.data));
  EXPECT_TRUE(MatchesGolden(golden, "barcode_symbologies.xml"));
}

TEST(TrvBarcodeField, TwoDimensionalGolden) {
  const struct Row {
    const char* what;
    BarcodeData2D data;
  } rows[] = {
      {"16 DataMatrix", Code2D(16)},
      {"16 DataMatrix with an option word", Code2D(16, 0, 1)},
      {"18 QR Code, ECC Q", Code2D(18, u'Q')},
      {"18 QR Code, ECC H", Code2D(18, u'H')},
      {"18 QR Code, unknown ECC letter: no ECCLevel", Code2D(18, u'X')},
      {"15 not handled", Code2D(15)},
  };
  std::string golden;
  for (const Row& r : rows) golden += std::string("<!-- ") + r.what + " -->\n" + Parts(DrawBarcode(r.data));
  EXPECT_TRUE(MatchesGolden(golden, "barcode_2d.xml"));
}

// A barcode with a counter and visible text: mrc > hrc, the roll-over output with the mrc's
// properties, the true content once for two barcodes, the MrcCreator taking the concatenator.
TEST(TrvBarcodeField, ContentsGolden) {
  BarcodeData1D counted = With(Barcode(1, "SN0001", 2, 6, 2, 4), Hr::Below);
  counted.fieldData.parts = {FieldPartDescription::Text("SN"), FieldPartDescription::Counter("0001", 1, SERIAL_ALPHABET_DECIMAL, true)};
  BarcodeData1D fixed = With(Barcode(9, "400638133393"), Hr::Off);
  fixed.barcode.y = 20;
  Printer p;
  std::string parts = FieldParts(LabelXml(p.Run(Job("Codes.txt", {DrawBarcode(counted), DrawBarcode(fixed)}))));
  const std::string tag = "<storageIdentifier>";
  const std::size_t from = parts.find(tag) + tag.size();
  ASSERT_NE(from, std::string::npos + tag.size());
  parts.replace(from, parts.find('<', from) - from, "...");
  EXPECT_TRUE(MatchesGolden(parts, "barcode_contents.xml"));
}

// Code 128 data get the printer's markers: "\<A>", "\<B>", "\<C>" to start or switch a code set,
// "\F" for FNC1 and "\211" (a backslash and three digits) for FNC2. With an external part the
// field's mode chooses the starting code set; the external part itself is left as it is.
TEST(TrvBarcodeField, Code128MarkersAndStartingCodeSets) {
  const std::u16string data = std::u16string(1, FormatCode128::Fnc1Char) + u"Ab" +
                              std::u16string(1, FormatCode128::Fnc2Char) + u"12";
  const struct Row {
    int mode;
    bool external;
    const char* encoded;
  } rows[] = {
      {3, true, "\\<A>\\FA\\<B>b\\21112"},
      {4, true, "\\<B>\\FAb\\21112"},
      {5, true, "\\<C>\\F\\<B>Ab\\21112"},
      {3, false, "\\<B>\\FAb\\21112"},  // no external part: the encoder chooses
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("mode " + std::to_string(r.mode) + (r.external ? " with an external part" : ""));
    BarcodeData1D b = Barcode(3, "");
    b.code128Mode = r.mode;
    b.fieldData.parts = {FieldPartDescription::Text(OString(data))};
    if (r.external) {
      b.fieldData.parts.push_back(FieldPartDescription::Text("X1"));
      b.fieldData.parts.back().external = true;
    }
    Printer p;
    field_barcode field(b, p.device().m_pFieldCollection, &p.device());
    for (FieldSubString* sub : field.m_FieldData.GetSubStrings()) sub->Init();
    PrepareCode128(field);
    const FieldSubStringArray& subs = field.m_FieldData.GetSubStrings();
    ASSERT_EQ(subs.GetSize(), r.external ? 2 : 1);
    EXPECT_EQ(subs[0]->m_PrintText, OString(r.encoded));
    if (r.external) {
      EXPECT_EQ(subs[1]->m_PrintText, OString("X1"));
    }
  }
}

// Bar and space ratios other than 2 and 3 are warnings when the event log takes them; a zero
// narrow width has no ratio at all and is a warning too.
TEST(TrvBarcodeField, RatioWarnings) {
  const std::string bar = TrvInvalidBarRatioWarning, space = TrvInvalidSpaceRatioWarning;
  EXPECT_EQ(bar, "field_barcode::field_barcode: Invalid bar ratio");
  EXPECT_EQ(space, "field_barcode::field_barcode: Invalid space ratio");
  const struct Row {
    WORD symbology;
    LONG nb, wb, ns, ws;
    bool enabled;
    const char* ratio;  // the Ratio parameter, "" when none is written
    std::vector<std::string> warnings;
  } rows[] = {
      {1, 2, 6, 2, 4, true, "1:3:1:2", {}},
      {1, 2, 8, 2, 4, true, "1:4:1:2", {bar}},
      {1, 2, 8, 2, 4, false, "1:4:1:2", {}},
      {1, 2, 4, 2, 2, true, "1:2:1:1", {space}},
      {9, 2, 8, 2, 4, true, "1:2:3:4:1:2:3:4", {bar}},  // a fixed ratio text is still checked
      {1, 0, 6, 0, 4, true, "1:0:1:0", {bar, space}},   // no division by a zero width
      {13, 2, 8, 2, 9, true, "", {bar, space}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("symbology " + std::to_string(r.symbology) + " widths " + std::to_string(r.nb) + "/" +
                 std::to_string(r.wb) + " " + std::to_string(r.ns) + "/" + std::to_string(r.ws) +
                 (r.enabled ? "" : " logging off"));
    DriverLayer_Win32 layer;
    layer.GetEventLog()->SetEnabledLevels(r.enabled ? OEventLog::LevelWarning : OEventLog::LevelError);
    Printer p;
    p.dev->m_pDriverLayer = &layer;
    const std::string xml = LabelXml(p.Run(Job("Ratio.txt", {DrawBarcode(Barcode(r.symbology, "12345", r.nb, r.wb, r.ns, r.ws))})));
    std::vector<std::string> logged;
    for (const OString& w : layer.GetEventLog()->Warnings()) logged.push_back(w.Narrow());
    EXPECT_EQ(logged, r.warnings);
    const std::string ratio = "<parameterName>Ratio</parameterName>";
    const std::size_t at = xml.find(ratio);
    if (*r.ratio == 0) {
      EXPECT_EQ(at, std::string::npos);
    } else {
      ASSERT_NE(at, std::string::npos);
      EXPECT_NE(xml.find(std::string("<string>") + r.ratio + "</string>", at), std::string::npos);
    }
  }
  // Without a driver layer there is no event log: nothing is logged and nothing breaks.
  Printer p;
  EXPECT_EQ(Kinds(p.Run(Job("NoLog.txt", {DrawBarcode(Barcode(1, "A", 2, 8, 2, 8))}))),
            (std::vector<std::string>{"label NoLog.lbl", "select NoLog.lbl"}));
}

// Barcodes above the label (none of them has an off-page test) are written at 0, never as a
// wrapped unsigned number; the names run through the job.
TEST(TrvBarcodeField, AboveTheLabelIsWrittenAtZero) {
  BarcodeData1D above = Barcode(1, "UP", 2, 6, 2, 4);
  above.barcode.y = -40;
  above.barcode.x = -5;
  Printer p;
  const std::string parts = FieldParts(LabelXml(p.Run(Job("Up.txt", {DrawBarcode(above), DrawBarcode(Code2D(16))}))), true);
  EXPECT_NE(parts.find("<name>Barcode 1</name><z-order>1</z-order><xPosition>0</xPosition><yPosition>0</yPosition>"),
            std::string::npos);
  EXPECT_NE(parts.find("<name>Barcode 2</name><z-order>1</z-order><xPosition>40</xPosition><yPosition>2</yPosition>"),
            std::string::npos);
}
