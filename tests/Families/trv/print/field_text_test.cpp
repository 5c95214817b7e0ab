// TRV text fields: position by quadrant, vertical offset, the off-page test, the element's
// values, fonts and the contents of static, clock and counter texts.
#include "TrvFieldsKit.h"
#include "field_text.h"
#include "korvane/testkit/Golden.h"

using korvane::testkit::MatchesGolden;

using namespace trvfields;

namespace {

std::string FieldPartsOf(const std::vector<Draw>& draws, const char* stock = "") {
  Printer p;
  return FieldParts(LabelXml(p.Run(Job("Texts.txt", draws, stock))));
}

}  // namespace

// Every quadrant and its boundary rotations on a label that needs no offset (Y from 0 to 30).
TEST(TrvTextField, QuadrantsGolden) {
  TextData reverse = Text(600, 16, 0, "REV");
  reverse.inverse = 1;
  reverse.italic = 1;
  TextData emptyDrawn = Text(700, 20, 1800, "");  // nothing drawn, four characters printed
  emptyDrawn.width = 30;
  emptyDrawn.fieldData = FieldDataDescription::PlainText("ABCD");
  TextData scaled = Text(800, 20, 1800, "ABCDEF");  // six drawn, three printed: width 15
  scaled.fieldData = FieldDataDescription::PlainText("ABC");
  const std::vector<Draw> draws = {
      DrawText(Text(100, 0, 0, "Q0")),       DrawText(Text(100, 8, 449, "Q0")),
      DrawText(Text(200, 0, 450, "Q1")),     DrawText(Text(210, 0, 900, "Q1")),
      DrawText(Text(220, 0, 1349, "Q1")),    DrawText(Text(300, 20, 1350, "Q2")),
      DrawText(Text(310, 20, 2249, "Q2")),   DrawText(Text(400, 30, 2250, "Q3")),
      DrawText(Text(410, 30, 3149, "Q3")),   DrawText(Text(500, 16, 3150, "Q0")),
      DrawText(Text(5, 20, 1800, "LEFT")),   DrawText(reverse),
      DrawText(emptyDrawn),                  DrawText(scaled),
  };
  EXPECT_TRUE(MatchesGolden(FieldPartsOf(draws), "text_quadrants.xml"));
}

// A label that sticks out by 3 dots at the top is moved down, one that sticks out by 3 at the
// bottom is moved up; the stored positions stay, the written ones move.
TEST(TrvTextField, VerticalOffsetGolden) {
  const std::string top = FieldPartsOf({DrawText(Text(10, -3, 0, "TOP")), DrawText(Text(10, 20, 0, "LOW"))});
  const std::string bottom = FieldPartsOf({DrawText(Text(10, 3, 0, "HIGH")), DrawText(Text(10, 28, 0, "BOT"))});
  EXPECT_TRUE(MatchesGolden("<!-- offset +3 -->\n" + top + "<!-- offset -3 -->\n" + bottom, "text_offset.xml"));
}

// Too far out for an offset: the text above the label and the one reaching the page height are
// left out; the one on the label stays.
TEST(TrvTextField, OffPageTextsAreLeftOutGolden) {
  EXPECT_TRUE(MatchesGolden(FieldPartsOf({DrawText(Text(10, -9, 0, "ABOVE")), DrawText(Text(10, 10, 0, "ON")),
                                          DrawText(Text(10, 26, 0, "BELOW"))}),
                            "text_offpage.xml"));
}

// The off-page test sees a negative Y and the page height, for each quadrant's bottom rule.
TEST(TrvTextField, OffPageRule) {
  struct Row {
    LONG y;
    WORD rotation;
    bool written;
  } rows[] = {
      {0, 0, true},    {-1, 0, false},  {25, 0, true},  {26, 0, false},  // bottom = Y + 7 - 1
      {31, 900, true}, {32, 900, false}, {-1, 900, false},                // bottom = Y
      {5, 1800, false}, {6, 1800, true},                                  // Y moves up by 7 - 1
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("y " + std::to_string(r.y) + " rotation " + std::to_string(r.rotation));
    // A second text pins the extent so that no offset applies.
    TextData pin = Text(0, -20, 900, "PIN");
    Printer p;
    const std::string xml = LabelXml(p.Run(Job("Off.txt", {DrawText(Text(10, r.y, r.rotation, "X")), DrawText(pin)})));
    EXPECT_EQ(xml.find("<name>Text 1</name>") != std::string::npos, r.written);
  }
}

// The chosen font gives typeface, height and aspect; an unknown font falls back to the first
// font with the stock's default face; a stock without fonts leaves all three 0.
TEST(TrvTextField, FontSelection) {
  struct Row {
    const char* fontSelect;
    const char* stock;
    const char* typeface;
    const char* height;
    const char* aspect;
  } rows[] = {
      {"5,24,100", "", "5", "24", "100"},
      {"3,7,100", "Raster 16", "3", "7", "100"},
      {"9,9,9", "", "5", "24", "100"},          // not a font of the stock: the default face
      {"5,24,100", "Raster 16", "4", "16", "100"},  // too tall for the stock
      {"5,24,100", "Raster 5", "0", "0", "0"},      // no fonts: nothing chosen, all three read 0
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.fontSelect) + " on " + r.stock);
    Printer p;
    tinyxml2::XMLDocument doc;
    const std::string xml = LabelXml(p.Run(Job("Font.txt", {DrawText(Text(10, 2, 900, "A", r.fontSelect))}, r.stock)));
    ASSERT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* text = nullptr;
    for (auto* e = doc.RootElement()->FirstChildElement("layout")->FirstChildElement("channel")
                       ->FirstChildElement("segment")->FirstChildElement("compositeElement")->FirstChildElement();
         e; e = e->NextSiblingElement())
      if (std::string(e->Name()) == "textElement") text = e;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(FindText(text, "typeface"), r.typeface);
    EXPECT_EQ(FindText(text, "characterHeight"), r.height);
    EXPECT_EQ(FindText(text, "height"), r.height);
    EXPECT_EQ(FindText(text, "characterAspect"), r.aspect);
  }
}

// A single static text makes one static content; a clock text its clock contents and the width
// of its printed characters; a counter text a roll-over output with the text's properties.
TEST(TrvTextField, ContentsGolden) {
  TextData clock = Text(10, 2, 0, "18.12.2026");
  clock.charWidth = 6;
  clock.fieldData.parts = {FieldPartDescription::Clock("%d.%m.%Y")};
  TextData counter = Text(10, 12, 900, "LOT 0005");
  counter.fieldData.parts = {FieldPartDescription::Text("LOT "), FieldPartDescription::Counter("0005", 1, SERIAL_ALPHABET_DECIMAL, true)};
  const std::vector<Draw> draws = {DrawText(Text(10, 20, 0, "FIXED")), DrawText(clock), DrawText(counter)};
  std::string parts = FieldPartsOf(draws);
  // The clock's rendering time and the counter's storage GUID change at every run.
  for (const char* tag : {"<storageIdentifier>", "<dateTime>"}) {
    const std::size_t at = parts.find(tag);
    ASSERT_NE(at, std::string::npos) << tag;
    const std::size_t from = at + std::string(tag).size();
    parts.replace(from, parts.find('<', from) - from, "...");
  }
  EXPECT_TRUE(MatchesGolden(parts, "text_contents.xml"));
}
