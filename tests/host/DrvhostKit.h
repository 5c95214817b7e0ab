// What the tests that run drvhost as a program share: reading its output and running it.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "korvane/testkit/ChildProcess.h"

namespace drvhosttest {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The lines of a text, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

inline const std::string kDrvhost = std::string(KORVANE_BIN_DIR) + "/drvhost";

using DrvhostRun = korvane::testkit::RunOutcome;

// Runs the built drvhost with the arguments, for at most limit.
inline DrvhostRun RunDrvhost(std::vector<std::string> args,
                             korvane::testkit::milliseconds limit = korvane::testkit::milliseconds(60000)) {
  args.insert(args.begin(), kDrvhost);
  return korvane::testkit::RunProgram(args, limit);
}

}  // namespace drvhosttest
