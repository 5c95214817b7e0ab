// drvhost against printer-emulator --family THP on loopback, on the real clock: a printed THP job
// sent raw with each page's state shown, status and info, and the faults a printer can show. Every
// process is bounded in time.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../../e2e/E2eKit.h"

namespace {

using namespace e2e;
using std::chrono::seconds;

// The sample job and model that the tests below pass to drvhost; the emulator gets the same kit,
// so both ends speak THP.
const FamilyKit kThp{"THP", kSource + "/examples/thp-label.json", kSource + "/models/thp-sample.ini"};

// Prints the sample job with drvhost before each test, so a test starts with finished units on
// disk and only has to send them.
struct ThpLoopback : ::testing::Test {
  void SetUp() override {
    if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
    // The process id keeps parallel runs of the binary apart. Tests within one process share the
    // name, hence the removal before printing.
    units = fs::temp_directory_path() / ("korvane-thp-units-" + std::to_string(getpid()));
    fs::remove_all(units);
    const Outcome print = Drvhost({"print", kThp.sampleJob, "--out", units.string()}, seconds(30));
    // A fatal failure in SetUp keeps the test body from running, so no test sends a half-printed
    // folder.
    ASSERT_EQ(print.status, 0) << print.err;
  }
  void TearDown() override { fs::remove_all(units); }
  // Sends the units as they lie in the folder, without naming a model. The 40 s bound covers the
  // slow replies of the fault rows as well as a normal send.
  Outcome Send(const Emulator& emulator) {
    return Drvhost({"send", units.string(), "--printer", emulator.address}, seconds(40));
  }
  fs::path units;
};

TEST_F(ThpLoopback, APrintedJobReachesThePrinterAndEachPagesStateIsShown) {
  Emulator emulator({"--status", "4002"}, {}, Requests::Quiet, kThp);
  ASSERT_FALSE(emulator.address.empty()) << emulator.child.err;
  const Outcome send = Send(emulator);
  ASSERT_EQ(send.status, 0) << send.err;
  // The newline is part of the search: a line with a further code after 0x00000003 would not
  // match.
  EXPECT_NE(send.out.find("page 1: printer state, status codes: 0x00000003\n"), std::string::npos) << send.out;
  EXPECT_NE(send.out.find("page 2: printer state, status codes: 0x00000003\n"), std::string::npos) << send.out;

  const Outcome status = Drvhost({"status", "--model", kThp.model, "--printer", emulator.address}, seconds(20));
  ASSERT_EQ(status.status, 0) << status.err;
  EXPECT_NE(status.out.find("status codes: 0x00000003\n"), std::string::npos) << status.out;

  // Stop ends the emulator and returns its report of what it holds, so it has to come after the
  // status query.
  const std::string held = emulator.Stop();
  EXPECT_NE(held.find("2 designs\n"), std::string::npos) << held;
  EXPECT_NE(held.find("design Sample Label.Design"), std::string::npos) << held;
}

TEST_F(ThpLoopback, InfoShowsTheFifteenSettings) {
  // Two settings are preset, one of them a negative decimal; 95 is left alone and has to show its
  // default of 100.
  Emulator emulator({"--setting", "25=240", "--setting", "58=-12.5"}, {}, Requests::Quiet, kThp);
  ASSERT_FALSE(emulator.address.empty());
  const Outcome info = Drvhost({"info", "--model", kThp.model, "--printer", emulator.address}, seconds(40));
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("  PrintSpeed (25): 240 (50 to 1000, scale 1)\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("  XOffset (58): -12.5 (-1535 to 1535, scale 1)\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("  CurrentAdjust (95): 100 (80 to 120, scale 1)\n"), std::string::npos) << info.out;
}

// Faults of the printer: one line, exit 1, within the bounds; the emulator keeps serving, and the
// next run to a healthy printer succeeds. Slow but in time succeeds. (Floods are bounded by the
// 64 KiB a reply may take; the raw route's tests show it on the manual clock.)
TEST_F(ThpLoopback, PrinterFaultsFailInBoundsOrSucceedWhenInTime) {
  // Each row gives the emulator options, whether the send succeeds, and the text expected on
  // stderr, which is not looked at when ok is true. The rows lie on both sides of the limits: a
  // reply 1500 ms late is within the 5000 ms wait and one 6000 ms late is not; a flood of 1000
  // still fits into 65536 bytes and one of 70000 does not.
  const struct {
    std::vector<std::string> options;
    bool ok;
    const char* line;
  } rows[] = {
      {{"--fault", "noreply@1"}, false, "page 1 gave no status: no reply within 5000 ms"},
      {{"--fault", "late=6000@1"}, false, "page 1 gave no status: no reply within 5000 ms"},
      {{"--fault", "noetb@1"}, false, "page 1 gave no status: the reply was not whole"},
      {{"--fault", "close@1"}, false, "page 1 gave no status: the connection was closed"},
      {{"--close-after", "100"}, false, "failed at unit-0"},
      {{"--fault", "late=1500@1"}, true, ""},
      {{"--trickle", "256/5"}, true, ""},
      {{"--fault", "flood=1000@1"}, true, ""},
      {{"--fault", "flood=70000@1"}, false, "page 1 gave no status: no whole reply within 65536 bytes"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.options[0] + " " + (row.options.size() > 1 ? row.options[1] : ""));
    // A new emulator for each row, so that no fault carries over into the next.
    Emulator emulator(row.options, {}, Requests::Quiet, kThp);
    ASSERT_FALSE(emulator.address.empty());
    const Outcome send = Send(emulator);
    if (row.ok) {
      EXPECT_EQ(send.status, 0) << send.err;
      continue;
    }
    EXPECT_EQ(send.status, 1) << send.out;
    EXPECT_NE(send.err.find(row.line), std::string::npos) << send.err;
    // Exactly one newline means one error line: a second message following the first would fail
    // here.
    EXPECT_EQ(std::count(send.err.begin(), send.err.end(), '\n'), 1) << send.err;
    // Still serving: the next status exchange is answered.
    const Outcome status = Drvhost({"status", "--model", kThp.model, "--printer", emulator.address}, seconds(20));
    EXPECT_EQ(status.status, 0) << status.err;
  }
}

// A printer that answers nothing and one whose reply carries another id must end in the same
// message, with no settings shown as if they were read.
TEST_F(ThpLoopback, ASilentPrinterOrAnotherIdFailsInfoInBounds) {
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--silent"}, std::vector<std::string>{"--fault", "otherid@60"}}) {
    Emulator emulator(options, {}, Requests::Quiet, kThp);
    ASSERT_FALSE(emulator.address.empty());
    // The bound has to lie above the 30000 ms read time-out that online_settings_test.cpp
    // measures, or the process would be stopped before it could report the failure.
    const Outcome info = Drvhost({"info", "--model", kThp.model, "--printer", emulator.address}, seconds(45));
    EXPECT_EQ(info.status, 1) << info.out;
    EXPECT_NE(info.err.find("gave no settings"), std::string::npos) << info.err;
  }
}

