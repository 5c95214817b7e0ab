// THP variables: prompted values, serial numbers and clocks, their numbering over a job, the
// clock format conversion, and texts that the framing cannot carry.
#include <gtest/gtest.h>

#include "ThpDeviceKit.h"
#include "ThpFields.h"
#include "ThpVariables.h"
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/testkit/Golden.h"

namespace {

using namespace thpdevice;
using korvane::testkit::MatchesGolden;

// Builds a text item in which only the field data and the vertical position vary, so items sharing
// a page can be set apart by y alone.
TextData Text(FieldDataDescription data, LONG y = 10) {
  TextData t;
  t.x = 10;
  t.y = y;
  t.width = 200;
  t.height = 30;
  t.fontSize = 2560;
  t.charWidth = 20;
  t.fontSelect = "Arial";
  t.fieldData = std::move(data);
  return t;
}

// The prompted flag belongs to the field as a whole, not to a single part, so a prompted field may
// also hold clocks or counters.
FieldDataDescription Parts(std::vector<FieldPartDescription> parts, bool prompted = false) {
  FieldDataDescription d;
  d.parts = std::move(parts);
  d.prompted = prompted;
  return d;
}

// The factory takes the format alone; the offset is written into the part afterwards, and its
// default of zero means the current time.
FieldPartDescription Clock(const char* format, LONG days = 0, LONG hours = 0) {
  FieldPartDescription c = FieldPartDescription::Clock(format);
  c.days = days;
  c.hours = hours;
  return c;
}

// The item is captured by value because the closure runs later, when the job draws its page, and
// by then the argument is gone.
std::function<void(prtdev&)> DrawText(TextData t) {
  return [t](prtdev& d) { d.Draw(t); };
}

// One item for each kind of variable on a single page, so the golden text also fixes the order in
// which they are numbered. The last clock is offset by 2 days and 5 hours, but SelectRtcOffset
// keeps a single unit: for these values it gives unit 3 with amount 2, and the hours are dropped.
TEST(ThpVariables, PromptSerialTextSerialBarcodeAndClockWithOffset) {
  ModuleDevice m;
  BarcodeData1D serialBarcode;
  serialBarcode.barcode.symbology = 3;
  serialBarcode.barcode.x = 100;
  serialBarcode.barcode.y = 100;
  serialBarcode.width = 300;
  serialBarcode.height = 60;
  serialBarcode.fieldData = Parts({FieldPartDescription::Text("AB"), FieldPartDescription::Counter("0042", -1)});
  const std::string items = Items(m.Run(OnePage({
      DrawText(Text(Parts({FieldPartDescription::Text("Batch")}, true))),
      DrawText(Text(Parts({FieldPartDescription::Counter("42", 5)}), 50)),
      [serialBarcode](prtdev& d) { d.Draw(serialBarcode); },
      DrawText(Text(Parts({FieldPartDescription::Text("EXP "), Clock("%d.%m.%y", 2, 5)}), 90)),
  })));
  EXPECT_TRUE(MatchesGolden(items, "variables.txt"));
}

// Item counts are the page's own; variable numbers continue over the job.
TEST(ThpVariables, TwoPageJob) {
  ModuleDevice m;
  JobDescription job;
  job.documentName = "Two.pages.lbl";
  job.pages.push_back(JobPage{0, {DrawText(Text(Parts({FieldPartDescription::Text("A")}, true))),
                                  DrawText(Text(Parts({Clock("%H:%M")}), 40))}});
  // The serial number stands on the second page on purpose: if numbering began again there, it
  // would reuse a variable name the first page has already taken.
  job.pages.push_back(JobPage{0, {DrawText(Text(Parts({FieldPartDescription::Counter("7")})))}});
  EXPECT_TRUE(MatchesGolden(Visible(m.Run(job)), "two_pages.txt"));
}

// With the stream's counter at 4, the two clocks take 4 and 5, the prompted field itself takes 6,
// and the counter is left at 7 for the next field. The print data names just the clocks; the
// field's own number is kept in VariableNumber.
TEST(ThpVariables, ClocksAreNumberedBeforeTheFieldsOwnVariable) {
  ModuleDevice m;
  m.device().GetStream().VariableCounter = 4;
  field_text f(Text(Parts({Clock("%d"), FieldPartDescription::Text("-"), Clock("%m")}, true)),
               m.dev->m_pFieldCollection, m.device());
  f.Phase(-2);
  EXPECT_EQ(f.data.GetPrintData(), OString("{VarField4}-{VarField5}"));
  EXPECT_EQ(f.VariableNumber, 6u);
  EXPECT_EQ(m.device().GetStream().VariableCounter, 7u);
}

// Letters outside a conversion are dropped while separators stay, so "Date %d" becomes " dd".
// Unknown conversions, "%%" and a cut-off "%" or "%#" at the end give nothing. The width counts
// printed characters, not the length of the format: "j" prints three digits, so "yj" is 1 + 3 = 4
// wide. In these rows "#" shortens just the two-digit year, from "yy" to "y".
TEST(ThpVariables, ClockFormats) {
  const struct { const char* format; const char* printer; int width; } rows[] = {
      {"%d/%m/%Y", "dd/MM/yyyy", 10}, {"%H:%M:%S", "HH:mm:ss", 8}, {"%#y%j", "yj", 4},
      {"%d.%b %y", "dd.MMM yy", 9},   {"Date %d", " dd", 3},       {"%j", "j", 3},
      {"%#H%#M%#S%#Y%#b%#d%#j%#m", "HHmmssyyyyMMMddjMM", 20},     {"%y-%#y", "yy-y", 4},
      {"%q%Z%%", "", 0},              {"", "", 0},                  {"%", "", 0},
      {"%d%", "dd", 2},               {"%#", "", 0},                {"%d%#", "dd", 2},
      {"a-b.c/d:e f", "-./: ", 5},
  };
  for (const auto& row : rows) {
    ClockData c;
    c.Format = row.format;
    const RtcFormat out = ConvertRtcFormat(c);
    EXPECT_EQ(out.format, OString(row.printer)) << row.format;
    EXPECT_EQ(out.width, row.width) << row.format;
  }
}

// The printer takes one unit and one amount, so the largest non-zero part wins and the smaller
// ones are lost: 7 hours 9 minutes becomes unit 4, amount 7. Seconds are not carried, so 30
// seconds alone gives the same result as no offset, unit 5 with amount 0. The sign is kept, as the
// row with -1 month shows.
TEST(ThpVariables, ClockOffsetUnit) {
  const struct { LONG y, mo, d, h, mi, s; int unit; LONG amount; } rows[] = {
      {0, 0, 2, 5, 0, 0, 3, 2}, {0, 0, 0, 0, 0, 0, 5, 0}, {0, -1, 0, 0, 0, 0, 1, -1}, {3, 1, 1, 1, 1, 1, 0, 3},
      {0, 0, 0, 7, 9, 0, 4, 7},  {0, 0, 0, 0, 9, 0, 5, 9}, {0, 0, 0, 0, 0, 30, 5, 0},
  };
  for (const auto& row : rows) {
    ClockData c;
    c.Years = row.y;
    c.Months = row.mo;
    c.Days = row.d;
    c.Hours = row.h;
    c.Minutes = row.mi;
    c.Seconds = row.s;
    const RtcOffset o = SelectRtcOffset(c);
    EXPECT_EQ(o.unit, row.unit);
    EXPECT_EQ(o.amount, row.amount);
  }
}

// The ",VarSeq=" fields: length, step, m, start and z.
TEST(ThpVariables, SerialNumbers) {
  // In the first row, length 4 comes from the text "0042" while the start is the number 42, and z
  // is 0 because the text itself begins with a zero. "42" gives z 2 unless leadingZeros is set,
  // which turns it to 0. Starts in the letter alphabets go out as 0 with their length kept. The
  // last row's step is written as a subtraction because 2147483648 does not fit an int literal,
  // and negating it in 32 bits would overflow.
  const struct { const char* start; LONG step; WORD alphabet; bool leadingZeros; const char* fields; bool warned; } rows[] = {
      {"0042", -1, 0, false, ",4,1,0,0,-2147483647,2147483647,1,1,42,0,1,0", false},
      {"42", 5, 0, false, ",2,5,0,0,-2147483647,2147483647,1,1,42,2,1,0", false},
      {"42", 5, 0, true, ",2,5,0,0,-2147483647,2147483647,1,1,42,0,1,0", false},
      {"AB", 1, 1, false, ",2,1,2,2,-2147483647,2147483647,1,1,0,2,1,0", false},
      {"Z9", 1, 2, false, ",2,1,3,3,-2147483647,2147483647,1,1,0,2,1,0", false},
      {"FF", 1, 3, false, ",2,1,1,1,-2147483647,2147483647,1,1,0,2,1,0", false},
      {"xy", 1, 4, false, ",2,1,0,0,-2147483647,2147483647,1,1,0,2,1,0", false},
      {"2147483647", 1, 0, false, ",10,1,0,0,-2147483647,2147483647,1,1,2147483647,2,1,0", false},
      // Beyond 32 bits the start is 0 and a warning says so, never a wrapped number.
      {"2147483648", 1, 0, false, ",10,1,0,0,-2147483647,2147483647,1,1,0,2,1,0", true},
      {"99999999999999999999", 1, 0, false, ",20,1,0,0,-2147483647,2147483647,1,1,0,2,1,0", true},
      // The step's magnitude in 64 bits.
      {"1", -2147483647 - 1, 0, false, ",1,2147483648,0,0,-2147483647,2147483647,1,1,1,2,1,0", false},
  };
  for (const auto& row : rows) {
    // A new device for each row restarts the variable numbers, which is why VarField0 is expected
    // throughout, and keeps the warnings of one row out of the next row's count.
    ModuleDevice m;
    FieldPartDescription counter = FieldPartDescription::Counter(row.start, row.step, row.alphabet, row.leadingZeros);
    // Alphabet 4 takes its characters from the part itself, so this row has to supply them.
    if (row.alphabet == 4) counter.ownAlphabet = "xyz";
    const std::string items = Items(m.Run(OnePage({DrawText(Text(Parts({counter})))})));
    const std::string expected = std::string("VarSeq=<STX>VarField0<ETX>,<STX><ETX>") + row.fields;
    EXPECT_NE(items.find(expected), std::string::npos) << row.start << "\n" << items;
    EXPECT_EQ(m.Warnings().size(), row.warned ? 1u : 0u) << row.start;
  }
}

// Reading skips a leading space, takes one sign and stops at the first character that is no digit:
// "12ab" is 12, while "+-1" is 0 because no digit follows the first sign. Text without a number is
// 0 without overflow; overflow is kept for numbers outside 32 bits, so -2147483648 is still read
// and -2147483649 is not.
TEST(ThpVariables, SerialStartValueReading) {
  const struct { const char* text; std::int32_t value; bool overflow; } rows[] = {
      {"12ab", 12, false}, {"ab12", 0, false}, {" 7", 7, false}, {"+8", 8, false}, {"-9", -9, false},
      {"+-1", 0, false},   {"", 0, false},      {"-2147483648", -2147483647 - 1, false},
      {"-2147483649", 0, true}, {"\xB9", 0, false},
  };
  for (const auto& row : rows) {
    // Starts as true so that a function that leaves the flag untouched fails the rows expecting
    // false.
    bool overflow = true;
    EXPECT_EQ(SerialStartValue(OString(row.text), overflow), row.value) << row.text;
    EXPECT_EQ(overflow, row.overflow) << row.text;
  }
}

// Framing bytes cannot be carried inside a text: they are left out, and each changed text logs
// one warning naming the item. Characters Windows-1252 lacks go out as "?", also with a warning.
TEST(ThpVariables, TextsTheFramingCannotCarry) {
  ModuleDevice m;
  // The literals are split after each control character because a hex escape takes in all the hex
  // digits that follow: "\x01b" would be the single character 1B.
  const std::string items = Items(m.Run(OnePage({
      DrawText(Text(FieldDataDescription::PlainText(OString(u"a\x01" "b\x02" "c\x03" "d\x17" "e")))),
      DrawText(Text(FieldDataDescription::PlainText(OString(u"\u4E2D\u00E9")))),
      DrawText(Text(FieldDataDescription::PlainText("plain"))),
  })));
  EXPECT_NE(items.find("<STX>abcde<ETX>"), std::string::npos);
  EXPECT_NE(items.find("<STX>?<E9><ETX>"), std::string::npos);
  const std::vector<OString> w = m.Warnings();
  // The third text is plain and must log nothing, so two warnings are the whole list; the item
  // numbers in them count from 1.
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].ToUtf8(), "THP design \"Label.Design\", TtfItem 1: SOH, STX, ETX or ETB left out");
  EXPECT_EQ(w[1].ToUtf8(),
            "THP design \"Label.Design\", TtfItem 2: characters Windows-1252 cannot carry written as \"?\"");
}

}  // namespace
