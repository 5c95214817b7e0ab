// The LZR family end to end, on loopback and the real clock, every process bounded in time:
// drvhost print renders the sample job, drvhost send delivers it to printer-emulator
// --family LZR, which stores the graphics and the project and marks once; status and info read
// the emulated values; and a faulty marker ends the job in time with one line and status 1,
// never marking after a failure, after which the job goes through to a healthy one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../e2e/E2eKit.h"

namespace {

using namespace e2e;

// The units are printed from this sample job, while status and info are asked with the model file
// alone.
const FamilyKit kLzr{"LZR", kSource + "/examples/lzr-project.json", kSource + "/models/lzr-sample.ini"};

// The project document of the SETXML line in the project unit.
std::string SentDocument(const fs::path& units) {
  // SETXML and SAVEPROJECT stand together in the second unit, so only its first line is wanted.
  // For "SETXML <a/>" and CR LF the head is 7 bytes and end is 11, which leaves the 4 bytes
  // "<a/>".
  const std::string unit = ReadFile(units / "unit-02.bin");
  const std::string head = "SETXML ";
  const std::size_t end = unit.find("\r\n");
  // rfind with position 0 matches only at the very start. A unit that doesn't begin with SETXML,
  // or whose first line never ends, gives an empty document.
  if (unit.rfind(head, 0) != 0 || end == std::string::npos) return {};
  return unit.substr(head.size(), end - head.size());
}

// Each test gets its own freshly printed units under root. The fault tests derive from this
// fixture and send the same units twice, to two emulators.
class LzrEndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    // A skip returns from SetUp at once, so root is still empty when TearDown runs.
    if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
    root = FreshFolder("korvane-lzr-e2e");
    units = root / "units";
    const Outcome print = Drvhost({"print", kLzr.sampleJob, "--out", units.string()}, milliseconds(20000));
    // A fatal failure in SetUp keeps the test body from running, so no test sends missing units.
    ASSERT_EQ(print.status, 0) << print.err;
  }
  void TearDown() override {
    // The check covers the skipped case, where no folder was made.
    if (!root.empty()) fs::remove_all(root);
  }
  fs::path root, units;
};

TEST_F(LzrEndToEnd, SendStoresTheProjectAndMarksOnce) {
  const fs::path store = root / "store";
  Emulator marker({}, store, Requests::Logged, kLzr);
  ASSERT_FALSE(marker.address.empty()) << marker.child.err;
  const Outcome send = Drvhost({"send", units.string(), "--printer", marker.address}, milliseconds(20000));
  ASSERT_EQ(send.status, 0) << send.err;
  // The three units are the graphics, the project with SETXML and SAVEPROJECT, and the last one
  // with LOADPROJECT and MARK START.
  EXPECT_NE(send.out.find("3 units sent to " + marker.address), std::string::npos) << send.out;
  // The stored file is named after the project and must equal the document byte for byte, so a
  // change on the way through the sender or the emulator shows here.
  EXPECT_EQ(ReadFile(store / "projects" / "Sample Project.xml"), SentDocument(units));

  const Outcome status = Drvhost({"status", "--model", kLzr.model, "--printer", marker.address});
  ASSERT_EQ(status.status, 0) << status.err;
  EXPECT_NE(status.out.find("status codes: 0xC2000000"), std::string::npos) << status.out;
  EXPECT_NE(status.out.find("message: Ready"), std::string::npos) << status.out;
  // The store is new and one job was sent, so both counters must read 1. The queries therefore
  // have to come after the send.
  EXPECT_NE(status.out.find("prints overall: 1\nprints of the selected job: 1"), std::string::npos) << status.out;
  EXPECT_NE(status.out.find("selected job: Sample Project"), std::string::npos) << status.out;

  const Outcome info = Drvhost({"info", "--model", kLzr.model, "--printer", marker.address});
  ASSERT_EQ(info.status, 0) << info.err;
  for (const char* line : {"  Version: 4.2.1", "  Printer ID: LZR-100-0042", "  Laser serial number: L-20002",
                           "  Mark mode: EXTERNAL", "  Overall prints: 1"})
    EXPECT_NE(info.out.find(line), std::string::npos) << line << "\n" << info.out;

  // Stop returns the emulator's listing and ends the process, so it follows the last query that
  // needs the address.
  const std::string listing = marker.Stop();
  EXPECT_NE(listing.find("Sample Project"), std::string::npos) << listing;
  EXPECT_NE(listing.find("marked 1 times"), std::string::npos) << listing;
}

// One row of the fault table: how the emulator is started, and where, why and how soon the send
// has to give up.
struct FaultCase {
  const char* name;
  std::vector<std::string> emulatorArgs;
  const char* failsAt;  // the unit the job stops at
  const char* reason;   // what the line says of it
  // Limits the whole run of the send process. A refusal comes at once and gets 3000 ms; a reply
  // that never comes first costs the 6000 ms wait and gets 9000 ms.
  long maxMs;
  bool markRefused = false;  // the failure is MARK START's own
};

