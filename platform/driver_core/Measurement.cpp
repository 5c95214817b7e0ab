#include "korvane/driver_core/Measurement.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

long Measurement::MM10() const {
  long q = microns_ / 100, r = microns_ % 100;
  if (r >= 50) ++q;
  if (r <= -50) --q;
  return q;
}

namespace {
// printf in the C locale: the "C" locale is never changed by this library, and snprintf with
// "%.*f" would follow the process locale, so the number is built by hand.
std::string FixedText(double value, int decimals) {
  bool negative = value < 0;
  double scale = std::pow(10.0, decimals);
  long long scaled = std::llround(std::fabs(value) * scale);
  long long whole = scaled / static_cast<long long>(scale);
  long long frac = scaled % static_cast<long long>(scale);
  std::string s = (negative && scaled != 0 ? "-" : "") + std::to_string(whole);
  if (decimals > 0) {
    std::string f = std::to_string(frac);
    s += "." + std::string(static_cast<std::size_t>(decimals) - f.size(), '0') + f;
  }
  return s;
}
}  // namespace

OString Measurement::Text(const OString& templ) const {
  std::string t = templ.Narrow();
  if (t.size() >= 2 && t.compare(t.size() - 2, 2, "in") == 0)
    return OString(FixedText(microns_ / 25400.0, 2) + " in");
  if (t.size() >= 2 && t.compare(t.size() - 2, 2, "um") == 0)
    return OString(std::to_string(microns_) + " um");
  return OString(FixedText(microns_ / 1000.0, 2) + " mm");
}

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
