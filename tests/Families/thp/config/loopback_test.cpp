// drvhost against printer-emulator --family THP on loopback, on the real clock: a printed THP job
// sent raw with each page's state shown, status and info, and the faults a printer can show. Every
// process is bounded in time.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "../../../e2e/E2eKit.h"

namespace {

using namespace e2e;
using std::chrono::seconds;

const FamilyKit kThp{"THP", kSource + "/examples/thp-label.json", kSource + "/models/thp-sample.ini"};

struct ThpLoopback : ::testing::Test {
  void SetUp() override {
    if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
    units = fs::temp_directory_path() / ("korvane-thp-units-" + std::to_string(getpid()));
    fs::remove_all(units);
    const Outcome print = Drvhost({"print", kThp.sampleJob, "--out", units.string()}, seconds(30));
    ASSERT_EQ(print.status, 0) << print.err;
  }
  void TearDown() override { fs::remove_all(units); }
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
  EXPECT_NE(send.out.find("page 1: printer state, status codes: 0x00000003\n"), std::string::npos) << send.out;
  EXPECT_NE(send.out.find("page 2: printer state, status codes: 0x00000003\n"), std::string::npos) << send.out;

  const Outcome status = Drvhost({"status", "--model", kThp.model, "--printer", emulator.address}, seconds(20));
  ASSERT_EQ(status.status, 0) << status.err;
  EXPECT_NE(status.out.find("status codes: 0x00000003\n"), std::string::npos) << status.out;

  const std::string held = emulator.Stop();
  EXPECT_NE(held.find("2 designs\n"), std::string::npos) << held;
  EXPECT_NE(held.find("design Sample Label.Design"), std::string::npos) << held;
}

TEST_F(ThpLoopback, InfoShowsTheFifteenSettings) {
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
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.options[0] + " " + (row.options.size() > 1 ? row.options[1] : ""));
    Emulator emulator(row.options, {}, Requests::Quiet, kThp);
    ASSERT_FALSE(emulator.address.empty());
    const Outcome send = Send(emulator);
    if (row.ok) {
      EXPECT_EQ(send.status, 0) << send.err;
      continue;
    }
    EXPECT_EQ(send.status, 1) << send.out;
    EXPECT_NE(send.err.find(row.line), std::string::npos) << send.err;
    EXPECT_EQ(std::count(send.err.begin(), send.err.end(), '\n'), 1) << send.err;
    // Still serving: the next status exchange is answered.
    const Outcome status = Drvhost({"status", "--model", kThp.model, "--printer", emulator.address}, seconds(20));
    EXPECT_EQ(status.status, 0) << status.err;
  }
}

TEST_F(ThpLoopback, ASilentPrinterOrAnotherIdFailsInfoInBounds) {
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--silent"}, std::vector<std::string>{"--fault", "otherid@60"}}) {
    Emulator emulator(options, {}, Requests::Quiet, kThp);
    ASSERT_FALSE(emulator.address.empty());
    const Outcome info = Drvhost({"info", "--model", kThp.model, "--printer", emulator.address}, seconds(45));
    EXPECT_EQ(info.status, 1) << info.out;
    EXPECT_NE(info.err.find("gave no settings"), std::string::npos) << info.err;
  }
}

}  // namespace
