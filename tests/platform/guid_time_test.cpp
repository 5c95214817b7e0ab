/*
 * Checks the shape and uniqueness of generated GUID texts, the replaceable source behind them, and
 * strftime-style formatting of a SYSTEMTIME.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "korvane/driver_core.h"

TEST(GuidUtility, UniqueUpperCaseTextsAndAnInjectableSource) {
  // Version 4 layout: 8-4-4-4-12 upper-case hex digits, "4" opening the third group, 8/9/A/B the fourth.
  auto hasShape = [](const std::string& g) {
    if (g.size() != 36) return false;
    for (std::size_t i = 0; i < g.size(); ++i) {
      bool dash = i == 8 || i == 13 || i == 18 || i == 23;
      // One comparison catches both a missing dash and a dash in the wrong place.
      if (dash != (g[i] == '-')) return false;
      if (!dash && !std::isxdigit(static_cast<unsigned char>(g[i]))) return false;
      if (!dash && std::islower(static_cast<unsigned char>(g[i]))) return false;
    }
    return g[14] == '4' && std::string("89AB").find(g[19]) != std::string::npos;
  };
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    std::string g = GuidUtility::CreateGuid().Narrow();
    ASSERT_TRUE(hasShape(g)) << g;
    // insert reports false in second when the text was already in the set.
    ASSERT_TRUE(seen.insert(g).second) << g;
  }

  int n = 0;
  // The lambda refers to the local n, so the earlier source must be put back before this test
  // returns.
  auto previous = GuidUtility::SetSource([&n] { return OString::Formatted("G%d", ++n); });
  EXPECT_EQ(GuidUtility::CreateGuid(), OString("G1"));
  EXPECT_EQ(GuidUtility::CreateGuid(), OString("G2"));
  GuidUtility::SetSource(previous);
  EXPECT_EQ(GuidUtility::CreateGuid().GetLength(), 36);
}

TEST(TimeUtility, FormatsWithStrftimeCodesInTheCLocale) {
  SYSTEMTIME t{2026, 3, 0, 7, 9, 5, 0, 0};  // the weekday member is not trusted
  EXPECT_EQ(TimeUtility::FormatSystemTime(t, "%Y-%m-%dT%H:%M:%S"), OString("2026-03-07T09:05:00"));
  // Day 066 is 31 + 28 + 7, as 2026 is not a leap year, and the weekday is worked out from the
  // date.
  EXPECT_EQ(TimeUtility::FormatSystemTime(t, "%A %a %B %b %j %y %I %p %%"),
            OString("Saturday Sat March Mar 066 26 09 AM %"));
  // The last day of a leap year has to reach 366.
  SYSTEMTIME leap{2024, 12, 0, 31, 12, 0, 0, 0};
  EXPECT_EQ(TimeUtility::FormatSystemTime(leap, "%j %A"), OString("366 Tuesday"));
  EXPECT_EQ(TimeUtility::FormatSystemTime(t, ""), OString());
  EXPECT_EQ(TimeUtility::FormatSystemTime(t, "literal"), OString("literal"));
}
