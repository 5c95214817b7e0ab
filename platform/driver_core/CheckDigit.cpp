/*
 * Computes a mod 10 check digit from the right with weights 3 and 1, skipping characters that are
 * not digits.
 */
#include "korvane/driver_core/Utility.h"

char CheckDigit_UCC_MOD10(std::string_view text) {
  int sum = 0;
  int weight = 3;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    if (*it < '0' || *it > '9') continue;
    sum += (*it - '0') * weight;
    weight = 4 - weight;
  }
  // "123" gives 3*3 + 2*1 + 1*3 = 14, hence '6'; the outer % 10 turns 10 into 0.
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}
