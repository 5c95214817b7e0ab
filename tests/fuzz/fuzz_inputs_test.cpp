// Runs one fuzz target's input function on each of its seed inputs and kept crash inputs, one
// test case per file. An input that crashes, trips a sanitizer or fails a target's check kills
// its case.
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

std::vector<fs::path> Inputs() {
  std::vector<fs::path> files;
  for (const char* root : {"/fuzz/corpus/", "/tests/fuzz/regressions/"}) {
    const fs::path dir = fs::path(KORVANE_SOURCE_DIR + std::string(root)) / KORVANE_FUZZ_TARGET;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzInput : public testing::TestWithParam<fs::path> {};

TEST_P(FuzzInput, RunsClean) {
  std::ifstream in(GetParam(), std::ios::binary);
  ASSERT_TRUE(in) << GetParam();
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
}

std::string CaseName(const testing::TestParamInfo<fs::path>& info) {
  const std::string kind = info.param.parent_path().parent_path().filename() == "corpus" ? "seed_" : "regression_";
  std::string name = kind + info.param.filename().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Files, FuzzInput, testing::ValuesIn(Inputs()), CaseName);

// A target without any input would pass without running.
TEST(FuzzInputs, TargetHasSeeds) { EXPECT_FALSE(Inputs().empty()) << KORVANE_FUZZ_TARGET; }

}  // namespace
