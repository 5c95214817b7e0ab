// drvhost print with a job's print-ticket "settings": each TRV key reaches the job data through the
// TRV configuration module's controls (store only, pre-select before select, the label's stroke
// pitch), and a key no control has or a value outside its control's range stops the job with a
// one-line error naming it and no output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DrvhostKit.h"

namespace {

namespace fs = std::filesystem;
using namespace drvhosttest;

const std::string kSource = KORVANE_SOURCE_DIR;

class PrintSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("drvhost-settings-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Prints an empty-page TRV job on the sample model with the given "settings" member.
  DrvhostRun Print(const std::string& settings, const std::string& name = "job") {
    const fs::path job = dir_ / (name + ".json");
    std::ofstream(job) << R"({"family": "TRV", "model": ")" << kSource << R"(/models/trv-sample.ini",)"
                       << R"( "documentName": "Settings.txt", "settings": )" << settings
                       << R"(, "pages": [{"pageType": 0, "draw": []}]})";
    out_ = dir_ / (name + "-out");
    return RunDrvhost({"print", job.string(), "--out", out_.string()});
  }
  std::string Unit(int n) const {
    char name[16];
    std::snprintf(name, sizeof name, "unit-%02d.bin", n);
    return ReadFile(out_ / name);
  }
  // What each unit is, as drvhost names it.
  static std::vector<std::string> UnitKinds(const DrvhostRun& run) {
    std::vector<std::string> kinds;
    for (const std::string& line : Lines(run.out)) {
      if (line.rfind("unit ", 0) != 0) continue;
      const std::size_t bytes = line.find("bytes  ");
      kinds.push_back(bytes == std::string::npos ? line : line.substr(bytes + 7));
    }
    return kinds;
  }
  // The label's stroke pitch in millimetres, or "" when it has none.
  static std::string StrokePitch(const std::string& label) {
    const std::size_t at = label.find("<strokePitch>");
    if (at == std::string::npos) return "";
    const std::size_t open = label.find("<mm>", at);
    const std::size_t close = label.find("</mm>", open);
    return open == std::string::npos || close == std::string::npos ? "?" : label.substr(open + 4, close - open - 4);
  }

  fs::path dir_;
  fs::path out_;
};

TEST_F(PrintSettingsTest, EachSettingShapesTheJobData) {
  const std::string kLabel = "label file Settings.lbl";
  const std::string kSelect = "select Settings.lbl";
  struct Case {
    const char* settings;
    std::vector<std::string> units;
    const char* strokePitch;  // of the label ("" none)
  };
  const std::vector<Case> cases = {
      {"{}", {kLabel, kSelect}, ""},
      {R"({"DownloadOption": 1})", {kLabel}, ""},
      {R"({"DownloadOption": 0})", {kLabel, kSelect}, ""},
      {R"({"BatchCountReset": true})", {kLabel, "pre-select", kSelect}, ""},
      {R"({"BatchCountReset": 0})", {kLabel, kSelect}, ""},
      {R"({"DownloadOption": 1, "BatchCountReset": 1})", {kLabel}, ""},
      {R"({"UseDefaultScaling": false, "ScalingMillimetersPerStroke": 0.15})", {kLabel, kSelect}, "0.15"},
      {R"({"UseDefaultScaling": 0, "ScalingMillimetersPerStroke": 0.3})", {kLabel, kSelect}, "0.30"},
      {R"({"UseDefaultScaling": 0})", {kLabel, kSelect}, "0.25"},  // the model's default pitch
      {R"({"ScalingMillimetersPerStroke": 0.15})", {kLabel, kSelect}, ""},  // the printer's own pitch still
  };
  int n = 0;
  for (const Case& c : cases) {
    const DrvhostRun run = Print(c.settings, "job" + std::to_string(++n));
    ASSERT_EQ(run.status, 0) << c.settings << "\n" << run.err;
    EXPECT_EQ(run.err, "") << c.settings;
    EXPECT_EQ(UnitKinds(run), c.units) << c.settings << "\n" << run.out;
    EXPECT_EQ(StrokePitch(Unit(1)), c.strokePitch) << c.settings;
    if (c.units.size() == 3) {
      EXPECT_EQ(Unit(2), std::string("\x07\x00\x04\x05\x00\x00\x00\x00\x00", 9)) << c.settings;
    }
  }
}

TEST_F(PrintSettingsTest, AnUnknownKeyOrAValueOutOfRangeStopsTheJob) {
  struct Case {
    const char* settings;
    const char* error;  // what the message says after the job file's name
  };
  const std::vector<Case> cases = {
      {R"({"Foo": 1})", "settings: unknown key \"Foo\""},
      {R"({"downloadoption": 1})", "settings: unknown key \"downloadoption\""},
      {R"({"MediaSize": 257})", "settings: unknown key \"MediaSize\""},
      {R"({"DownloadOption": 2})", "settings: \"DownloadOption\" 2 is out of range (one of 1, 0)"},
      {R"({"DownloadOption": "1"})", "settings: \"DownloadOption\" must be an integer"},
      {R"({"BatchCountReset": 2})", "settings: \"BatchCountReset\" 2 is out of range"},
      {R"({"UseDefaultScaling": "no"})", "settings: \"UseDefaultScaling\" must be true, false, 1 or 0"},
      {R"({"ScalingMillimetersPerStroke": 0.5})",
       "settings: \"ScalingMillimetersPerStroke\" 0.5 is out of range (0.1 to 0.3)"},
      {R"({"ScalingMillimetersPerStroke": 0.05})", "settings: \"ScalingMillimetersPerStroke\" 0.05 is out of range"},
      {R"({"DownloadOption": 1, "Foo": 1})", "settings: unknown key \"Foo\""},
      {R"([1])", "\"settings\" must be an object"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "bad" + std::to_string(++n);
    const DrvhostRun run = Print(c.settings, name);
    EXPECT_EQ(run.status, 1) << c.settings;
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 1u) << c.settings << "\n" << run.err;
    EXPECT_EQ(lines[0].rfind("drvhost: " + (dir_ / (name + ".json")).string() + ": ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.error), std::string::npos) << c.settings << "\n" << lines[0];
    EXPECT_FALSE(fs::exists(out_)) << c.settings;
  }
}

}  // namespace
