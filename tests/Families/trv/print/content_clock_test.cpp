// Clock formats in the printer's codes, their printed length and name lists, and offset texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "TrvClockContent.h"
#include "korvane/print_base/FieldData.h"

namespace {

constexpr const char* kShortMonths = "JAN,FEB,MAR,APR,MAY,JUN,JUL,AUG,SEP,OCT,NOV,DEC";
constexpr const char* kLongMonths =
    "JANUARY,FEBRUARY,MARCH,APRIL,MAY,JUNE,JULY,AUGUST,SEPTEMBER,OCTOBER,NOVEMBER,DECEMBER";
constexpr const char* kShortDays = "MON,TUE,WED,THU,FRI,SAT,SUN";
constexpr const char* kLongDays = "MONDAY,TUESDAY,WEDNESDAY,THURSDAY,FRIDAY,SATURDAY,SUNDAY";

}  // namespace

TEST(ClockFormat, ConvertsEveryCodeWithLengthAndNameLists) {
  struct Case {
    const char* format;
    const char* printer;
    std::uint32_t length;
    const char* days;
    const char* months;
  } cases[] = {
      // Each code on its own, closed by "%" at the end.
      {"%y", "%CLK_YY%", 2, "", ""},
      {"%Y", "%CLK_YYYY%", 4, "", ""},
      {"%1Y", "%CLK_Y%", 4, "", ""},
      {"%m", "%CLK_MM%", 2, "", ""},
      {"%b", "%CLK_PGMM%", 3, "", kShortMonths},
      {"%B", "%CLK_PGMM%", 9, "", kLongMonths},
      {"%d", "%CLK_DD%", 2, "", ""},
      {"%a", "%CLK_PGDDD%", 3, kShortDays, ""},
      {"%A", "%CLK_PGDDD%", 9, kLongDays, ""},
      {"%j", "%CLK_JJJ%", 3, "", ""},
      {"%H", "%CLK_HH%", 2, "", ""},
      {"%I", "%CLK_hh%", 2, "", ""},
      {"%M", "%CLK_mm%", 2, "", ""},
      {"%S", "%CLK_ss%", 2, "", ""},
      {"%p", "%CLK_AMPM%", 2, "", ""},
      // Modifiers: "#" has no effect, "1" changes only the year.
      {"%#d.%m.%Y", "%CLK_DD%.%CLK_MM%.%CLK_YYYY%", 10, "", ""},
      {"%1y %#Y %1m", "%CLK_YY% %CLK_YYYY% %CLK_MM%", 10, "", ""},
      // Codes that follow each other share no "%"; literal text closes a code.
      {"%d/%m/%y", "%CLK_DD%/%CLK_MM%/%CLK_YY%", 8, "", ""},
      {"%H%M", "%CLK_HH%CLK_mm%", 4, "", ""},
      {"%H:%M:%S %p", "%CLK_HH%:%CLK_mm%:%CLK_ss% %CLK_AMPM%", 11, "", ""},
      {"%A %d %B", "%CLK_PGDDD% %CLK_DD% %CLK_PGMM%", 22, kLongDays, kLongMonths},
      // A later name code replaces the list.
      {"%a %A %B %b", "%CLK_PGDDD% %CLK_PGDDD% %CLK_PGMM% %CLK_PGMM%", 27, kLongDays, kShortMonths},
      // No codes: copied unchanged, no "%" added.
      {"Batch", "Batch", 5, "", ""},
      {"", "", 0, "", ""},
      // Codes outside the table print nothing and consume their characters.
      {"%%", "", 0, "", ""},
      {"%x%d", "%CLK_DD%", 2, "", ""},
      {"%#q-%Z", "-", 1, "", ""},
      {"%#%", "", 0, "", ""},
      // A "%", "%#" or "%1" that ends the format is literal text.
      {"100%", "100%", 4, "", ""},
      {"%", "%", 1, "", ""},
      {"%d%", "%CLK_DD%%", 3, "", ""},
      {"L%#", "L%#", 3, "", ""},
      {"%H%1", "%CLK_HH%%1", 4, "", ""},
  };
  for (const Case& c : cases) {
    ClockData clock;
    clock.Format = c.format;
    ClockConversion state;
    state.clock = &clock;
    EXPECT_EQ(ConvertClockFormat(state), OString(c.printer)) << c.format;
    EXPECT_EQ(state.format, OString(c.printer)) << c.format;
    EXPECT_EQ(state.printedLength, c.length) << c.format;
    EXPECT_EQ(ClockPrintedLength(clock), c.length) << c.format;
    EXPECT_EQ(state.dayNames, OString(c.days)) << c.format;
    EXPECT_EQ(state.monthNames, OString(c.months)) << c.format;
    EXPECT_FALSE(state.pendingTerminator) << c.format;
  }
}

TEST(ClockFormat, ConvertClockCodeReportsWhatItConsumed) {
  struct Case {
    const char* text;
    int consumed;
    const char* printer;
  } cases[] = {
      {"%d rest", 2, "%CLK_DD"}, {"%#d", 3, "%CLK_DD"}, {"%1Y", 3, "%CLK_Y"},
      {"%?", 2, ""},             {"%", 1, "%"},         {"%#", 2, "%#"},
  };
  for (const Case& c : cases) {
    ClockConversion state;
    EXPECT_EQ(ConvertClockCode(state, c.text), c.consumed) << c.text;
    EXPECT_EQ(state.format, OString(c.printer)) << c.text;
  }
}

TEST(ClockFormat, TimeOffsetAsDuration) {
  constexpr LONG kMin = std::numeric_limits<LONG>::min();
  constexpr LONG kMax = std::numeric_limits<LONG>::max();
  struct Case {
    LONG y, mo, d, h, mi, s;
    const char* text;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, "P0Y0M0DT0H0M0.000S"},
      {0, 0, 1, 0, 0, 0, "P0Y0M1DT0H0M0.000S"},
      {1, 2, 3, 4, 5, 6, "P1Y2M3DT4H5M6.000S"},
      {0, 0, 0, -2, 0, 0, "-P0Y0M0DT2H0M0.000S"},
      // A mixed offset keeps only its negative parts.
      {1, -2, 3, 0, -5, 6, "-P0Y2M0DT0H5M0.000S"},
      {kMax, 0, 0, 0, 0, 0, "P2147483647Y0M0DT0H0M0.000S"},
      // The most negative value is negated without overflow.
      {kMin, 0, 0, 0, 0, kMin, "-P2147483648Y0M0DT0H0M2147483648.000S"},
  };
  for (const Case& c : cases) {
    ClockData clock;
    clock.Years = c.y;
    clock.Months = c.mo;
    clock.Days = c.d;
    clock.Hours = c.h;
    clock.Minutes = c.mi;
    clock.Seconds = c.s;
    EXPECT_EQ(FormatTimeOffset(clock), OString(c.text)) << c.text;
  }
}
