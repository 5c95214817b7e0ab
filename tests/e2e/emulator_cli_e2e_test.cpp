// printer-emulator's command line: --help lists every option and fault kind; a bad option is one
// line that points at --help.
#include <gtest/gtest.h>

#include <string>

#include "E2eKit.h"

using namespace e2e;

TEST(EmulatorCommandLine, HelpListsEveryOptionAndFaultKind) {
  if (!Built()) GTEST_SKIP() << "printer-emulator is not built";
  const Outcome help = korvane::testkit::RunProgram({kBin + "/printer-emulator", "--help"}, milliseconds(5000));
  EXPECT_EQ(help.status, 0);
  // Asking for help is a success, so the text goes to standard output and standard error stays
  // empty.
  EXPECT_EQ(help.err, "");
  for (const char* item :
       {"--family CODE", "--port N", "--store-dir DIR", "--quiet", "--silent", "--fault RULE", "--trickle BYTES:MS",
        "--flood", "--close-after BYTES", "--help", "KIND[=VALUE][@COMMAND]", "noreply", "late=MS", "slow=MS",
        "short=N", "close", "flood=N", "general=CODE", "wrongnumber", "wrongcommand", "--state N",
        "--fault-entry NUMBER[:LEVEL]", "--print-count OVERALL[:SELECTED]", "--job NAME", "--identity TEXT",
        "--model-code N", "--hours N", "--ink N", "--solvent N", "--ink-state N", "--default-store NAME",
        "--label NAME", "--names-5041 A,B,...", "--names-11601 A,B,..."})
    EXPECT_NE(help.out.find(item), std::string::npos) << item << "\n" << help.out;

  // Each row fails for a different reason: an option that does not exist, a comma where the colon
  // belongs, a value without its :MS part, and a fault kind that does not exist. The message
  // repeats the offending text.
  const struct {
    std::vector<std::string> args;
    std::string line;
  } rows[] = {
      {{"--colour"}, "printer-emulator: unknown argument --colour (try printer-emulator --help)\n"},
      {{"--fault-entry", "12,3"},
       "printer-emulator: bad value '12,3' for --fault-entry (expected NUMBER[:LEVEL]) (try printer-emulator --help)\n"},
      {{"--trickle", "16"}, "printer-emulator: bad --trickle '16' (expected BYTES:MS) (try printer-emulator --help)\n"},
      {{"--fault", "sometimes"}, "printer-emulator: unknown fault 'sometimes' (try printer-emulator --help)\n"},
  };
  for (const auto& r : rows) {
    std::vector<std::string> argv = {kBin + "/printer-emulator"};
    argv.insert(argv.end(), r.args.begin(), r.args.end());
    // The time limit matters here, because a bad option that was accepted could leave the emulator
    // serving instead of exiting.
    const Outcome bad = korvane::testkit::RunProgram(argv, milliseconds(5000));
    EXPECT_EQ(bad.status, 2) << r.line;
    // Comparing the whole of standard error, not a part of it, is what holds the program to a
    // single line with no usage text after it.
    EXPECT_EQ(bad.err, r.line);
    EXPECT_EQ(bad.out, "");
  }
}
