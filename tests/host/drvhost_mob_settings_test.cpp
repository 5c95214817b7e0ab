// drvhost print with a MOB job's "settings": each key reaches the message bytes through the MOB
// print-ticket controls (golden hex dumps), and bad values fail with one line and no output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DrvhostKit.h"
#include "korvane/testkit/ChildProcess.h"
#include "korvane/testkit/Golden.h"

namespace {

namespace fs = std::filesystem;
using namespace drvhosttest;
using korvane::testkit::AsBytes;
using korvane::testkit::HexDump;
using korvane::testkit::MatchesGolden;

const std::string kSource = KORVANE_SOURCE_DIR;

// The settings are inserted as raw JSON text, so a case can pass a wrong type or an unknown key as
// easily as a good value. The rest of the job stays fixed, which leaves the settings as the one
// cause of any difference in the message.
std::string Job(const std::string& settings) {
  return R"({"family": "MOB", "model": ")" + kSource + R"(/models/mob-sample.ini", "documentName": "Box.txt",
             "pages": [{"draw": [{"kind": "text", "x": 0, "y": 0, "font": "07X5,7,0", "data": "A"}]}],
             "settings": )" + settings + "}";
}

TEST(DrvhostMobSettings, EachKeyReachesTheMessage) {
  const korvane::testkit::ScratchFolder scratch("drvhost-mob-settings");
  // The mode is the expected first byte of the unit: 0x00 with DownloadOption 1, 0x82 with
  // DownloadOption 0 and a batch count reset, and 0x02 in the row that names neither key.
  struct Case {
    const char* golden;
    const char* settings;
    unsigned char mode;
  } cases[] = {
      {"mob_settings_store_only.hex", R"({"DownloadOption": 1})", 0x00},
      {"mob_settings_preselect.hex", R"({"DownloadOption": 0, "BatchCountReset": true})", 0x82},
      {"mob_settings_strokes_reverse.hex",
       R"({"StrokesForwardDirection": 1000, "StrokesReverseDirection": 7, "StrokesReverseMode": 1})", 0x02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    const fs::path job = scratch.Path() / "job.json";
    std::ofstream(job) << Job(c.settings);
    // Each case prints into a folder named after its golden file, so no run meets the output of
    // another.
    const fs::path out = scratch.Path() / c.golden;
    const DrvhostRun r = RunDrvhost({"print", job.string(), "--out", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string unit = ReadFile(out / "unit-01.bin");
    // A shorter unit ends the test here, before its bytes are looked at.
    ASSERT_GT(unit.size(), 49u);
    // Where plain char is signed, 0x82 would read as -126 and not equal 130, hence the cast.
    EXPECT_EQ(static_cast<unsigned char>(unit[0]), c.mode);
    EXPECT_TRUE(MatchesGolden(HexDump(AsBytes(unit)), c.golden));
  }
}

TEST(DrvhostMobSettings, BadValuesFailWithOneLineAndNoOutput) {
  const korvane::testkit::ScratchFolder scratch("drvhost-mob-settings");
  // The numbers lie just outside the limits: 1001 and -1 for a range of 0 to 1000, and 2 where the
  // choices are 0 and 1. The messages list single choices as "one of" and ranges as "0 to 1000".
  struct Case {
    const char* settings;
    const char* message;
  } cases[] = {
      {R"({"Scaling": 1})", "settings: unknown key \"Scaling\""},
      {R"({"DownloadOption": 2})", "settings: \"DownloadOption\" 2 is out of range (one of 1, 0)"},
      {R"({"StrokesForwardDirection": 1001})", "settings: \"StrokesForwardDirection\" 1001 is out of range (0 to 1000)"},
      {R"({"StrokesReverseDirection": -1})", "settings: \"StrokesReverseDirection\" -1 is out of range (0 to 1000)"},
      {R"({"StrokesForwardDirection": 1.5})", "settings: \"StrokesForwardDirection\" must be an integer"},
      {R"({"StrokesReverseMode": 2})", "settings: \"StrokesReverseMode\" 2 is out of range (one of 0, 1)"},
      {R"({"BatchCountReset": "yes"})", "settings: \"BatchCountReset\" must be true, false, 1 or 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    const fs::path job = scratch.Path() / "job.json";
    std::ofstream(job) << Job(c.settings);
    const fs::path out = scratch.Path() / "out";
    const DrvhostRun r = RunDrvhost({"print", job.string(), "--out", out.string()});
    EXPECT_EQ(r.status, 1);
    const auto lines = Lines(r.err);
    // This has to stop the test on failure, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << r.err;
    // The path of the job file must come directly before the message, so the user knows which file
    // to correct.
    EXPECT_NE(lines[0].find(job.string() + ": " + c.message), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
