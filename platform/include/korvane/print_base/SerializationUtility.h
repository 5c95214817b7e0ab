// Counter arithmetic in an alphabet: a value is a fixed-width number whose digits are the
// alphabet's characters (the first one is zero).
#pragma once
#include <cstdint>

#include "korvane/driver_core/OString.h"

class SerializationUtility {
public:
  // value + increment in the alphabet, keeping the value's width and wrapping past its largest
  // (or below its smallest) value. A character that is not in the alphabet counts as its first
  // one; a repeated character counts at its first place. An empty alphabet, or one of a single
  // character, leaves the value as it is.
  static OString Add(const OString& value, std::int64_t increment, const OString& alphabet);
};
