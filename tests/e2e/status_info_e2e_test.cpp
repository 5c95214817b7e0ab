// drvhost status and drvhost info against printer-emulator on loopback, on the real clock: what
// the emulated printer reports is printed; a silent printer gives a clear failure within the
// time-outs. Every process is bounded in time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "E2eKit.h"

using namespace e2e;
using std::chrono::seconds;

TEST(StatusAndInfo, PrintWhatTheEmulatedPrinterReports) {
  if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
  // Three faults: one the driver has a status code for, one it has none for, and one of a level the
  // driver drops; each is shown.
  Emulator emulator({"--state", "4", "--fault-entry", "41", "--fault-entry", "42:1", "--fault-entry", "43:2",
                     "--print-count", "1234:56",
                     "--job", "PALLET", "--identity", "TRV-9000 SN 77", "--hours", "321", "--ink", "55",
                     "--solvent", "44", "--ink-state", "2", "--label", "BOX.XML", "--label", "TRAY.XML",
                     "--names-5041", "F1,F2"});
  ASSERT_FALSE(emulator.address.empty()) << emulator.child.err;

  const Outcome status = Drvhost({"status", "--model", kSampleModel, "--printer", emulator.address}, seconds(20));
  ASSERT_EQ(status.status, 0) << status.err;
  EXPECT_EQ(status.out,
            "printer state: 4\n"
            "fault 41, level 0\n"
            "fault 42, level 1\n"
            "fault 43, level 2\n"
            "prints overall: 1234\n"
            "prints of the selected job: 56\n"
            "selected job: PALLET\n");
  // The raw words and the exchange only with --verbose, given before or after the command.
  for (const bool before : {true, false}) {
    std::vector<std::string> args = {"status", "--model", kSampleModel, "--printer", emulator.address};
    args.insert(before ? args.begin() : args.end(), "--verbose");
    const Outcome verbose = Drvhost(args, seconds(20));
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    EXPECT_NE(verbose.out.find("fault 43, level 2\n"), std::string::npos) << verbose.out;
    EXPECT_NE(verbose.out.find("status codes: 0x00000015 0x0002000F 0xA200002A\n"), std::string::npos) << verbose.out;
    EXPECT_NE(verbose.err.find("request: 4/4010 printer state, packet 0, 4 bytes\n"
                               "reply:   5/4010 printer state, packet 0, 8 bytes\n"
                               "request: 4/4000 fault list, packet 1, 4 bytes\n"
                               "reply:   5/4000 fault list, packet 1, 56 bytes\n"),
              std::string::npos)
        << verbose.err;
  }

  const Outcome info = Drvhost({"info", "--model", kSampleModel, "--printer", emulator.address}, seconds(30));
  ASSERT_EQ(info.status, 0) << info.err;
  for (const char* line : {"  Printer ID: TRV-9000 SN 77\n", "  Hours remaining: 321\n", "  Ink level: 55\n",
                           "  Solvent level: 44\n", "  Ink state: 2\n", "] \\[DefaultStore]\\Labels\n  BOX.XML\n  TRAY.XML\n",
                           "  F1\n  F2\n"})
    EXPECT_NE(info.out.find(line), std::string::npos) << line << "\n" << info.out;
}

TEST(StatusAndInfo, ASentJobIsTheSelectedJobAndAStoredLabel) {
  if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
  const std::filesystem::path units =
      std::filesystem::temp_directory_path() / ("korvane-status-" + std::to_string(getpid()));
  std::filesystem::remove_all(units);
  if (!std::filesystem::exists(std::string(KORVANE_LIB_DIR) + "/Korvane_PrintModule_TRV.so"))
    GTEST_SKIP() << "the TRV print module is not built";
  const Outcome print = Drvhost({"print", kSampleJob, "--out", units.string()}, seconds(30));
  ASSERT_EQ(print.status, 0) << print.err;
  // drvhost print names the label unit: "... label file NAME".
  const auto at = print.out.find("label file ");
  ASSERT_NE(at, std::string::npos) << print.out;
  const std::string label = print.out.substr(at + 11, print.out.find('\n', at) - at - 11);

  Emulator emulator({});
  ASSERT_FALSE(emulator.address.empty());
  const Outcome send = Drvhost({"send", units.string(), "--printer", emulator.address}, seconds(30));
  std::filesystem::remove_all(units);
  ASSERT_EQ(send.status, 0) << send.err;
  const Outcome status = Drvhost({"status", "--model", kSampleModel, "--printer", emulator.address}, seconds(20));
  ASSERT_EQ(status.status, 0) << status.err;
  EXPECT_NE(status.out.find("selected job: " + label + "\n"), std::string::npos) << status.out;
  const Outcome info = Drvhost({"info", "--model", kSampleModel, "--printer", emulator.address}, seconds(30));
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("] \\[DefaultStore]\\Labels\n  " + label + "\n"), std::string::npos) << info.out;
}

