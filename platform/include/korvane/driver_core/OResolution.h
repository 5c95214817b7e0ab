// A resolution in hundredths of a dot per inch, as print tickets carry it.
#pragma once
#include <cstdlib>
#include <string>

#include "korvane/driver_core/OString.h"

// Framework classes are shared by every module in the process.
#pragma GCC visibility push(default)

class OResolution {
public:
  explicit OResolution(long hundredthsDpi = 0) : value_(hundredthsDpi) {}
  long GetValue() const { return value_; }
  // The dpi as decimal text, with decimals only when needed: 30000 gives "300", 30050 "300.5".
  OString GetDPIDecimalString() const {
    long magnitude = value_ < 0 ? -value_ : value_;
    std::string text = (value_ < 0 ? "-" : "") + std::to_string(magnitude / 100);
    long fraction = magnitude % 100;
    if (fraction != 0) {
      text += '.';
      text += static_cast<char>('0' + fraction / 10);
      if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return OString(text);
  }

private:
  long value_;
};

#pragma GCC visibility pop
