// Time texts.
#pragma once
#include "korvane/win32.h"
#include "korvane/driver_core/OString.h"

class TimeUtility {
public:
  // The time formatted with strftime codes in the C locale ("%Y-%m-%dT%H:%M:%S" gives
  // 2026-03-07T09:05:00). The weekday and the day of the year are worked out from the date.
  static OString FormatSystemTime(const SYSTEMTIME& time, const OString& pattern);

  // Days since 1970-01-01 of a date of the proleptic Gregorian calendar (month 1 to 12).
  static long long DaysFromCivil(long long year, int month, int day);
};
