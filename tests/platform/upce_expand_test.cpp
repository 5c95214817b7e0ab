// UPCE_Expand: the UPC-A digits of a UPC-E number after its number-system digit, by the GS1
// zero-suppression rules; anything that is not a UPC-E number comes back unchanged.
#include <gtest/gtest.h>

#include "korvane/driver_core/Utility.h"

TEST(UpceExpand, Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"0123450", "12000003455"},  // last digit 0-2: manufacturer d1 d2 d6 0 0, product 0 0 d3 d4 d5
      {"0123451", "12100003454"},
      {"0123452", "12200003453"},
      {"0123453", "12300000451"},  // 3: d1 d2 d3 0 0, product 0 0 0 d4 d5
      {"0123454", "12340000053"},  // 4: d1 d2 d3 d4 0, product 0 0 0 0 d5
      {"0123455", "12345000058"},  // 5-9: d1..d5, product 0 0 0 0 d6
      {"01234565", "12345000065"}, // with its check digit, worked out again
      {"123456", "12345000065"},   // six digits: number system 0
      {"1123456", "12345000062"},  // number system 1
      {"2123456", "2123456"},      // no other number system
      {"12345", "12345"},
      {"123456789", "123456789"},
      {"12a456", "12a456"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(UPCE_Expand(in), OString(out)) << in;
}
