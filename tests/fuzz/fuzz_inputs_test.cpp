// Runs one fuzz target's input function on each of its seed inputs (KORVANE_FUZZ_SEEDS) and kept
// crash inputs (KORVANE_FUZZ_REGRESSIONS), one test case per file, in the suite named after the
// target. An input that crashes, trips a
// sanitizer, throws or fails a target's check fails its case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

const char* const kSuite = "fuzz_" KORVANE_FUZZ_TARGET;

// The files of a folder of the source tree.
std::vector<fs::path> Inputs(const char* folder) {
  std::vector<fs::path> files;
  const fs::path dir = fs::path(KORVANE_SOURCE_DIR) / folder;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string CaseName(const std::string& kind, const fs::path& file) {
  std::string name = kind + "_" + file.filename().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class RunInput : public testing::Test {
public:
  explicit RunInput(fs::path file) : file_(std::move(file)) {}
  void TestBody() override {
    std::ifstream in(file_, std::ios::binary);
    ASSERT_TRUE(in) << file_;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0)
        << file_;
  }

private:
  fs::path file_;
};

// A target without seeds would pass without running anything.
class HasSeeds : public testing::Test {
public:
  void TestBody() override { EXPECT_FALSE(Inputs(KORVANE_FUZZ_SEEDS).empty()) << "no seeds in " KORVANE_FUZZ_SEEDS; }
};

const bool registered = [] {
  testing::RegisterTest(kSuite, "has_seeds", nullptr, nullptr, __FILE__, __LINE__,
                        []() -> testing::Test* { return new HasSeeds(); });
  for (const auto& [kind, root] : {std::pair{"seed", KORVANE_FUZZ_SEEDS}, std::pair{"regression", KORVANE_FUZZ_REGRESSIONS}}) {
    for (const fs::path& file : Inputs(root)) {
      testing::RegisterTest(kSuite, CaseName(kind, file).c_str(), nullptr, file.string().c_str(), __FILE__, __LINE__,
                            [file]() -> testing::Test* { return new RunInput(file); });
    }
  }
  return true;
}();

}  // namespace
