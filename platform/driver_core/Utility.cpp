/*
 * Number helpers: fixed-width hex text, scaling with rounding, and CRC-32 and CRC-16 checksums.
 * CRC32_Calculator keeps its running checksum in value_, and Add passes it back as the seed, so
 * data fed in pieces gives the same result as in one go.
 */
#include "korvane/driver_core/Utility.h"

#include <climits>
#include <cstdio>
#include <string>

OString FormatHex(std::uint32_t value) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(value));
  return OString(buf);
}

// Computes value * numerator / denominator in 128 bits, so the product cannot overflow. 5 * 1 / 2
// gives 3 and -5 * 1 / 2 gives -3; a zero denominator gives 0.
long MathUtility::MulDivS(long value, long numerator, long denominator) {
  if (denominator == 0) return 0;
  __int128 product = static_cast<__int128>(value) * numerator;
  __int128 d = denominator;
  bool negative = (product < 0) != (d < 0);
  __int128 p = product < 0 ? -product : product;
  __int128 q = d < 0 ? -d : d;
  __int128 r = (p + q / 2) / q;  // half away from zero on the magnitude
  __int128 result = negative ? -r : r;
  // A quotient too large for long is held at the limit instead of wrapping.
  if (result > LONG_MAX) return LONG_MAX;
  if (result < LONG_MIN) return LONG_MIN;
  return static_cast<long>(result);
}

namespace {
const std::uint32_t* Crc32Table() {
  static std::uint32_t table[256];
  // The initializer of a local static runs once, even with several threads, so the table is
  // complete before it is returned.
  static bool made = [] {
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    return true;
  }();
  (void)made;
  return table;
}
}  // namespace

std::uint32_t CRC32_Calculator::Compute(const void* data, std::size_t size, std::uint32_t seed) {
  const std::uint32_t* table = Crc32Table();
  const auto* p = static_cast<const std::uint8_t*>(data);
  // Undoes the final inversion of the previous call, which is what lets a result serve as the next
  // seed.
  std::uint32_t c = seed ^ 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void CRC32_Calculator::Add(const void* data, std::size_t size) { value_ = Compute(data, size, value_); }

// Over the text's UTF-8 bytes, so that every name has an id of its own (the narrow code page
// would give names outside it the same '?' bytes).
void CRC32_Calculator::CRC32(const OString& text) {
  std::string bytes = text.ToUtf8();
  Add(bytes.data(), bytes.size());
}

// Only reads the checksum; the argument has no effect.
std::uint32_t CRC32_Calculator::CRC32(bool) { return value_; }

// Works from the lowest bit up and does not invert the result, so a returned value can be passed
// as the seed for the next piece.
std::uint16_t CRC16(const void* data, std::size_t size, std::uint16_t seed) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::uint16_t c = seed;
  for (std::size_t i = 0; i < size; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<std::uint16_t>((c >> 1) ^ 0xA001) : static_cast<std::uint16_t>(c >> 1);
  }
  return c;
}
