// MOB jobs end to end on loopback and the real clock: drvhost print, then drvhost send to
// printer-emulator --family MOB (and drvhost print --printer in one go), and the same send against
// a faulty MOB printer. Every process is bounded in time.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "E2eKit.h"

namespace {

using namespace e2e;

// The kit's Emulator falls back to TRV when no family is given, so each emulator in these tests
// has to be passed this one.
const FamilyKit kMob{"MOB", kSource + "/examples/mob-message.json", kSource + "/models/mob-sample.ini"};

// The MOB module is a shared library of its own, so finding the two programs does not show that
// MOB jobs can be printed.
bool MobBuilt() {
  return Built() && fs::exists(std::string(KORVANE_LIB_DIR) + "/Korvane_ConfigModule_MOB.so");
}

// Each test starts from its own printed copy of the sample job: SetUp runs drvhost print into the
// units folder and keeps the bytes of the first unit, from which Stored derives what the printer
// should hold. Tests may therefore overwrite the files in units without affecting one another.
class MobSend : public ::testing::Test {
protected:
  void SetUp() override {
    if (!MobBuilt()) GTEST_SKIP() << "drvhost, printer-emulator or the MOB modules are not built";
    root = FreshFolder("korvane-mob-send");
    units = root / "units";
    const Outcome print = Drvhost({"print", kMob.sampleJob, "--out", units.string()}, milliseconds(20000));
    ASSERT_EQ(print.status, 0) << print.err;
    unit = ReadFile(units / "unit-01.bin");
    // 49 bytes is the least that drvhost send accepts as a MOB unit. The check also guarantees
    // that Stored can index bytes 0 and 1.
    ASSERT_GT(unit.size(), 49u);
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, and root is still empty then.
    if (!root.empty()) fs::remove_all(root);
  }
  // What the printer stores under number n: the unit with the number in byte 1 and the download
  // mode without its pre-select bit.
  std::string Stored(unsigned n) const {
    std::string s = unit;
    // The mask clears only the top bit, so 0x81 would become 0x01 and 0x01 would stay as it is.
    s[0] = static_cast<char>(s[0] & 0x7F);
    s[1] = static_cast<char>(n);
    return s;
  }
  // A store folder holding a message of the sample's name under number 1 and a free number 2.
  Emulator WithOldMessage(const fs::path& store, const std::vector<std::string>& more = {}) {
    Emulator first({}, store, Requests::Quiet, kMob);
    EXPECT_FALSE(first.address.empty());
    EXPECT_EQ(Drvhost({"send", units.string(), "--printer", first.address}, milliseconds(10000)).status, 0);
    first.Stop();
    return Emulator(more, store, Requests::Quiet, kMob);
  }

