// Small utilities of the framework: hexadecimal text, integer scaling and checksums.
#pragma once
#include <cstddef>
#include <cstdint>

#include "korvane/driver_core/OString.h"

// Eight upper-case hexadecimal digits ("%08X"): 0 gives "00000000", 0xFFFFFFFF "FFFFFFFF".
OString FormatHex(std::uint32_t value);

namespace MathUtility {
// value * numerator / denominator with a 64-bit product, rounded half away from zero; a
// denominator of 0 gives 0. Results beyond the range of long are clamped.
long MulDivS(long value, long numerator, long denominator);
}  // namespace MathUtility

// CRC-32 (the reflected 0xEDB88320 polynomial of zlib). The value chains: feeding A then B
// gives the CRC of AB; a calculator seeded with a previous value continues from it.
class CRC32_Calculator {
public:
  explicit CRC32_Calculator(std::uint32_t seed = 0) : value_(seed) {}
  void Add(const void* data, std::size_t size);
  // Adds the text's UTF-8 bytes.
  void CRC32(const OString& text);
  // Adds nothing; returns the current value (kept for callers that finish a run this way).
  std::uint32_t CRC32(bool finish);
  std::uint32_t GetValue() const { return value_; }
  void Reset(std::uint32_t seed = 0) { value_ = seed; }

  static std::uint32_t Compute(const void* data, std::size_t size, std::uint32_t seed = 0);

private:
  std::uint32_t value_;
};

// CRC-16/ARC: polynomial 0x8005 reflected (0xA001), initial value 0, no final XOR.
std::uint16_t CRC16(const void* data, std::size_t size, std::uint16_t seed = 0);
