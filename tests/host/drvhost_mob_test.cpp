// drvhost print with MOB jobs: the sample message as one unit named by its message, and the MOB
// job-file and model-file rules, each a one-line error that leaves no output folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DrvhostKit.h"
#include "korvane/testkit/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace drvhosttest;

const std::string kSource = KORVANE_SOURCE_DIR;

TEST(DrvhostMob, PrintsTheSampleMessageAsOneUnit) {
  const korvane::testkit::ScratchFolder scratch("drvhost-mob");
  const fs::path out = scratch.Path() / "out";
  const DrvhostRun r = RunDrvhost({"print", kSource + "/examples/mob-message.json", "--out", out.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("unit 01"), std::string::npos) << r.out;
  // The summary names the unit by its message, not just by its number.
  EXPECT_NE(r.out.find("message Sample Message (store and select)"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_regular_file(out / "unit-01.bin"));
  // The whole job must fit in one unit, so a second file would mean the message was split.
  EXPECT_FALSE(fs::exists(out / "unit-02.bin"));
}

TEST(DrvhostMob, BadJobsFailWithOneLineAndNoOutput) {
  const korvane::testkit::ScratchFolder scratch("drvhost-mob");
  const std::string model = kSource + "/models/mob-sample.ini";
  // This model lists one stock, Plain, whose section holds nothing but a part number. It names no
  // current stock, yet the expected error calls Plain the current one. The file lies beside
  // job.json, and the last row names it without a folder.
  std::ofstream(scratch.Path() / "nostock.ini")
      << "[Printer]\nFamily=MOB\nStocks=Plain\n[~Stock:Plain]\nResolution.PartNumber=P1\n";
  const struct Row {
    const char* what;
    std::string job;
    std::string message;
  } rows[] = {
      {"a setting no control of the configuration module has",
       R"({"family": "MOB", "model": ")" + model + R"(", "settings": {"Scaling": 1}, "pages": [{}]})",
       "settings: unknown key \"Scaling\""},
      {"a NUL in the document name",
       R"({"family": "MOB", "model": ")" + model + R"(", "documentName": "a\u0000b", "pages": [{}]})",
       "\"documentName\" holds a NUL character"},
      {"a clock offset the printer cannot hold",
       R"({"family": "MOB", "model": ")" + model +
           R"(", "pages": [{"draw": [{"kind": "text", "x": 0, "y": 0, "font": "07X5,7,0", "data": )"
           R"([{"clock": {"format": "%d", "offset": {"days": -1}}}]}]}]})",
       "page 1, drawing call 1: clock offset \"days\" -1 is out of range for MOB (0 to 65535)"},
      {"a current stock the model cannot build",
       R"({"family": "MOB", "model": "nostock.ini", "pages": [{}]})", "cannot build its current stock \"Plain\""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const fs::path job = scratch.Path() / "job.json";
    std::ofstream(job) << r.job;
    const fs::path out = scratch.Path() / "out";
    const DrvhostRun run = RunDrvhost({"print", job.string(), "--out", out.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    const auto lines = Lines(run.err);
    // Stops the test unless there is exactly one line, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find(r.message), std::string::npos) << lines[0];
    // The folder must not exist even for errors found late, such as in a drawing call or while
    // building the stock.
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
