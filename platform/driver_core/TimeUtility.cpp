/*
 * Formats a SYSTEMTIME with a strftime pattern, using the C locale so that month and day names do
 * not follow the process settings. The weekday and day of the year are worked out from the date,
 * not taken from the input.
 */
#include "korvane/driver_core/TimeUtility.h"

#include <clocale>
#include <ctime>
#include <locale.h>
#include <string>

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

}  // namespace

// Days since 1970-01-01, negative before it. The year is counted from March, which puts the leap
// day last; January 1970 counts as month 10 of 1969.
long long TimeUtility::DaysFromCivil(long long y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

OString TimeUtility::FormatSystemTime(const SYSTEMTIME& st, const OString& pattern) {
  if (pattern.IsEmpty()) return OString();
  std::tm tm{};
  // A month or day out of range becomes 1, which also keeps the index into kCumulative valid.
  int month = st.wMonth >= 1 && st.wMonth <= 12 ? st.wMonth : 1;
  int day = st.wDay >= 1 && st.wDay <= 31 ? st.wDay : 1;
  tm.tm_year = static_cast<int>(st.wYear) - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = st.wHour;
  tm.tm_min = st.wMinute;
  tm.tm_sec = st.wSecond;
  static const int kCumulative[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  tm.tm_yday = kCumulative[month - 1] + day - 1 + (month > 2 && IsLeap(st.wYear) ? 1 : 0);
  const long long days = DaysFromCivil(st.wYear, month, day);
  // Adding 11 keeps a negative remainder positive: day 0 gives 4, Thursday, and day -1 gives 3.
  tm.tm_wday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  tm.tm_isdst = 0;

  // strftime cannot tell an empty result from a full buffer: a marker character at the end
  // makes every successful result non-empty.
  std::string fmt = pattern.Narrow() + "|";
  std::string out(64 + fmt.size() * 4, '\0');
  for (int attempt = 0; attempt < 8; ++attempt) {
    locale_t c = CLocale();
    std::size_t n = c ? strftime_l(out.data(), out.size(), fmt.c_str(), &tm, c)
                      : std::strftime(out.data(), out.size(), fmt.c_str(), &tm);
    if (n > 0) {
      // Drops the marker again.
      out.resize(n - 1);
      return OString(out);
    }
    // A result of 0 means the buffer was too small, so it grows fourfold.
    out.resize(out.size() * 4);
  }
  return OString();
}
