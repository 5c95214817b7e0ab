// The conversion of the framework's clock codes into the printer's, and the offset text.
#include <cinttypes>

#include "TrvClockContent.h"
#include "korvane/print_base/FieldData.h"

namespace {

// The order of the names matters: months start with January and days with Monday. The whole
// comma-separated text is passed on as a single parameter.
constexpr const char* kShortMonths = "JAN,FEB,MAR,APR,MAY,JUN,JUL,AUG,SEP,OCT,NOV,DEC";
constexpr const char* kLongMonths =
    "JANUARY,FEBRUARY,MARCH,APRIL,MAY,JUNE,JULY,AUGUST,SEPTEMBER,OCTOBER,NOVEMBER,DECEMBER";
constexpr const char* kShortDays = "MON,TUE,WED,THU,FRI,SAT,SUN";
constexpr const char* kLongDays = "MONDAY,TUESDAY,WEDNESDAY,THURSDAY,FRIDAY,SATURDAY,SUNDAY";

// Literal text: closes a pending printer code first.
void AppendLiteral(ClockConversion& state, char16_t ch) {
  // The closing "%" is delayed until literal text or the end of the format requires it, and it
  // does not count as printed. For example "%H:%M" becomes "%CLK_HH%:%CLK_mm%" with a printed
  // length of 2 + 1 + 2 = 5.
  if (state.pendingTerminator) {
    state.format += u'%';
    state.pendingTerminator = false;
  }
  state.format += ch;
  state.printedLength += 1;
}

// Does not close an earlier code, so "%H%M" becomes "%CLK_HH%CLK_mm%" with a single "%" at the
// end.
void AppendCode(ClockConversion& state, const char* code, std::uint32_t length) {
  state.format += code;
  state.printedLength += length;
  state.pendingTerminator = true;
}

}  // namespace

int ConvertClockCode(ClockConversion& state, const OString& text) {
  const int n = text.GetLength();
  if (n <= 0) return 0;
  if (n < 2) {  // "%" at the very end
    AppendLiteral(state, text.GetAt(0));
    return 1;
  }
  char16_t flag = 0;
  char16_t letter = text.GetAt(1);
  int consumed = 2;
  // The flag is part of the consumed length for whichever letter follows, but only "1" before "Y"
  // changes the output. "%#d" therefore consumes 3 characters and gives the same code as "%d".
  if (letter == u'#' || letter == u'1') {
    if (n < 3) {  // "%#" or "%1" at the very end
      AppendLiteral(state, text.GetAt(0));
      AppendLiteral(state, text.GetAt(1));
      return 2;
    }
    flag = letter;
    letter = text.GetAt(2);
    consumed = 3;
  }
  switch (letter) {
    case u'y': AppendCode(state, "%CLK_YY", 2); break;
    case u'Y': AppendCode(state, flag == u'1' ? "%CLK_Y" : "%CLK_YYYY", 4); break;
    case u'm': AppendCode(state, "%CLK_MM", 2); break;
    case u'b':
      AppendCode(state, "%CLK_PGMM", 3);
      state.monthNames = kShortMonths;
      break;
    case u'B':
      // The same printer code serves short and long names; the name list tells them apart. The
      // length 9 is that of SEPTEMBER, the longest entry, as WEDNESDAY is for the days, so the
      // printed length is an upper bound for shorter names.
      AppendCode(state, "%CLK_PGMM", 9);
      state.monthNames = kLongMonths;
      break;
    case u'd': AppendCode(state, "%CLK_DD", 2); break;
    case u'a':
      AppendCode(state, "%CLK_PGDDD", 3);
      state.dayNames = kShortDays;
      break;
    case u'A':
      AppendCode(state, "%CLK_PGDDD", 9);
      state.dayNames = kLongDays;
      break;
    case u'j': AppendCode(state, "%CLK_JJJ", 3); break;
    case u'H': AppendCode(state, "%CLK_HH", 2); break;
    case u'I': AppendCode(state, "%CLK_hh", 2); break;
    case u'M': AppendCode(state, "%CLK_mm", 2); break;
    case u'S': AppendCode(state, "%CLK_ss", 2); break;
    case u'p': AppendCode(state, "%CLK_AMPM", 2); break;
    default: break;  // not a clock code: skipped, prints nothing
  }
  return consumed;
}

// Only the format text is reset here. The printed length and the name lists carry over from the
// state passed in, so callers start with a fresh ClockConversion for each conversion.
OString ConvertClockFormat(ClockConversion& state) {
  state.format.Empty();
  if (!state.clock) return state.format;
  const OString& text = state.clock->Format;
  const int n = text.GetLength();
  for (int i = 0; i < n;) {
    char16_t ch = text.GetAt(i);
    if (ch != u'%') {
      AppendLiteral(state, ch);
      i += 1;
      continue;
    }
    int consumed = ConvertClockCode(state, text.Mid(i));
    // Advancing by at least one character guarantees that the loop ends.
    i += consumed > 0 ? consumed : 1;
  }
  if (state.pendingTerminator) {
    state.format += u'%';
    state.pendingTerminator = false;
  }
  return state.format;
}

// With hours -2 and minutes 30 the offset counts as negative, the 30 is dropped, and the result is
// "-P0Y0M0DT2H0M0.000S". Without a negative part all six values are written unchanged.
OString FormatTimeOffset(const ClockData& clock) {
  std::int64_t v[6] = {clock.Years, clock.Months, clock.Days, clock.Hours, clock.Minutes, clock.Seconds};
  bool negative = false;
  for (std::int64_t x : v) negative = negative || x < 0;
  if (negative) {
    // Only the negative parts remain; negated in 64 bits, so the most negative value fits.
    for (std::int64_t& x : v) x = x <= 0 ? -x : 0;
  }
  return OString::Formatted("%sP%" PRId64 "Y%" PRId64 "M%" PRId64 "DT%" PRId64 "H%" PRId64 "M%" PRId64 ".000S",
                            negative ? "-" : "", v[0], v[1], v[2], v[3], v[4], v[5]);
}

// Runs the full conversion on a throwaway state, so the length cannot disagree with the format
// that is sent.
std::uint32_t ClockPrintedLength(const ClockData& clock) {
  ClockConversion state;
  state.clock = &clock;
  ConvertClockFormat(state);
  return state.printedLength;
}
