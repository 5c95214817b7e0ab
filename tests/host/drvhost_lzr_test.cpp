// drvhost print with the sample LZR job: every object kind the laser takes, pinned in its project
// unit (the graphics file names end in four hex digits of a fresh GUID, written here as XXXX).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DrvhostKit.h"
#include "korvane/testkit/ChildProcess.h"
#include "korvane/testkit/Golden.h"

namespace {

namespace fs = std::filesystem;
using namespace drvhosttest;

const std::string kSource = KORVANE_SOURCE_DIR;

// Reads the file as raw bytes. One that cannot be opened gives an empty string instead of an
// exception, so a missing unit shows up in the line counts and the golden comparison.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the four changing characters between the project name and ".bmp", so "Sample
// Project_1A2F.bmp" becomes "Sample Project_XXXX.bmp". Without this the golden file would differ
// on every run. Other uses of the name stay as they are.
std::string MaskNames(std::string text) {
  static const std::string kName = "Sample Project_";
  // The replacement is as long as what it replaces, so positions found earlier stay valid while
  // the text is edited in place.
  for (std::size_t at = text.find(kName); at != std::string::npos; at = text.find(kName, at + 1))
    if (text.compare(at + kName.size() + 4, 4, ".bmp") == 0) text.replace(at + kName.size(), 4, "XXXX");
  return text;
}

TEST(DrvhostLzr, PrintsTheSampleProjectWithEveryObjectKind) {
  const korvane::testkit::ScratchFolder scratch("drvhost-lzr");
  const fs::path out = scratch.Path() / "out";
  const DrvhostRun r = RunDrvhost({"print", kSource + "/examples/lzr-project.json", "--out", out.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string uploads = Read(out / "unit-01.bin");
  const std::string project = Read(out / "unit-02.bin");
  // The golden file holds both units joined together and cannot show where one ends. These counts
  // pin the split: one line feed in the first unit, two in the second.
  EXPECT_EQ(std::count(uploads.begin(), uploads.end(), '\n'), 1);
  EXPECT_EQ(std::count(project.begin(), project.end(), '\n'), 2);
  EXPECT_TRUE(korvane::testkit::MatchesGolden(MaskNames(uploads + project), "lzr_project.txt"));
}

TEST(DrvhostLzr, BadDrawingKeysAreRefusedWithOneLineAndNoOutput) {
  const korvane::testkit::ScratchFolder scratch("drvhost-lzr");
  // Some rows expect just the quoted key, which leaves the rest of the wording free to change.
  const struct {
    const char* call;
    const char* message;
  } rows[] = {
      {R"({"kind": "box", "x": 0, "y": 0, "width": 10, "height": 10, "shape": "triangle"})",
       "\"shape\" must be \"rectangle\", \"circle\" or \"ellipse\""},
      {R"({"kind": "text", "x": 0, "y": 0, "font": "Arial", "data": "a", "widthFactor": -1})", "\"widthFactor\" is out of range"},
      {R"({"kind": "text", "x": 0, "y": 0, "font": "Arial", "data": "a", "fontWidth": -1})", "\"fontWidth\""},
      {R"({"kind": "text", "x": 0, "y": 0, "font": "Arial", "data": "a", "fixedPitch": 1})", "\"fixedPitch\""},
      {R"({"kind": "barcode1d", "x": 0, "y": 0, "width": 9, "height": 9, "symbology": 9, "data": "1", "supplementDigits": 70000})",
       "\"supplementDigits\""},
      {R"({"kind": "barcode2d", "x": 0, "y": 0, "width": 9, "height": 9, "symbology": "composite", "data": "1", "compositeType": "a"})",
       "\"compositeType\""},
      {R"({"kind": "line", "x": 0, "y": 0, "length": 9, "x2": 40000})", "\"x2\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.call);
    const fs::path job = scratch.Path() / "job.json";
    // The row's call becomes the sole drawing call of a one-page job. Opening the stream empties
    // the previous row's job file.
    std::ofstream(job) << R"({"family": "LZR", "model": ")" + kSource + R"(/models/lzr-sample.ini", "pages": [{"draw": [)"
                       << row.call << "]}]}";
    const fs::path out = scratch.Path() / "out";
    const DrvhostRun run = RunDrvhost({"print", job.string(), "--out", out.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    // One line feed means one line of error text, however long the message.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // As no row may create the folder, all rows can use the same path.
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
