// Position arithmetic shared by the TRV fields. Positions are worked out in 64-bit signed
// arithmetic, so a field above or left of the label stays negative instead of wrapping.
#pragma once
#include <climits>
#include <cstdint>

// The 32-bit value nearest to v.
inline std::int32_t TrvClampToInt32(std::int64_t v) {
  if (v < INT32_MIN) return INT32_MIN;
  if (v > INT32_MAX) return INT32_MAX;
  return static_cast<std::int32_t>(v);
}

// A label coordinate or size as the label writes it (unsigned): negative values become 0.
inline unsigned int TrvLabelUnsigned(std::int64_t v) {
  if (v < 0) return 0;
  if (v > UINT32_MAX) return UINT32_MAX;
  return static_cast<unsigned int>(v);
}

// Widens the page's Y extent with the two given rows.
inline void TrvWidenPageExtent(int& minY, int& maxY, std::int64_t top, std::int64_t bottom) {
  const std::int32_t a = TrvClampToInt32(top), b = TrvClampToInt32(bottom);
  const std::int32_t lo = a < b ? a : b, hi = a < b ? b : a;
  if (lo < minY) minY = lo;
  if (hi > maxY) maxY = hi;
}