// A fault is tied to a command by the name after the "@". SETXML and SAVEPROJECT fail in
// unit-02.bin, LOADPROJECT and MARK in unit-03.bin, so a new row must name the unit that carries
// its command.
const FaultCase kFaults[] = {
    {"NoReply", {"--fault", "noreply@SAVEPROJECT"}, "unit-02.bin", "SAVEPROJECT got no answer within 6000 ms", 9000},
    {"LateBeyondTheTimeOut", {"--fault", "late=8000@SETXML"}, "unit-02.bin", "SETXML got no answer", 9000},
    {"ErrorOnSetXml", {"--fault", "error=1@SETXML"}, "unit-02.bin", "SETXML was refused: ERROR 1", 3000},
    {"ErrorOnSaveProject", {"--fault", "error=2@SAVEPROJECT"}, "unit-02.bin", "SAVEPROJECT was refused: ERROR 2", 3000},
    {"ErrorOnLoadProject", {"--fault", "error=3@LOADPROJECT"}, "unit-03.bin", "LOADPROJECT was refused: ERROR 3", 3000},
    {"ErrorOnMark", {"--fault", "error=4@MARK"}, "unit-03.bin", "MARK START was refused: ERROR 4", 3000, true},
    {"ClosesMidTransfer", {"--close-after", "100"}, "unit-02.bin", "the printer closed the connection", 9000},
    {"ClosesMidLine", {"--fault", "closemidline@SAVEPROJECT"}, "unit-02.bin", "the printer closed the connection", 9000},
    {"FloodsThePort", {"--flood"}, "unit-02.bin", "SETXML", 20000},
    {"EchoesTwice", {"--echo", "1", "--fault", "doubleecho@SAVEPROJECT"}, "unit-02.bin", "SAVEPROJECT was refused", 3000},
};

// GoogleTest finds this overload by the argument's type and prints the row's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// LzrEndToEnd already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LzrSendFaults : public LzrEndToEnd, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LzrSendFaults, JobEndsInTimeWithOneLineAndTheNextJobGoesThrough) {
  const FaultCase& c = GetParam();
  Emulator faulty(c.emulatorArgs, root / "faulty", Requests::Logged, kLzr);
  ASSERT_FALSE(faulty.address.empty()) << faulty.child.err;
  // The outer limit of 30000 ms lies above the largest maxMs, 20000, so a slow send is reported by
  // the maxMs check below with its output at hand.
  const Outcome send = Drvhost({"send", units.string(), "--printer", faulty.address}, milliseconds(30000));
  EXPECT_EQ(send.status, 1) << "stdout: " << send.out << "\nstderr: " << send.err;
  EXPECT_LE(send.took.count(), c.maxMs);
  const std::string line = "drvhost: send to " + faulty.address + " failed at " + c.failsAt;
  // Position 0 ties the text to the start of the error output, so nothing may be printed before
  // the failure line.
  EXPECT_EQ(send.err.rfind(line, 0), 0u) << send.err;
  EXPECT_NE(send.err.find(c.reason), std::string::npos) << send.err;
  EXPECT_EQ(send.err.find('\n'), send.err.size() - 1) << "one line: " << send.err;
  // The request log is searched only after the emulator has been stopped, so that a late request
  // can't arrive behind the check.
  faulty.Stop();
  // Nothing is marked after a failure.
  const std::size_t marks = faulty.child.err.find("MARK START");
  // When MARK START itself is refused, the request was sent and may stand in the log, so the
  // refusal is looked for. In the other rows the command must not appear at all.
  if (c.markRefused)
    EXPECT_NE(faulty.child.err.find("refused: ERROR"), std::string::npos) << faulty.child.err;
  else
    EXPECT_EQ(marks, std::string::npos) << faulty.child.err;

  // The same unit files go to a second emulator with its own store folder, so what the failed job
  // left behind can't help or hinder this one.
  Emulator healthy({}, root / "healthy", Requests::Quiet, kLzr);
  ASSERT_FALSE(healthy.address.empty()) << healthy.child.err;
  const Outcome next = Drvhost({"send", units.string(), "--printer", healthy.address}, milliseconds(10000));
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(ReadFile(root / "healthy" / "projects" / "Sample Project.xml"), SentDocument(units));
  EXPECT_NE(healthy.Stop().find("marked 1 times"), std::string::npos);
}

// The suffix becomes part of the test name, so each row's name has to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Faults, LzrSendFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Slow but within the time-outs: the job goes through.
TEST_F(LzrEndToEnd, LateWithinTheTimeOutAndTrickleGoThrough) {
  // A reply 4000 ms late still falls within the 6000 ms that the NoReply row gives for
  // SAVEPROJECT. The second pass slows the emulator with --trickle instead.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--fault", "late=4000@SAVEPROJECT"}, std::vector<std::string>{"--trickle", "64/20"}}) {
    Emulator slow(args, root / "slow", Requests::Quiet, kLzr);
    ASSERT_FALSE(slow.address.empty()) << slow.child.err;
    const Outcome send = Drvhost({"send", units.string(), "--printer", slow.address}, milliseconds(30000));
    EXPECT_EQ(send.status, 0) << args[0] << ": " << send.err;
    EXPECT_NE(slow.Stop().find("marked 1 times"), std::string::npos) << args[0];
  }
}

// The emulator gets no store folder here, since both commands only ask for values and none is ever
// answered.
TEST_F(LzrEndToEnd, StatusAndInfoOfASilentMarkerFailInOneLine) {
  Emulator silent({"--silent"}, {}, Requests::Quiet, kLzr);
  ASSERT_FALSE(silent.address.empty()) << silent.child.err;
  for (const char* command : {"status", "info"}) {
    // The limit of 40000 ms leaves room above the 35000 ms checked below, so a run that is a
    // little too long still ends by itself and is measured.
    const Outcome run = Drvhost({command, "--model", kLzr.model, "--printer", silent.address}, milliseconds(40000));
    EXPECT_EQ(run.status, 1) << command << ": " << run.out;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << command << ": " << run.err;
    EXPECT_LE(run.took.count(), 35000) << command;
  }
}

}  // namespace
