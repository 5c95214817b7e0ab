// GUID texts.
#pragma once
#include <functional>

#include "korvane/driver_core/OString.h"

class GuidUtility {
public:
  // A new GUID at every call: 36 upper-case characters with hyphens, no braces
  // (8-4-4-4-12 hexadecimal digits, random version 4).
  static OString CreateGuid();

  // Replaces where CreateGuid takes its texts from (tests make them predictable); an empty
  // function restores the random source. Returns the previous source.
  using Source = std::function<OString()>;
  static Source SetSource(Source source);
};
