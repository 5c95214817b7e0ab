/*
 * Converts lengths held in whole microns to tenths of a millimetre and to text, and parses text
 * back to microns. Number text is handled digit by digit, so the locale plays no part.
 */
#include "korvane/driver_core/Measurement.h"

#include "korvane/driver_core/Utility.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

long Measurement::MM10() const {
  // Rounds halves away from zero: 250 gives q 2 and r 50, so 3, and -250 gives -3.
  long q = microns_ / 100, r = microns_ % 100;
  if (r >= 50) ++q;
  if (r <= -50) --q;
  return q;
}

namespace {
// Hundredths as "w.ff", built by hand so the process locale never changes the separator.
std::string Hundredths(long value) {
  // Negating as unsigned keeps the most negative long in range. For -5 the result is "-0.05", with
  // the fraction padded to two digits.
  unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  std::string frac = std::to_string(magnitude % 100);
  return (value < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + std::string(2 - frac.size(), '0') + frac;
}
}  // namespace

// The last two characters of the template choose the unit, and millimetres are used for other
// endings.
OString Measurement::Text(const OString& templ) const {
  std::string t = templ.Narrow();
  if (t.size() >= 2 && t.compare(t.size() - 2, 2, "in") == 0)
    return OString(Hundredths(MathUtility::MulDivS(microns_, 100, 25400)) + " in");
  if (t.size() >= 2 && t.compare(t.size() - 2, 2, "um") == 0)
    return OString(std::to_string(microns_) + " um");
  return OString(Hundredths(MathUtility::MulDivS(microns_, 1, 10)) + " mm");
}

// A bare number means microns, and "1.5 mm" gives 1500. On failure out is left unchanged.
bool Measurement::Parse(const OString& text, Measurement& out) {
  std::string s = OString(text).Trim().Narrow();
  if (s.empty()) return false;
  // Number part: optional sign, digits, optional fraction; parsed by hand (locale-free).
  std::size_t i = 0;
  bool negative = false;
  if (s[i] == '-' || s[i] == '+') negative = s[i++] == '-';
  double value = 0;
  bool digits = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') { value = value * 10 + (s[i++] - '0'); digits = true; }
  if (i < s.size() && s[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { value += (s[i++] - '0') * scale; scale /= 10; digits = true; }
  }
  if (!digits) return false;
  while (i < s.size() && s[i] == ' ') ++i;
  std::string unit = s.substr(i);
  double microns;
  if (unit.empty() || unit == "um") microns = value;
  else if (unit == "mm") microns = value * 1000.0;
  else if (unit == "in") microns = value * 25400.0;
  else return false;
  out.SetMicrons(static_cast<long>(std::llround(negative ? -microns : microns)));
  return true;
}
