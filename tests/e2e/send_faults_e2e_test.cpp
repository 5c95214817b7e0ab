// drvhost send against a faulty printer-emulator on loopback, on the real clock. Each fault must
// end the job within the protocol's time-outs, with one clear line and status 1, leave nothing
// half stored, and the same job must then go through to a healthy printer intact. Every process
// is bounded in time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "E2eKit.h"

namespace {

using namespace e2e;

struct FaultCase {
  const char* name;
  std::vector<std::string> emulatorArgs;
  const char* failsAt;  // the unit the job stops at
  const char* reason;   // what the line says of it
  long minMs, maxMs;    // the job's duration, within the time-outs
  bool labelStored = false;  // the label went through, and the printer acted on the select it answered badly
};

// The sample job: an image file (387 bytes), the label file (about 24 KB) and the select command.
// Reply header time-out 5000 ms, payload within 5000 ms of the header.
// The reason is the end of the line: each cause of a failure reads differently.
const char* const kImage = "unit-01.bin (image file Sample Label_gfx.bmp)";
const FaultCase kFaults[] = {
    {"NeverAnswers", {"--fault", "noreply@1023"}, kImage, ": no reply within 5000 ms", 5000, 7000},
    {"AnswersAfterTheHeaderTimeOut", {"--fault", "late=8000@1023"}, kImage, ": no reply within 5000 ms", 5000, 7000},
    {"PayloadAfterItsTimeOut", {"--fault", "slow=8000@1023"}, kImage, ": reply not complete within 5000 ms (header only)",
     5000, 7000},
    {"RefusesWithGeneralResponse", {"--fault", "general=4@1023"}, kImage,
     ": refused with general response 4 (WRITE_NOT_ALLOWED)", 0, 2000},
    {"GeneralSuccessToAFunctionIsNoConfirmation", {"--fault", "general=5@1023"}, kImage,
     ": refused with general response 5 (FUNCTION_SUCCESS)", 0, 2000},
    {"WrongPacketNumber", {"--fault", "wrongnumber@1023"}, kImage,
     ": wrong packet number (sent 0, the reply carried 1)", 0, 2000},
    {"WrongCommand", {"--fault", "wrongcommand@1023"}, kImage,
     ": reply malformed (a reply to 8/1024, not to 7/1023 file transfer)", 0, 2000},
    {"WrongPacketNumberOnSelect", {"--fault", "wrongnumber@1009"}, "unit-03.bin (select Sample Label.lbl)",
     ": wrong packet number (sent 2, the reply carried 3)", 0, 2000, true},
    {"ClosesDuringTheLabelTransfer", {"--close-after", "2000"}, "unit-02.bin (label file Sample Label.lbl)",
     ": the printer closed the connection", 0, 2000},
    // 320 bytes a second: the label is still arriving when the reply header is given up.
    {"TakesAFewBytesAtATime", {"--trickle", "16:50"}, "unit-02.bin (label file Sample Label.lbl)",
     ": no reply within 5000 ms", 5000, 12000},
    {"FloodsThePort", {"--flood"}, kImage,
     ": reply malformed (header EE EE EE EE, not a reply to 7/1023 file transfer)", 0, 7000},
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class SendFaults : public ::testing::TestWithParam<FaultCase> {
protected:
  void SetUp() override {
    if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
    root = FreshFolder("korvane-faults");
    units = root / "units";
    const Outcome print = Drvhost({"print", kSampleJob, "--out", units.string()}, milliseconds(20000));
    ASSERT_EQ(print.status, 0) << print.err;
  }
  void TearDown() override {
    if (!root.empty()) fs::remove_all(root);
  }

  // The label unit's content: what a printer must store under the label's name.
  std::string LabelContent() const {
    for (const auto& entry : fs::directory_iterator(units)) {
      const std::string unit = ReadFile(entry.path());
      if (unit.size() < 4) continue;
      const std::size_t n = static_cast<unsigned char>(unit[0]) | (static_cast<unsigned char>(unit[1]) << 8) |
                            (static_cast<unsigned char>(unit[2]) << 16) |
                            (static_cast<std::size_t>(static_cast<unsigned char>(unit[3])) << 24);
      if (n + 4 < unit.size() && unit.find("<content_type>1</content_type>", 4) < n + 4) return unit.substr(n + 4);
    }
    ADD_FAILURE() << "no label unit";
    return {};
  }

  fs::path root, units;
};

TEST_P(SendFaults, JobEndsInTimeWithOneClearLineAndTheNextJobGoesThrough) {
  const FaultCase& c = GetParam();
  const fs::path faultyStore = root / "faulty";
  Emulator faulty(c.emulatorArgs, faultyStore);
  ASSERT_FALSE(faulty.address.empty()) << faulty.child.err;

  const Outcome send = Drvhost({"send", units.string(), "--printer", faulty.address}, milliseconds(20000));
  EXPECT_EQ(send.status, 1) << "stdout: " << send.out << "\nstderr: " << send.err;
  EXPECT_GE(send.took.count(), c.minMs);
  EXPECT_LE(send.took.count(), c.maxMs);
  const std::string line = "drvhost: send to " + faulty.address + " failed at " + c.failsAt;
  EXPECT_EQ(send.err.rfind(line, 0), 0u) << send.err;
  EXPECT_EQ(send.err.substr(line.size()), std::string(c.reason) + "\n") << send.err;
  EXPECT_EQ(send.err.find('\n'), send.err.size() - 1) << "one line: " << send.err;
  EXPECT_TRUE(faulty.child.Running()) << faulty.child.err;
  // No label half stored, nothing selected.
  const fs::path faultyLabel = faultyStore / "[DefaultStore]" / "Labels" / "Sample Label.lbl";
  if (c.labelStored) {
    EXPECT_EQ(ReadFile(faultyLabel), LabelContent());
  } else {
    EXPECT_FALSE(fs::exists(faultyLabel));
  }
  if (!c.labelStored) {
    EXPECT_FALSE(fs::exists(faultyStore / "selected.txt"));
  }

  const fs::path healthyStore = root / "healthy";
  Emulator healthy({}, healthyStore);
  ASSERT_FALSE(healthy.address.empty()) << healthy.child.err;
  const Outcome next = Drvhost({"send", units.string(), "--printer", healthy.address}, milliseconds(10000));
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_LT(next.took.count(), 2000);
  EXPECT_EQ(ReadFile(healthyStore / "[DefaultStore]" / "Labels" / "Sample Label.lbl"), LabelContent());
  EXPECT_EQ(ReadFile(healthyStore / "selected.txt"), "\\[DefaultStore]\\Labels\\Sample Label.lbl\n");
}

INSTANTIATE_TEST_SUITE_P(Faults, SendFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Slow but within every time-out: the job goes through, byte for byte.
struct SlowCase {
  const char* name;
  std::vector<std::string> emulatorArgs;
  long minMs;
};
const SlowCase kSlow[] = {
    {"ReplyHeaderJustInTime", {"--fault", "late=3500@1023"}, 3500},
    {"PayloadInPieces", {"--fault", "slow=400@1023", "--fault", "slow=400@1009"}, 800},
    // About 25 KB a second through an 8 KB window: the driver's writes stall and resume.
    {"TakesAFewBytesAtATimeButKeepsUp", {"--trickle", "256:10"}, 500},
};

void PrintTo(const SlowCase& c, std::ostream* os) { *os << c.name; }

class SlowPrinter : public ::testing::TestWithParam<SlowCase> {};

TEST_P(SlowPrinter, JobGoesThroughIntact) {
  if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
  const SlowCase& c = GetParam();
  const fs::path root = fs::temp_directory_path() / ("korvane-slow-" + std::to_string(getpid()) + "-" + c.name);
  fs::remove_all(root);
  const fs::path units = root / "units", store = root / "store";
  const Outcome print = Drvhost({"print", kSampleJob, "--out", units.string()}, milliseconds(20000));
  ASSERT_EQ(print.status, 0) << print.err;

  Emulator emulator(c.emulatorArgs, store);
  ASSERT_FALSE(emulator.address.empty()) << emulator.child.err;
  const Outcome send = Drvhost({"send", units.string(), "--printer", emulator.address}, milliseconds(20000));
  EXPECT_EQ(send.status, 0) << send.err;
  EXPECT_GE(send.took.count(), c.minMs);
  EXPECT_LT(send.took.count(), 5000);
  // Every unit arrived whole: the stored files are the units' contents.
  const std::string image = ReadFile(store / "[DefaultStore]" / "Labels" / "IMAGE" / "Sample Label_gfx.bmp");
  const std::string label = ReadFile(store / "[DefaultStore]" / "Labels" / "Sample Label.lbl");
  EXPECT_EQ(image.rfind("BM", 0), 0u);
  EXPECT_EQ(label.rfind("<?xml", 0), 0u);
  std::size_t matched = 0;
  for (const auto& entry : fs::directory_iterator(units)) {
    const std::string unit = ReadFile(entry.path());
    for (const std::string* file : {&image, &label})
      if (!file->empty() && unit.size() > file->size() &&
          unit.compare(unit.size() - file->size(), file->size(), *file) == 0)
        ++matched;
  }
  EXPECT_EQ(matched, 2u);
  EXPECT_EQ(ReadFile(store / "selected.txt"), "\\[DefaultStore]\\Labels\\Sample Label.lbl\n");
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Slow, SlowPrinter, ::testing::ValuesIn(kSlow),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
