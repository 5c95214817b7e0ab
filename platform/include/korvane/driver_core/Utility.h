// Small utilities of the framework: hexadecimal text, integer scaling and checksums.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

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

// The GS1 modulo-10 check digit ('0' to '9') of the digits of a text, weights 3 and 1 from the
// right; other characters are ignored.
char CheckDigit_UCC_MOD10(std::string_view text);

// The UPC-A digits of a UPC-E number, after its number-system digit: the five manufacturer
// digits, the five product digits and the UPC-A check digit (GS1 zero suppression). The number
// is six digits (number system 0 taken), seven (number system 0 or 1, then six) or eight (with
// its check digit, which is worked out again). Any other text comes back unchanged.
OString UPCE_Expand(const OString& upce);
