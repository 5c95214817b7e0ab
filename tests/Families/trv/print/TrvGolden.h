// Golden-file comparison for the TRV tests. Files live in golden/ beside the test; run with
// KORVANE_UPDATE_GOLDEN=1 to rewrite them on purpose (then read the diff before committing).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

inline ::testing::AssertionResult MatchesGolden(const std::string& actual, const std::string& name) {
  const std::string path = std::string(KORVANE_TEST_DIR) + "/golden/" + name;
  if (const char* update = std::getenv("KORVANE_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(path, std::ios::binary) << actual;
    return ::testing::AssertionSuccess();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "missing golden file " << path;
  const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  return ::testing::AssertionFailure()
         << name << " differs at byte " << at << " (expected " << expected.size() << " bytes, got "
         << actual.size() << ")\n--- got:\n" << actual;
}