TEST(StatusAndInfo, ASilentPrinterFailsClearlyWithinTheTimeOuts) {
  if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
  Emulator forStatus({"--silent"});
  Emulator forInfo({"--silent"});
  ASSERT_FALSE(forStatus.address.empty() || forInfo.address.empty());
  // Both run at once: four replies of 5000 ms each for the status, the 30000 ms query bound for info.
  auto status = std::async(std::launch::async, [&] { return Drvhost({"status", "--model", kSampleModel, "--printer", forStatus.address}, seconds(40)); });
  auto info = std::async(std::launch::async, [&] { return Drvhost({"info", "--model", kSampleModel, "--printer", forInfo.address}, seconds(45)); });
  const Outcome s = status.get();
  const Outcome i = info.get();
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.err, "drvhost: printer " + forStatus.address + " gave no status: no reply within 5000 ms\n");
  EXPECT_LE(s.took.count(), 20000 + 3000);
  EXPECT_EQ(i.status, 1);
  EXPECT_EQ(i.err, "drvhost: printer " + forInfo.address + " gave no information: no reply within 30000 ms\n");
  EXPECT_LE(i.took.count(), 30000 + 3000);
}

// A stored label whose name is longer than a reply may be: its list is reported as not read (the
// reply is skipped to its end), never as "(no labels)", and the rest of the dialog still reads.
TEST(StatusAndInfo, AnOverlongLabelListIsReportedAsNotReadNotAsEmpty) {
  if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
  Emulator emulator({"--label", "BOX.XML", "--label", std::string(50000, 'n'), "--names-5041", "F1,F2"});
  ASSERT_FALSE(emulator.address.empty()) << emulator.child.err;
  const Outcome info = Drvhost({"info", "--model", kSampleModel, "--printer", emulator.address}, seconds(30));
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("] \\[DefaultStore]\\Labels\n  (not read: 4/1003 labels of a store: reply of 50019 bytes, "
                          "longer than the 40960 bytes a reply may have)\n"),
            std::string::npos)
      << info.out;
  EXPECT_EQ(info.out.find("(no labels)"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("  F1\n  F2\n"), std::string::npos) << info.out;
}

// Names go to the printer and come back as the text they are: a UTF-8 document name, and one with
// control characters (NUL among them), which become "_" at job start everywhere the name goes.
TEST(StatusAndInfo, NamesComeBackAsTheTextTheyAre) {
  if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
  const fs::path root = FreshFolder("korvane-names");
  const std::string sample = ReadFile(kSampleJob);
  const struct {
    const char* documentJson;  // as written in the job file
    std::string label;         // the label's name on the printer
  } rows[] = {
      {"\\u00c9tiquette \\u20ac \\u65e5\\u672c.txt", "\xc3\x89tiquette \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac.lbl"},
      {"Bad\\u0000Name\\u0007\\n\\u007f.txt", "Bad_Name___.lbl"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    std::string job = sample;
    job.replace(job.find("Sample Label.txt"), 16, r.documentJson);
    job.replace(job.find("../models/"), 10, kSource + "/models/");
    job.replace(job.find("\"trv-logo.pbm\""), 14, "\"" + kSource + "/examples/trv-logo.pbm\"");
    std::ofstream(root / "job.json") << job;
    const fs::path units = root / "units";
    const Outcome print = Drvhost({"print", (root / "job.json").string(), "--out", units.string()}, seconds(30));
    ASSERT_EQ(print.status, 0) << print.err;
    EXPECT_NE(print.out.find("label file " + r.label + "\n"), std::string::npos) << print.out;
    EXPECT_NE(print.out.find("select " + r.label + "\n"), std::string::npos) << print.out;

    Emulator emulator({});
    ASSERT_FALSE(emulator.address.empty());
    const Outcome send = Drvhost({"send", units.string(), "--printer", emulator.address}, seconds(30));
    ASSERT_EQ(send.status, 0) << send.err;
    const Outcome status = Drvhost({"status", "--model", kSampleModel, "--printer", emulator.address}, seconds(20));
    ASSERT_EQ(status.status, 0) << status.err;
    EXPECT_NE(status.out.find("selected job: " + r.label + "\n"), std::string::npos) << status.out;
    const Outcome info = Drvhost({"info", "--model", kSampleModel, "--printer", emulator.address}, seconds(30));
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("] \\[DefaultStore]\\Labels\n  " + r.label + "\n"), std::string::npos) << info.out;
  }
  fs::remove_all(root);
}

// A status reply that did not come whole is said to be missing, not shown as "no faults".
TEST(StatusAndInfo, AStatusReplyThatWasRefusedIsNamed) {
  if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
  Emulator emulator({"--fault-entry", "41", "--fault", "general=1@4000"});
  ASSERT_FALSE(emulator.address.empty()) << emulator.child.err;
  const Outcome status = Drvhost({"status", "--model", kSampleModel, "--printer", emulator.address}, seconds(20));
  ASSERT_EQ(status.status, 0) << status.err;
  EXPECT_EQ(status.out.find("faults: none"), std::string::npos) << status.out;
  EXPECT_NE(status.out.find("not read: 4/4000 fault list: refused with general response 1\n"), std::string::npos)
      << status.out;
}
