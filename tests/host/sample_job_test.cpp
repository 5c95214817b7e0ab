// The sample TRV job prints a label that uses every kind of drawing call, a counter and clocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the built drvhost program on the example TRV job and checks the three unit files it writes:
// image, label, then select. The files are read into strings and the output folder is removed
// before their contents are checked. A file that cannot be opened reads as an empty string, so a
// missing unit shows up as a failed comparison.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file name in a file unit's header.
std::string FileName(const std::string& unit) {
  // 11 is the length of "<file_name>". If either tag is absent the result is empty.
  const std::size_t from = unit.find("<file_name>"), to = unit.find("</file_name>");
  return from == std::string::npos || to == std::string::npos ? "" : unit.substr(from + 11, to - from - 11);
}

}  // namespace

TEST(SampleJob, WritesTheImageLabelAndSelectUnits) {
  const fs::path out = fs::temp_directory_path() / ("sample-job-" + std::to_string(getpid()));
  fs::remove_all(out);
  const std::string cmd = std::string(KORVANE_BIN_DIR) + "/drvhost print " + KORVANE_SOURCE_DIR +
                          "/examples/trv-label.json --out " + out.string() + " > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::string image = Read(out / "unit-01.bin"), label = Read(out / "unit-02.bin"), select = Read(out / "unit-03.bin");
  // Must come before remove_all, after which it would hold whatever the run wrote.
  EXPECT_FALSE(fs::exists(out / "unit-04.bin"));
  fs::remove_all(out);

  EXPECT_EQ(FileName(image), "Sample Label_gfx.bmp");
  // A BMP file begins with the letters BM.
  EXPECT_NE(image.find("BM"), std::string::npos);
  EXPECT_EQ(FileName(label), "Sample Label.lbl");
  EXPECT_NE(select.find("Sample Label.lbl"), std::string::npos);
  // The parts are searched for one by one, so their order and number are not checked.
  for (const char* part : {"<textElement>", "<mrc>", "<hrc>", "<bitPatternElement>", "<fileName>image//Sample Label_gfx.bmp",
                           "<transformFunction>Counter</transformFunction>", "<transformFunction>FormatTime</transformFunction>",
                           "<transformFunction>OffsetTime</transformFunction>", "<transformFunction>MrcCreator</transformFunction>",
                           "<parameterName>ECCLevel</parameterName>",
                           "<typeface>1</typeface>"})  // the typeface of the model's font "1,7,1"
    EXPECT_NE(label.find(part), std::string::npos) << part;
}
