// Writing the texts of items and definitions: quoted strings through the THP framing, with one
// event-log warning when a text loses characters on the way out, and the numbers items carry.
#pragma once
#include <cstdint>
#include <limits>

#include "korvane/driver_core/OString.h"

class extdev;

// The creator text every item carries.
constexpr const char* kThpCreator = "Korvane driver";

// Q(text) on the device's stream; a changed text logs one warning naming the item (kind and
// number, "TtfItem 2"; a number of 0 names the kind alone).
void WriteItemQuoted(extdev& device, const OString& text, const char* itemKind, std::uint32_t itemNumber = 0);

// A value kept within 32 bits.
inline std::int32_t SaturateToInt32(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// Dots in tenths of a millimetre at the given resolution (0 when it is 0).
std::int64_t DotsToTenths(std::int64_t dots, int dpi);
