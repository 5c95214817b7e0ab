/*
 * Adds a signed number to a text counter whose digits come from a given alphabet, keeping its
 * width.
 */
#include "korvane/print_base/SerializationUtility.h"

#include <vector>

OString SerializationUtility::Add(const OString& value, std::int64_t increment, const OString& alphabet) {
  const int base = alphabet.GetLength();
  const int width = value.GetLength();
  if (base < 2 || width == 0 || increment == 0) return value;

  std::vector<std::uint64_t> digits(static_cast<std::size_t>(width));
  for (int i = 0; i < width; ++i) {
    const int at = alphabet.Find(value[i]);
    // A character outside the alphabet counts as digit 0 and comes out as the alphabet's first
    // character.
    digits[static_cast<std::size_t>(i)] = at < 0 ? 0 : static_cast<std::uint64_t>(at);
  }
  const bool down = increment < 0;
  // The magnitude without overflow at INT64_MIN.
  std::uint64_t rest = down ? std::uint64_t{0} - static_cast<std::uint64_t>(increment) : static_cast<std::uint64_t>(increment);
  const std::uint64_t b = static_cast<std::uint64_t>(base);
  std::uint64_t carry = 0;
  // A carry past the leftmost digit is dropped: in decimal, "999" plus 1 gives "000".
  for (int i = width - 1; i >= 0 && (rest != 0 || carry != 0); --i) {
    const std::uint64_t step = rest % b + carry;
    rest /= b;
    std::uint64_t& d = digits[static_cast<std::size_t>(i)];
    if (!down) {
      const std::uint64_t sum = d + step;
      d = sum % b;
      carry = sum / b;
    } else if (d >= step) {
      d -= step;
      carry = 0;
    } else {
      // Borrows from the next digit: "100" minus 1 gives "099".
      d = d + b - step;
      carry = 1;
    }
  }
  OString out;
  for (std::uint64_t d : digits) out += alphabet[static_cast<int>(d)];
  return out;
}
