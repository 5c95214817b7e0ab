// What the tests that run drvhost as a program share: reading its output and running it.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// A word for the shell, in single quotes.
inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct DrvhostRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built drvhost with the arguments, for at most 60 seconds. Its output goes through two
// files in the scratch folder, which are removed again.
inline DrvhostRun RunDrvhost(const std::vector<std::string>& args, const fs::path& scratch) {
  std::string command = "timeout 60 " + Quote(std::string(KORVANE_BIN_DIR) + "/drvhost");
  for (const std::string& a : args) command += " " + Quote(a);
  command += " >" + Quote((scratch / "stdout").string()) + " 2>" + Quote((scratch / "stderr").string());
  const int raw = std::system(command.c_str());
  DrvhostRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(scratch / "stdout"), ReadFile(scratch / "stderr")};
  fs::remove(scratch / "stdout");
  fs::remove(scratch / "stderr");
  return run;
}

}  // namespace drvhosttest