  fs::path root, units;
  std::string unit;
};

TEST_F(MobSend, MessageGoesUnderTheNextFreeNumberAndIsSelected) {
  const fs::path store = root / "store";
  Emulator emulator({}, store, Requests::Quiet, kMob);
  ASSERT_FALSE(emulator.address.empty()) << emulator.child.err;
  const Outcome first = Drvhost({"send", units.string(), "--printer", emulator.address}, milliseconds(10000));
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("sent unit-01.bin (message Sample Message (store and select))"), std::string::npos)
      << first.out;
  EXPECT_EQ(ReadFile(store / "messages" / "001.bin"), Stored(1));
  EXPECT_EQ(ReadFile(store / "selected.txt"), "1 Sample Message\n");
  // Sent again: the old message of the name is deleted and the new one takes the lowest free number.
  const Outcome second = Drvhost({"send", units.string(), "--printer", emulator.address}, milliseconds(10000));
  ASSERT_EQ(second.status, 0) << second.err;
  // Number 1 is free again only because the old message is deleted before the free number is
  // looked up. In the opposite order the new message would land under number 2.
  EXPECT_EQ(ReadFile(store / "messages" / "001.bin"), Stored(1));
  // The listing is printed when the emulator ends, so it has to be stopped before the summary can
  // be checked.
  const std::string summary = emulator.Stop();
  EXPECT_NE(summary.find("stored messages: 1\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("selected message: 1 Sample Message\n"), std::string::npos) << summary;
}

TEST_F(MobSend, PrintToThePrinterInOneGoAndStoreOnlyAndPreSelect) {
  // The settings text is a piece of JSON pasted in after the pages array, which is why it brings
  // its own leading comma; an empty string leaves the job with the default settings.
  struct Case {
    const char* name;
    const char* settings;
    bool selected;
    const char* preSelects;
  } cases[] = {
      {"store and select", "", true, "pre-selects: 0\n"},
      {"pre-select first", R"(, "settings": {"BatchCountReset": true})", true, "pre-selects: 1\n"},
      {"store only", R"(, "settings": {"DownloadOption": 1})", false, "pre-selects: 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a store for each case the message always gets number 1, and a selection made by the
    // case before cannot pass for this one's.
    const fs::path store = root / (std::string("store-") + c.name);
    const fs::path job = root / "job.json";
    // The temporary stream closes at the end of this statement, so the job is completely on disk
    // before drvhost reads it.
    std::ofstream(job) << R"({"family": "MOB", "model": ")" << kMob.model
                       << R"(", "documentName": "Pallet.txt", "pages": [{"draw": [{"kind": "text", "x": 0, "y": 0, "font": "07X5,7,0", "data": "A"}]}])"
                       << c.settings << "}";
    Emulator emulator({}, store, Requests::Quiet, kMob);
    ASSERT_FALSE(emulator.address.empty());
    const Outcome run = Drvhost({"print", job.string(), "--printer", emulator.address}, milliseconds(20000));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(store / "messages" / "001.bin"));
    const std::string summary = emulator.Stop();
    // The message is named after the document without its extension: Pallet.txt becomes Pallet. In
    // the store-only case the message file exists all the same, but nothing is selected.
    EXPECT_NE(summary.find(c.selected ? "selected message: 1 Pallet\n" : "selected message: (none)\n"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find(c.preSelects), std::string::npos) << summary;
  }
}

TEST_F(MobSend, UnitsThatAreNoMessageAreRefusedBeforeConnecting) {
  // This replaces the good unit from SetUp with 20 bytes, well short of the 49 required.
  std::ofstream(units / "unit-01.bin", std::ios::binary) << std::string(20, 'x');
  const Outcome send = Drvhost({"send", units.string(), "--printer", "tcp://127.0.0.1:1"}, milliseconds(5000));
  EXPECT_EQ(send.status, 1);
  // The exact text shows that the unit was judged first; a connection attempt to the address given
  // would have ended in a different message.
  EXPECT_EQ(send.err, "drvhost: unit-01.bin is not a unit of MOB job data (shorter than 49 bytes); nothing sent\n");
  const Outcome clock =
      Drvhost({"setclock", "--model", kMob.model, "--printer", "tcp://127.0.0.1:1"}, milliseconds(5000));
  EXPECT_EQ(clock.status, 1);
  EXPECT_NE(clock.err.find("family MOB has no clock command"), std::string::npos) << clock.err;
}

struct FaultCase {
  const char* name;
  std::vector<std::string> emulatorArgs;
  const char* reason;  // the end of the line: each cause reads differently
  // A lower bound of 5000 shows that the reply time-out really ran, while 0 marks causes that must
  // be reported without waiting for it.
  long minMs, maxMs;
};

// GoogleTest finds this function through the namespace of FaultCase and prints the case's name in
// place of its raw bytes, so the two have to stay in the same namespace.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// The download sequence: name lookup (7/327), next free number (7/60), download (7/59), select
// (7/20). A download that failed is still followed by the select; the line names the download's
// failure. Reply header time-out 5000 ms.
const FaultCase kFaults[] = {
    {"NoReplyToTheDownload", {"--fault", "noreply@59"}, "no reply within 5000 ms", 5000, 8000},
    {"LateReplyToTheLookup", {"--fault", "late=8000@327"}, "no reply within 5000 ms", 5000, 8000},
    {"DownloadRefused", {"--fault", "general=7@59"}, "refused with general response 7", 0, 3000},
    {"WrongPacketNumber", {"--fault", "wrongnumber@60"}, "wrong packet number (sent 1, the reply carried 2)", 0, 3000},
    {"NoFreeMessageNumber", {"--store-size", "0"}, "no free message number (the printer's message store is full)", 0,
     3000},
    {"DisconnectMidDownload", {"--close-after", "100"}, "the printer closed the connection", 0, 3000},
    {"TakesAFewBytesAtATime", {"--trickle", "2/100"}, "no reply within 5000 ms", 5000, 20000},
    {"FloodsThePort", {"--flood"},
     "reply malformed (header EE EE EE EE, not a reply to 7/327 message number of a name)", 0, 12000},
};

// MobSend is already a test fixture, so only the parameter interface is added to it; SetUp and
// TearDown run for each fault case.
class MobSendFaults : public MobSend, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(MobSendFaults, JobEndsInTimeWithOneLineAndThenGoesThroughOnAHealthyPrinter) {
  const FaultCase& c = GetParam();
  const fs::path faultyStore = root / "faulty";
  Emulator faulty(c.emulatorArgs, faultyStore, Requests::Quiet, kMob);
  ASSERT_FALSE(faulty.address.empty()) << faulty.child.err;
  // The limit lies above the largest maxMs, 20000, so a send that is merely too slow fails on its
  // measured time and not by being stopped.
  const Outcome send = Drvhost({"send", units.string(), "--printer", faulty.address}, milliseconds(30000));
  EXPECT_EQ(send.status, 1) << send.out << send.err;
  EXPECT_GE(send.took.count(), c.minMs);
  EXPECT_LE(send.took.count(), c.maxMs);
  EXPECT_EQ(send.err, "drvhost: send to " + faulty.address +
                          " failed at unit-01.bin (message Sample Message (store and select)): " + c.reason + "\n");
  // The emulator must have outlived the send; otherwise a crash of its own could be mistaken for
  // the fault under test.
  EXPECT_TRUE(faulty.child.Running()) << faulty.child.err;

  const fs::path healthyStore = root / "healthy";
  // The same units go to a fresh emulator with an empty store, which shows that the failed send
  // left the job files usable and explains why the message gets number 1.
  Emulator healthy({}, healthyStore, Requests::Quiet, kMob);
  ASSERT_FALSE(healthy.address.empty());
  const Outcome next = Drvhost({"send", units.string(), "--printer", healthy.address}, milliseconds(10000));
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(ReadFile(healthyStore / "messages" / "001.bin"), Stored(1));
  EXPECT_EQ(ReadFile(healthyStore / "selected.txt"), "1 Sample Message\n");
}

// The case name becomes the last part of the test's name, so it has to be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Faults, MobSendFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
