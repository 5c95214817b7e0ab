// drvhost status and drvhost info with the MOB model against printer-emulator --family MOB on
// loopback, on the real clock; a silent MOB printer makes both fail within their bounds.
#include <gtest/gtest.h>

#include <string>

#include "E2eKit.h"

using namespace e2e;
using std::chrono::seconds;

namespace {

const FamilyKit kMob{"MOB", kSource + "/examples/mob-message.json", kSource + "/models/mob-sample.ini"};

// The tests skip instead of failing when the module is absent, since without it drvhost has no MOB
// family to work with.
bool MobBuilt() { return Built() && fs::exists(std::string(KORVANE_LIB_DIR) + "/Korvane_ConfigModule_MOB.so"); }

TEST(MobStatusAndInfo, PrintWhatTheEmulatedPrinterReports) {
  if (!MobBuilt()) GTEST_SKIP() << "drvhost, printer-emulator or the MOB modules are not built";
  const fs::path root = FreshFolder("korvane-mob-status");
  const fs::path units = root / "units";
  ASSERT_EQ(Drvhost({"print", kMob.sampleJob, "--out", units.string()}, seconds(20)).status, 0);
  // The emulator is given values that the reports below must repeat. The message count is written
  // as number and count, so 1:56 applies to the message stored under number 1.
  Emulator emulator({"--state", "2004", "--fault-entry", "41", "--fault-entry", "300:1", "--fault-entry", "301:2",
                     "--print-count", "1234", "--message-count", "1:56", "--serial", "SN77", "--nozzle-code", "3",
                     "--hours", "321", "--ink", "55", "--makeup", "44", "--active-store", "2"},
                    {}, Requests::Quiet, kMob);
  ASSERT_FALSE(emulator.address.empty()) << emulator.child.err;
  // The send has to come before the status request: it stores the sample as message 1 and selects
  // it, and without it there would be no selected job to name and no 56 prints to show for it.
  ASSERT_EQ(Drvhost({"send", units.string(), "--printer", emulator.address}, seconds(20)).status, 0);

  // Three faults: one the driver has a status code for, one of level 1 and one of level 2 it has
  // none for; each is shown with the level the printer gave.
  const Outcome status = Drvhost({"status", "--model", kMob.model, "--printer", emulator.address}, seconds(20));
  ASSERT_EQ(status.status, 0) << status.err;
  EXPECT_EQ(status.out,
            "printer state: 2004\n"
            "fault 41, level 0\n"
            "fault 300, level 1\n"
            "fault 301, level 2\n"
            "prints overall: 1234\n"
            "prints of the selected job: 56\n"
            "selected job: Sample Message\n");
  // The raw words and each request and reply by name only with --verbose.
  const Outcome verbose =
      Drvhost({"status", "--verbose", "--model", kMob.model, "--printer", emulator.address}, seconds(20));
  ASSERT_EQ(verbose.status, 0) << verbose.err;
  // The last two words end in the fault numbers in hexadecimal: 0x012C is 300 and 0x012D is 301.
  // Their top bytes differ with the level, A2 for level 1 and A1 for level 2.
  EXPECT_NE(verbose.out.find("status codes: 0x00000015 0x0002000F 0xA200012C 0xA100012D\n"), std::string::npos)
      << verbose.out;
  // The adjacent literals join into two blocks, each of which must appear unbroken and in this
  // order. Other lines may stand between the blocks.
  for (const char* lines : {"request: 4/154 printer state, packet 1, 4 bytes\n"
                            "reply:   5/154 printer state, packet 1, 8 bytes\n"
                            "request: 7/335 fault list, packet 1, 4 bytes\n"
                            "reply:   8/335 fault list, packet 1, 54 bytes\n",
                            "request: 4/258 number of the selected message, packet 1, 5 bytes\n"
                            "reply:   5/258 number of the selected message, packet 1, 5 bytes\n"
                            "request: 4/150 name of a message, packet 1, 7 bytes\n"})
    EXPECT_NE(verbose.err.find(lines), std::string::npos) << lines << "\n" << verbose.err;

  const Outcome info = Drvhost({"info", "--model", kMob.model, "--printer", emulator.address}, seconds(40));
  ASSERT_EQ(info.status, 0) << info.err;
  // The nozzle is reported as a size and not as the code it was set with: code 3 reads 75. The
  // next free message is 2 because the one sent above took number 1.
  for (const char* line : {"[General] Printer\n", "  Serial number: SN77\n", "  Nozzle size: 75\n",
                           "  Hours remaining: 321\n", "  Ink level: 55\n", "  Make-up level: 44\n",
                           "  Active message store: 2\n", "  Next free message: 2\n"})
    EXPECT_NE(info.out.find(line), std::string::npos) << line << "\n" << info.out;
  fs::remove_all(root);
}

// Replies that were refused are named, never shown as "no faults" or as counters of 0.
TEST(MobStatusAndInfo, RefusedStatusRepliesAreNamed) {
  if (!MobBuilt()) GTEST_SKIP() << "drvhost, printer-emulator or the MOB modules are not built";
  // Each refused command is given as one number, with the part before the slash above the low 16
  // bits: 0x7014F is 7 and 0x014F, or 7/335, and 0x4016D is 4 and 0x016D, or 4/365.
  Emulator emulator({"--fault-entry", "41", "--unsupported", "0x7014F", "--unsupported", "0x4016D"}, {},
                    Requests::Quiet, kMob);
  ASSERT_FALSE(emulator.address.empty()) << emulator.child.err;
  const Outcome status = Drvhost({"status", "--model", kMob.model, "--printer", emulator.address}, seconds(20));
  // A status that could be read only in part still counts as a success; the lines marked "not
  // read" carry the refusals.
  ASSERT_EQ(status.status, 0) << status.err;
  // Fault 41 is set in the emulator but cannot be fetched, so the output must neither list it nor
  // claim that there are no faults. No message was sent, hence no selected job.
  EXPECT_EQ(status.out,
            "printer state: 2003\n"
            "selected job: (none)\n"
            "not read: 7/335 fault list: refused with general response 1\n"
            "not read: 4/365 print counters: refused with general response 1\n");
}

TEST(MobStatusAndInfo, ASilentPrinterFailsWithinTheBounds) {
  if (!MobBuilt()) GTEST_SKIP() << "drvhost, printer-emulator or the MOB modules are not built";
  Emulator silent({"--silent"}, {}, Requests::Quiet, kMob);
  ASSERT_FALSE(silent.address.empty()) << silent.child.err;
  const Outcome status = Drvhost({"status", "--model", kMob.model, "--printer", silent.address}, seconds(40));
  EXPECT_EQ(status.status, 1) << status.out;
  // The bound allows four reply time-outs of 5000 ms and 3000 ms to spare, 23 seconds in all, and
  // stays below the 40 seconds after which the process would be stopped.
  EXPECT_LE(status.took.count(), 4 * 5000 + 3000);
  EXPECT_EQ(status.err, "drvhost: printer " + silent.address + " gave no status: no reply within 5000 ms\n");
  const Outcome info = Drvhost({"info", "--model", kMob.model, "--printer", silent.address}, seconds(60));
  EXPECT_EQ(info.status, 1) << info.out;
  // 35 seconds, again below the limit of the run, so the program has to give up by itself.
  EXPECT_LE(info.took.count(), 30000 + 5000);
  // The first line break is also the last character, which means that the failure is reported in
  // one line.
  EXPECT_EQ(info.err.find('\n'), info.err.size() - 1) << info.err;
}

}  // namespace
