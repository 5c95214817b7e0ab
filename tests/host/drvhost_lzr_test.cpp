// drvhost print with the sample LZR job: every object kind the laser takes, pinned in its project
// unit (the graphics file names end in four hex digits of a fresh GUID, written here as XXXX).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "DrvhostKit.h"
#include "korvane/testkit/ChildProcess.h"
#include "korvane/testkit/Golden.h"

namespace {

namespace fs = std::filesystem;
using namespace drvhosttest;

const std::string kSource = KORVANE_SOURCE_DIR;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string MaskNames(const std::string& text) {
  return std::regex_replace(text, std::regex("Sample Project_[0-9A-F]{4}\\.bmp"), "Sample Project_XXXX.bmp");
}

TEST(DrvhostLzr, PrintsTheSampleProjectWithEveryObjectKind) {
  const korvane::testkit::ScratchFolder scratch("drvhost-lzr");
  const fs::path out = scratch.Path() / "out";
  const DrvhostRun r = RunDrvhost({"print", kSource + "/examples/lzr-project.json", "--out", out.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string uploads = Read(out / "unit-01.bin");
  const std::string project = Read(out / "unit-02.bin");
  EXPECT_EQ(std::count(uploads.begin(), uploads.end(), '\n'), 1);
  EXPECT_EQ(std::count(project.begin(), project.end(), '\n'), 2);
  EXPECT_TRUE(korvane::testkit::MatchesGolden(MaskNames(uploads + project), "lzr_project.txt"));
}

TEST(DrvhostLzr, ShapesOfNoKnownKindAreRefused) {
  const korvane::testkit::ScratchFolder scratch("drvhost-lzr");
  const fs::path job = scratch.Path() / "job.json";
  std::ofstream(job) << R"({"family": "LZR", "model": ")" + kSource + R"(/models/lzr-sample.ini", "pages": [{"draw": [)"
                     << R"({"kind": "box", "x": 0, "y": 0, "width": 10, "height": 10, "shape": "triangle"}]}]})";
  const DrvhostRun run = RunDrvhost({"print", job.string(), "--out", (scratch.Path() / "out").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("\"shape\" must be \"rectangle\", \"circle\" or \"ellipse\""), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(scratch.Path() / "out"));
}

}  // namespace
