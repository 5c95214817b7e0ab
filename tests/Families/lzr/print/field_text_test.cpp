// LZR texts in the laser project: the "CObjText" object, its clock and counter elements and the
// formulas behind its common-block values.
#include <gtest/gtest.h>

#include <string>

#include "LzrFieldData.h"
#include "LzrPrintKit.h"
#include "field_text.h"

#include "korvane/testkit/Golden.h"

namespace {

using korvane::testkit::MatchesGolden;
using namespace lzrprint;

using Part = FieldPartDescription;

// Takes the list by value and moves it on, so a braced list at the call is copied no further here.
FieldDataDescription Parts(std::vector<Part> parts) {
  FieldDataDescription d;
  d.parts = std::move(parts);
  return d;
}

// Adds an offset to a clock part: days = 30 and hours = -2, for instance, ask for a time 30 days
// ahead less two hours.
Part Clock(const char* format, LONG days = 0, LONG hours = 0) {
  Part p = Part::Clock(format);
  p.days = days;
  p.hours = hours;
  return p;
}

// An empty result stands for a job with fewer than two units; the failure is already recorded, and
// the caller's own checks can still run.
std::string Project(Device& d, const JobDescription& job) {
  const auto units = d.Run(job);
  EXPECT_GE(units.size(), 2u);
  return units.size() >= 2 ? Readable(units[1]) : std::string();
}

// The inputs cover markup characters, quotes, line ends, a tab, a control character, a character
// outside the 16-bit range, a lone surrogate and a field without parts or font. The "!" also ends
// the hexadecimal escape of the surrogate, which would otherwise take in following hex digits.
TEST(LzrText, PlainTextsEscapeWhatCouldBreakTheDocument) {
  Device d;
  const std::string project = Project(d, Job({{
      DrawText(Text(30, 60, FieldDataDescription::PlainText(u"A<B & \"q\" 'x' >"))),
      DrawText(Text(30, 120, FieldDataDescription::PlainText(u"line1\r\nline2\ttab\x01"))),
      DrawText(Text(30, 180, FieldDataDescription::PlainText(u"\u00e9\u4e2d \U0001F600 lone \xD800!"))),
      DrawText(Text(30, 240, FieldDataDescription{}, "")),
  }}));
  EXPECT_TRUE(MatchesGolden(project, "text_plain.txt"));
}

TEST(LzrText, ClockPartsBecomeClockElements) {
  Device d;
  // Must be set before the job runs, as the clock formats are translated while the project is
  // written.
  d.device().GetConfig().OptionFlags = extconfig::kPrintDayOfWeekAsCode;
  const std::string project = Project(d, Job({{
      DrawText(Text(0, 0, Parts({Part::Text(u"Best before <"), Clock("%d.%m.%Y", 30, -2), Part::Text(u" at "),
                                Clock("%H:%M %w%")}))),
  }}));
  // The first two &lt; are the text's own "<", doubled so that it is not taken for the start of a
  // placeholder; the third opens the placeholder. Clocks are numbered in the order of their parts,
  // across the text between them.
  EXPECT_NE(project.find("<Text type=\"string\">Best before &lt;&lt;&lt;CLK:Clock 0&gt; at &lt;CLK:Clock 1&gt;</Text>"),
            std::string::npos);
  EXPECT_TRUE(MatchesGolden(project, "text_clocks.txt"));
}

TEST(LzrText, SerialTextsWriteTheirCounterAfterTheObject) {
  Device d;
  JobDescription job = Job({{
      DrawText(Text(0, 0, Parts({Part::Text(u"No. "), Part::Counter(u"0001", 1)}))),
      DrawText(Text(0, 60, Parts({Part::Text(u"Lot & "), Part::Counter(u"0a", 3, SERIAL_ALPHABET_HEXADECIMAL), Clock("%y")}))),
  }});
  // The count and the prescaler belong to the job, so both counters are written with the same
  // values for them.
  job.serialCount = 10;
  job.prescaler = 2;
  const std::string project = Project(d, job);
  EXPECT_TRUE(MatchesGolden(project, "text_counters.txt"));
}

TEST(LzrText, NamesCountPerPageAndRestartOnTheWrittenPage) {
  Device d;
  // A first page of type 2 writes nothing; the next page is written with its own counts.
  const std::string project = Project(d, Job({{
      DrawText(Text(0, 0, Parts({Clock("%d")}))), DrawText(Text(0, 60, Parts({Part::Counter(u"5")}))),
  }, {
      DrawText(Text(0, 0, Parts({Part::Text(u"a"), Clock("%d")}))),
      DrawText(Text(0, 60, Parts({Part::Text(u"b"), Clock("%m"), Part::Counter(u"5")}))),
  }}, {2, 0}));
  for (const char* name : {"<ObjName type=\"string\">Text 0<", "<ObjName type=\"string\">Text 1<", ">Clock 0<", ">Clock 1<",
                           ">Counter 0<"})
    EXPECT_NE(project.find(name), std::string::npos) << name;
  // Had the first page's counts carried on, its two texts, one clock and one counter would make
  // the written page end at Text 3, Clock 2 and Counter 1.
  for (const char* name : {"Text 2", "Clock 2", "Counter 1"}) EXPECT_EQ(project.find(name), std::string::npos) << name;
  EXPECT_TRUE(MatchesGolden(project, "text_pages.txt"));
}

TEST(LzrText, FixedPitchAndProportionalFonts) {
  Device d;
  TextData fixed = Text(100, 100, FieldDataDescription::PlainText(u"ABCDE"), "Mono,40,0");
  fixed.fixedPitch = 1;
  // The factor has 16 fraction bits: 0x18000 / 0x10000 = 1.5.
  fixed.widthFactor = 0x18000;  // 1.5
  TextData proportional = Text(100, 200, FieldDataDescription::PlainText(u"ABCDE"), "Sans,40,0");
  proportional.fontSize = 0;
  TextData fixedClock = Text(100, 300, Parts({Part::Text(u"T "), Clock("%H")}), "Mono");
  fixedClock.fixedPitch = 1;
  fixedClock.fontWidth = 0;  // the ratio is taken as 1
  const std::string project = Project(d, Job({{DrawText(fixed), DrawText(proportional), DrawText(fixedClock)}}));
  EXPECT_TRUE(MatchesGolden(project, "text_fonts.txt"));
}

TEST(LzrText, RotatedClockTextsMeasureAlongTheYResolution) {
  Device d(kWideModel, true);
  // Fixed pitch, so that the width (character width × printed length) shows in ScaleX.
  TextData upright = Text(300, 600, Parts({Clock("%d%m")}));
  upright.fixedPitch = 1;
  // Both copies are taken after fixedPitch is set, so the three texts differ in rotation alone.
  // Rotation counts tenths of a degree: 900 is a quarter turn and 3599 is just short of a full
  // one.
  TextData turned = upright;
  turned.rotation = 900;
  TextData almost = upright;
  almost.rotation = 3599;
  const std::string project = Project(d, Job({{DrawText(upright), DrawText(turned), DrawText(almost)}}));
  EXPECT_TRUE(MatchesGolden(project, "text_rotated_clock.txt"));
}

// --- the rules one by one -------------------------------------------------------------------

struct CounterCase {
  const char16_t* start;
  LONG step;
  WORD alphabet;
  bool fixedWidth;
  const char16_t* ownAlphabet;
  const char16_t* endValue;
  // Unsigned 32 bits wide, because two cases use 4294967295, which must not turn negative in the
  // range calculation.
  std::uint32_t serialCount;
  // A start value of several characters beginning with "0", or a fixed width, gives its own length
  // and no blanks. Other starts give 9 and blanks, even a single "0"; an empty start gives 1
  // without blanks.
  int width;
  bool blank;
  // In the upward cases without an end value this is start + step × (count - 1) in the counter's
  // alphabet: hexadecimal 0a with 7 labels is 10 + 6 = 16, written "10". Decimal values stop at
  // the width's largest number, so 99 stays 99. Letters wrap round: ZZ + 2 is 675 + 2 - 676 = 1,
  // written "AB".
  const char* rangeEnd;
};

TEST(LzrCounter, WidthLeadingCharacterAndRangeEnd) {
  // A given end value replaces the calculated one. For decimal counters it is read as a number, so
  // "0500" becomes "500", "x" becomes "0" and "123456" is held to "9999" at width 4. The last
  // case, with letters, keeps its end value character for character and unescaped, since escaping
  // happens only when the project is written.
  const CounterCase cases[] = {
      {u"0001", 1, 0, false, u"", u"", 10, 4, false, "10"},
      {u"5", 1, 0, false, u"", u"", 3, 9, true, "7"},
      {u"0", -1, 0, false, u"", u"", 5, 9, true, "4"},
      {u"99", 1, 0, true, u"", u"", 5, 2, false, "99"},
      {u"", 1, 0, false, u"", u"", 5, 1, false, "4"},
      {u"12", 1, 0, false, u"", u"", 1, 9, true, "12"},
      {u"0050", -10, 0, false, u"", u"", 10, 4, false, "0"},
      {u"abc", 1, 0, false, u"", u"", 4, 9, true, "3"},
      {u"99999999999999999999", 1, 0, false, u"", u"", 2, 9, true, "999999999"},
      {u"000000000000", 1, 0, false, u"", u"", 2, 12, false, "1"},
      {u"0000000000", 1, 0, true, u"", u"", 0, 10, false, "0"},
      {u"0001", 2147483647, 0, false, u"", u"", 4294967295u, 4, false, "9999"},
      {u"0001", -2147483647 - 1, 0, false, u"", u"", 4294967295u, 4, false, "0"},
      {u"0001", 1, 0, false, u"", u"0500", 10, 4, false, "500"},
      {u"0001", 1, 0, false, u"", u"x", 10, 4, false, "0"},
      {u"0001", 1, 0, false, u"", u"123456", 10, 4, false, "9999"},
      {u"0a", 1, SERIAL_ALPHABET_HEXADECIMAL, false, u"", u"", 7, 2, false, "10"},
      {u"AZ", 1, SERIAL_ALPHABET_LETTERS, false, u"", u"", 2, 9, true, "BA"},
      {u"ZZ", 2, SERIAL_ALPHABET_LETTERS, false, u"", u"", 2, 9, true, "AB"},
      {u"09", -1, SERIAL_ALPHABET_ALPHANUMERIC, false, u"", u"", 11, 2, false, "ZZ"},
      {u"xy", 1, SERIAL_ALPHABET_OWN, false, u"xyz", u"", 3, 9, true, "yx"},
      {u"xy", 1, SERIAL_ALPHABET_OWN, false, u"", u"", 3, 9, true, "2"},  // no own alphabet: decimal
      {u"aa", 1, SERIAL_ALPHABET_OWN, false, u"aaa", u"", 3, 9, true, "aa"},
      {u"A1", 1, SERIAL_ALPHABET_LETTERS, false, u"", u"\"><&", 3, 9, true, "\"><&"},
  };
  for (const CounterCase& c : cases) {
    // The own alphabet and the end value must be in the part before Set hands the description to
    // the field data.
    Part p = Part::Counter(c.start, c.step, c.alphabet, c.fixedWidth);
    p.ownAlphabet = c.ownAlphabet;
    p.endValue = c.endValue;
    FieldDataDescription d = Parts({p});
    ExtFieldData data;
    data.Set(d);
    const CounterShape shape = ShapeCounter(data, c.serialCount);
    // Start, step and kind together name the case in a failure message, as many cases share the
    // start "0001".
    const std::string where = OString(c.start).ToUtf8() + " step " + std::to_string(c.step) + " kind " + std::to_string(c.alphabet);
    EXPECT_EQ(shape.width, c.width) << where;
    EXPECT_EQ(shape.blankLeading, c.blank) << where;
    EXPECT_EQ(shape.rangeEnd.ToUtf8(), c.rangeEnd) << where;
  }
}

TEST(LzrCounter, StepWidthOfTheSmallestStepAndEscapedValues) {
  Device d;
  // The smallest step is written as a subtraction because 2147483648 does not fit an int before
  // the minus sign is applied. Its size does not fit either, so the step width has to be formed in
  // a wider type. The quote in the start value shows that the value is written as text and escaped
  // for an attribute.
  JobDescription job = Job({{DrawText(Text(0, 0, Parts({Part::Counter(u"0\"1", -2147483647 - 1)})))}});
  const std::string project = Project(d, job);
  EXPECT_NE(project.find("<Stepwidth type=\"integer\" value=\"2147483648\"/>"), std::string::npos);
  EXPECT_NE(project.find("<RangeBegin type=\"integer\" value=\"0&quot;1\"/>"), std::string::npos);
  EXPECT_NE(project.find("<CurrentValue type=\"integer\" value=\"0&quot;1\"/>"), std::string::npos);
}

// Each code becomes an escaped placeholder ending in the clock's name, and width counts what is
// printed, not the placeholder. Unsupported codes and "%%" give nothing, while an unfinished code
// at the end stays as text with its length. Width is counted before escaping, so a<b&c is 5, and
// in 16-bit units, so the emoji before %d gives 2 + 2 = 4.
TEST(LzrClock, EveryCodeWithItsPlaceholderAndWidth) {
  const struct {
    const char16_t* format;
    bool dayAsCode;
    const char* text;
    int width;
  } cases[] = {
      {u"%B", false, "&lt;CLK_PGMM:C&gt;", 9},   {u"%H", false, "&lt;CLK_HH:C&gt;", 2},
      {u"%I", false, "&lt;CLK_hh:C&gt;", 2},     {u"%M", false, "&lt;CLK_mm:C&gt;", 2},
      {u"%S", false, "&lt;CLK_ss:C&gt;", 2},     {u"%U", false, "&lt;CLK_WW:C&gt;", 2},
      {u"%Y", false, "&lt;CLK_YYYY:C&gt;", 4},   {u"%1Y", false, "&lt;CLK_Y:C&gt;", 1},
      {u"%a", false, "&lt;CLK_DDD:C&gt;", 3},    {u"%b", false, "&lt;CLK_MMM:C&gt;", 3},
      {u"%d", false, "&lt;CLK_DD:C&gt;", 2},     {u"%#d", false, "&lt;CLK_DD:C&gt;", 2},
      {u"%1d", false, "&lt;CLK_DD:C&gt;", 2},    {u"%j", false, "&lt;CLK_JJJ:C&gt;", 3},
      {u"%m", false, "&lt;CLK_MM:C&gt;", 2},     {u"%p", false, "&lt;CLK_AMPM:C&gt;", 2},
      {u"%w", false, "&lt;CLK_D:C&gt;", 1},      {u"%w", true, "&lt;CLK_A7:C&gt;", 1},
      {u"%y", false, "&lt;CLK_YY:C&gt;", 2},     {u"%A%x%#q", false, "", 0},
      {u"%d.%m.%y", false, "&lt;CLK_DD:C&gt;.&lt;CLK_MM:C&gt;.&lt;CLK_YY:C&gt;", 8},
      {u"a<b&c", false, "a&lt;&lt;b&amp;c", 5},  {u"", false, "", 0},
      {u"x%", false, "x%", 2},                   {u"%#", false, "%#", 2},
      {u"%1", false, "%1", 2},                   {u"%%", false, "", 0},
      {u"\U0001F600%d", false, "\U0001F600&lt;CLK_DD:C&gt;", 4},
  };
  for (const auto& c : cases) {
    ClockData clock;
    clock.Format = c.format;
    const ClockTranslation t = TranslateClockFormat(clock, "C", c.dayAsCode);
    EXPECT_EQ(t.text.ToUtf8(), c.text) << OString(c.format).ToUtf8();
    EXPECT_EQ(t.width, c.width) << OString(c.format).ToUtf8();
  }
  // A long format must be translated to its end: each "%Y-" prints 4 digits and a hyphen, 5
  // characters.
  ClockData longFormat;
  for (int i = 0; i < 5000; ++i) longFormat.Format += "%Y-";
  EXPECT_EQ(TranslateClockFormat(longFormat, "C", false).width, 5000 * 5);
}

// With a Chinese or Japanese font, ASCII and clock characters count height / width each and the
// ideograph counts 1. At 40 / 20 that is (3 + 8) × 2 + 1 = 23; at 30 / 20 it is 11 × 1.5 + 1 =
// 17.5. The fraction is cut off only after adding, and Arial ignores the ratio.
TEST(LzrClock, PrintedLengthCountsCjkFontsAtTheirRatio) {
  const struct {
    const char* font;
    LONG height, width;
    int length;
  } cases[] = {
      {"Arial,40,0", 40, 20, 12},        // "AB\u4e2d" 3, "-" 1, the clock 8
      {"Chinese,40,0", 40, 20, 23},      // ratio 2: ASCII and clock characters count twice
      {"Japanese", 30, 20, 17},          // ratio 1.5: 17.5, truncated
      {"KaiTi_GB2312,1,1", 40, 0, 12},   // font width 0: ratio 1
      {"", 40, 20, 12},
  };
  for (const auto& c : cases) {
    TextData t = Text(0, 0, Parts({Part::Text(u"AB\u4e2d"), Part::Text(u"-"), Clock("%d%m%y%H")}), c.font);
    t.fontHeight = c.height;
    t.fontWidth = c.width;
    // The measurement needs just the text data, so the field is made without its other two
    // objects.
    field_text field(t, nullptr, nullptr);
    EXPECT_EQ(PrintedTextLength(field.GetFieldData(), field, false), c.length) << c.font;
  }
}

TEST(LzrText, ScaleAndRotationFormulas) {
  // Font size counts 1/256 units, each whole unit adding 100 × 24.8 × 0.753 / 7200 = 0.2594, so 12
  // gives 3.11. The width factor 0x8000 is one half in 16 fraction bits, hence 1.56 for ScaleX.
  EXPECT_EQ(LZRXml::FormatFixed(TextScaleY(12 * 256), 2).ToUtf8(), "3.11");
  EXPECT_EQ(LZRXml::FormatFixed(TextScaleY(0), 2).ToUtf8(), "0.00");
  EXPECT_FLOAT_EQ(TextScaleY(256), static_cast<float>(100.0f * 24.8 * 0.753 / 7200.0));
  EXPECT_EQ(LZRXml::FormatFixed(TextScaleX(TextScaleY(12 * 256), 0x8000), 2).ToUtf8(), "1.56");
  EXPECT_EQ(TextScaleX(1.0f, 0), 0.0f);
  // Narrowing: k characters at spacing s in w map units.
  EXPECT_FLOAT_EQ(NarrowFixedPitch(2.0f, 0.3f, 5, 1000), 2.0f * 10.0f / (2.0f * 0.3f * 4.0f + 10.0f));
  EXPECT_EQ(NarrowFixedPitch(2.0f, 0.3f, 1, 0), 2.0f);   // divisor 0: not narrowed
  EXPECT_EQ(NarrowFixedPitch(2.0f, 0.5f, -3, 400), 2.0f);  // 2 * 0.5 * -4 + 4 = 0
  // Tenths of a degree become negative radians: 900 is -90 degrees, or -1.571. Zero must be
  // written without a minus sign, and 3599 is not rounded to a full turn.
  const struct { std::uint16_t rotation; const char* text; } rotations[] = {
      {0, "0.000"}, {900, "-1.571"}, {1800, "-3.142"}, {2700, "-4.712"}, {5, "-0.009"}, {3599, "-6.281"}};
  for (const auto& r : rotations) EXPECT_EQ(LZRXml::FormatFixed(TextRadiant(r.rotation), 3).ToUtf8(), r.text) << r.rotation;
}

}  // namespace