// A copy of the sample model whose registry folder is a scratch folder of the test.
struct ScratchModel {
  ScratchModel() {
    folder = fs::temp_directory_path() / ("korvane-thp-model-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string text = ReadFile(kThp.model);
    // Replaces from the key to the end of its line and keeps the newline, so the lines after it
    // stay whole. The model must have a Registry= line: without one, at is npos and replace throws
    // std::out_of_range. The new value is relative, and the tests expect store beside thp.ini.
    const auto at = text.find("Registry=");
    text.replace(at, text.find('\n', at) - at, "Registry=store");
    model = (folder / "thp.ini").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // drvhost opens it.
    std::ofstream(model) << text;
  }
  // Runs on the early return of a failed ASSERT too, so the scratch registry does not outlive its
  // test.
  ~ScratchModel() { fs::remove_all(folder); }
  fs::path folder;
  std::string model;
};

TEST(ThpSettingsLoopback, SettingsReachThePrinterAndTheRegistry) {
  if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
  ScratchModel m;
  Emulator emulator({}, {}, Requests::Quiet, kThp);
  ASSERT_FALSE(emulator.address.empty());
  // Three values are given, yet the lines checked below include 95 with its default of 100:
  // settings that were not named are written as well.
  const Outcome set = Drvhost({"settings", "--model", m.model, "--printer", emulator.address, "PrintSpeed=200",
                               "HeadPreassure=2.5", "XOffset=-12.5"},
                              seconds(40));
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_NE(set.out.find("wrote SettingsById=25,200,0\n"), std::string::npos) << set.out;
  EXPECT_NE(set.out.find("wrote SettingsDouble=235,2.5,0\n"), std::string::npos) << set.out;
  // The last field is 1 here and 0 in the lines above; it marks the final line of a write, as
  // SettingCommandText's last argument does.
  EXPECT_NE(set.out.find("wrote SettingsById=95,100,1\n"), std::string::npos) << set.out;
  EXPECT_TRUE(fs::exists(m.folder / "store" / "registry.json"));
  const std::string held = emulator.Stop();
  // The space after the number matters: without it 2000 would match as well.
  EXPECT_NE(held.find("setting 25 = 200 "), std::string::npos) << held;
  EXPECT_NE(held.find("setting 58 = -12.5 "), std::string::npos) << held;
}

TEST(ThpSettingsLoopback, BadArgumentsAndASilentPrinterWriteNothing) {
  if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
  ScratchModel m;
  {
    // The value is a good one, so only the missing reply can fail this run. The block ends the
    // silent emulator before the answering one starts.
    Emulator silent({"--silent"}, {}, Requests::Quiet, kThp);
    ASSERT_FALSE(silent.address.empty());
    const Outcome set = Drvhost({"settings", "--model", m.model, "--printer", silent.address, "PrintSpeed=200"}, seconds(45));
    EXPECT_EQ(set.status, 1);
    EXPECT_NE(set.err.find("gave no settings"), std::string::npos) << set.err;
    EXPECT_NE(set.err.find("nothing written"), std::string::npos) << set.err;
    EXPECT_FALSE(fs::exists(m.folder / "store" / "registry.json"));
    // The default of 100 shows that the 200 was not sent.
    EXPECT_NE(silent.Stop().find("setting 25 = 100 "), std::string::npos);
  }
  Emulator emulator({}, {}, Requests::Quiet, kThp);
  ASSERT_FALSE(emulator.address.empty());
  // Each row breaks one rule: the KEY=VALUE form, an empty key, a repeated key, a name that is no
  // printer setting, a range or a number type. PrintOption is refused here because it belongs to a
  // job, as the next test shows.
  const struct {
    std::vector<std::string> values;
    const char* line;
  } rows[] = {
      {{"PrintSpeed"}, "is not KEY=VALUE"},
      {{"=5"}, "has no key"},
      {{"Delay=1", "Delay=2"}, "\"Delay\" is given twice"},
      {{"Speed=1"}, "\"Speed\" is not a printer setting"},
      {{"PrintOption=1"}, "\"PrintOption\" is not a printer setting"},
      {{"PrintSpeed=5000"}, "\"PrintSpeed\" 5000 is out of range (50 to 1000)"},
      {{"PrintSpeed=fast"}, "\"PrintSpeed\" must be an integer"},
      {{"XOffset=-2000"}, "\"XOffset\" -2000 is out of range (-1535 to 1535)"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> args = {"settings", "--model", m.model, "--printer", emulator.address};
    args.insert(args.end(), row.values.begin(), row.values.end());
    const Outcome set = Drvhost(args, seconds(40));
    EXPECT_EQ(set.status, 1) << row.line;
    EXPECT_NE(set.err.find(row.line), std::string::npos) << set.err;
    EXPECT_EQ(std::count(set.err.begin(), set.err.end(), '\n'), 1) << set.err;
  }
  // One emulator and one registry folder serve all the rows, so these two checks after the loop
  // cover every refused run at once.
  EXPECT_FALSE(fs::exists(m.folder / "store" / "registry.json"));
  EXPECT_NE(emulator.Stop().find("setting 25 = 100 "), std::string::npos);
}

TEST(ThpSettingsLoopback, AJobTakesPrintOptionAndRefusesPrinterSettings) {
  if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
  ScratchModel m;
  nlohmann::json job = nlohmann::json::parse(ReadFile(kThp.sampleJob));
  // The job is written to the scratch folder, where the sample's relative paths would no longer
  // fit. The model is set to the scratch copy, and relative draw files are put on the sample job's
  // own folder; absolute ones stay as they are.
  job["model"] = m.model;
  if (job.contains("pages"))
    for (auto& page : job["pages"])
      for (auto& draw : page["draw"])
        if (draw.contains("file") && draw["file"].is_string() && fs::path(draw["file"].get<std::string>()).is_relative())
          draw["file"] = (fs::path(kThp.sampleJob).parent_path() / draw["file"].get<std::string>()).string();
  // The double braces build an object with one pair, which replaces any settings the sample has.
  job["settings"] = {{"PrintOption", 1}};
  const std::string file = (m.folder / "job.json").string();
  std::ofstream(file) << job.dump();
  const Outcome print = Drvhost({"print", file, "--out", (m.folder / "out").string()}, seconds(30));
  ASSERT_EQ(print.status, 0) << print.err;
  EXPECT_NE(ReadFile(m.folder / "out" / "unit-01.bin").find(",0,1,1,28,"), std::string::npos);

  // Replaces the whole object again, so PrintOption is gone and PrintSpeed alone causes the
  // refusal.
  job["settings"] = {{"PrintSpeed", 200}};
  std::ofstream(file) << job.dump();
  const Outcome refused = Drvhost({"print", file, "--out", (m.folder / "out2").string()}, seconds(30));
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("\"PrintSpeed\" is a printer setting"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("drvhost settings"), std::string::npos) << refused.err;
  // A folder name not used before: its absence shows that the job is refused before any output is
  // made.
  EXPECT_FALSE(fs::exists(m.folder / "out2"));
}

}  // namespace
