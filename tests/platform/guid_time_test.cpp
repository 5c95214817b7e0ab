#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "korvane/driver_core.h"

TEST(GuidUtility, UniqueUpperCaseTextsAndAnInjectableSource) {
  const std::regex shape("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    std::string g = GuidUtility::CreateGuid().Narrow();
    ASSERT_TRUE(std::regex_match(g, shape)) << g;
    ASSERT_TRUE(seen.insert(g).second) << g;
  }

  int n = 0;
  auto previous = GuidUtility::SetSource([&n] { return OString::Formatted("G%d", ++n); });
  EXPECT_EQ(GuidUtility::CreateGuid(), OString("G1"));
  EXPECT_EQ(GuidUtility::CreateGuid(), OString("G2"));
  GuidUtility::SetSource(previous);
  EXPECT_EQ(GuidUtility::CreateGuid().GetLength(), 36);
}

TEST(TimeUtility, FormatsWithStrftimeCodesInTheCLocale) {
  SYSTEMTIME t{2026, 3, 0, 7, 9, 5, 0, 0};  // the weekday member is not trusted
  EXPECT_EQ(TimeUtility::FormatSystemTime(t, "%Y-%m-%dT%H:%M:%S"), OString("2026-03-07T09:05:00"));
  EXPECT_EQ(TimeUtility::FormatSystemTime(t, "%A %a %B %b %j %y %I %p %%"),
            OString("Saturday Sat March Mar 066 26 09 AM %"));
  SYSTEMTIME leap{2024, 12, 0, 31, 12, 0, 0, 0};
  EXPECT_EQ(TimeUtility::FormatSystemTime(leap, "%j %A"), OString("366 Tuesday"));
  EXPECT_EQ(TimeUtility::FormatSystemTime(t, ""), OString());
  EXPECT_EQ(TimeUtility::FormatSystemTime(t, "literal"), OString("literal"));
}
