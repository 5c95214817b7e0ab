// Golden files: what a test produced, compared byte for byte with a file kept in the tree, and
// hex dumps for binary output that is easier to review as text. Run the tests with
// KORVANE_UPDATE_GOLDEN=1 to rewrite the files on purpose (then read the diff before committing).
// MatchesGolden(actual, name) uses golden/<name> beside the test (KORVANE_TEST_DIR).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

namespace korvane::testkit {

// Sixteen bytes a line, hexadecimal then the printable characters ('.' for the others).
inline std::string HexDump(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (std::size_t line = 0; line < bytes.size(); line += 16) {
    std::string ascii;
    for (std::size_t i = line; i < line + 16; ++i) {
      char cell[4] = "   ";
      if (i < bytes.size()) {
        std::snprintf(cell, sizeof cell, "%02X ", bytes[i]);
        ascii += bytes[i] >= 32 && bytes[i] < 127 ? static_cast<char>(bytes[i]) : '.';
      }
      out += cell;
    }
    out += " " + ascii + "\n";
  }
  return out;
}

inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline bool UpdatingGoldenFiles() {
  const char* update = std::getenv("KORVANE_UPDATE_GOLDEN");
  return update != nullptr && *update == '1';
}

// Compares actual with the file at path, or writes it there when the files are being updated.
// A difference is reported with its offset and what was produced: as text, or for output that is
// not text, as a hex dump of the lines around the first difference.
inline ::testing::AssertionResult MatchesGoldenFile(std::string_view actual, const std::string& path) {
  if (UpdatingGoldenFiles()) {
    std::ofstream out(path, std::ios::binary);
    out.write(actual.data(), static_cast<std::streamsize>(actual.size()));
    if (!out) return ::testing::AssertionFailure() << "cannot write golden file " << path;
    return ::testing::AssertionSuccess();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "missing golden file " << path;
  const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  auto failure = ::testing::AssertionFailure();
  failure << path << " differs at byte " << at << " (expected " << expected.size() << " bytes, got "
          << actual.size() << ")\n";
  const bool text = std::all_of(actual.begin(), actual.end(), [](char c) {
    return c == '\n' || c == '\r' || c == '\t' || static_cast<unsigned char>(c) >= 32;
  });
  if (text) return failure << "--- got:\n" << actual;
  const std::size_t from = at / 16 * 16 >= 32 ? at / 16 * 16 - 32 : 0;
  auto around = [&](std::string_view bytes) {
    if (from >= bytes.size()) return std::string();
    return HexDump(AsBytes(bytes.substr(from, 80)));
  };
  return failure << "--- expected, from byte " << from << ":\n" << around(expected) << "--- got:\n" << around(actual);
}

inline ::testing::AssertionResult MatchesGoldenFile(std::span<const std::uint8_t> actual, const std::string& path) {
  return MatchesGoldenFile(std::string_view(reinterpret_cast<const char*>(actual.data()), actual.size()), path);
}

#ifdef KORVANE_TEST_DIR
inline std::string GoldenPath(const std::string& name) { return std::string(KORVANE_TEST_DIR) + "/golden/" + name; }

inline ::testing::AssertionResult MatchesGolden(std::string_view actual, const std::string& name) {
  return MatchesGoldenFile(actual, GoldenPath(name));
}
inline ::testing::AssertionResult MatchesGolden(std::span<const std::uint8_t> actual, const std::string& name) {
  return MatchesGoldenFile(actual, GoldenPath(name));
}
#endif

}  // namespace korvane::testkit
