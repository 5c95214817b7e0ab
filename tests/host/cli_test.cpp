// drvhost's command line: help per command, one-line errors for a command line it cannot take,
// for a command that cannot tell the printer's family, and the manifest that print --out writes
// for send. Nothing here reaches a printer.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DrvhostKit.h"

namespace {

namespace fs = std::filesystem;
using namespace drvhosttest;
using korvane::testkit::HeldLoopbackPort;
using korvane::testkit::ScratchFolder;

const std::string kSource = KORVANE_SOURCE_DIR;
// Built from kSource, so it must stay below it: the two are initialized in this order.
const std::string kModel = kSource + "/models/trv-sample.ini";

// Checks the help in both directions: a command's own options must appear, and options that only
// other commands take must not. An option added to a command needs adding to its row, and removing
// from others if listed there.
TEST(DrvhostCommandLine, EachCommandHasItsOwnHelp) {
  const struct {
    const char* command;
    std::vector<std::string> options;  // what its help lists
    std::vector<std::string> others;   // what only other commands take
  } rows[] = {
      {"print", {"JOB", "--out DIR", "--printer tcp://HOST:PORT"}, {"--model FILE", "--time"}},
      {"send", {"DIR", "--printer tcp://HOST:PORT", "--model FILE"}, {"--out DIR", "--time"}},
      {"status", {"--printer tcp://HOST:PORT", "--model FILE"}, {"--out DIR", "--time"}},
      {"info", {"--printer tcp://HOST:PORT", "--model FILE"}, {"--out DIR", "--time"}},
      {"setclock", {"--printer tcp://HOST:PORT", "--model FILE", "--time"}, {"--out DIR"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.command);
    const DrvhostRun run = RunDrvhost({r.command, "--help"});
    EXPECT_EQ(run.status, 0);
    // Help that was asked for belongs on standard output, with nothing on the error stream.
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find(std::string("drvhost ") + r.command), std::string::npos) << run.out;
    for (const std::string& o : r.options) EXPECT_NE(run.out.find(o), std::string::npos) << o << "\n" << run.out;
    for (const std::string& o : r.others) EXPECT_EQ(run.out.find(o), std::string::npos) << o << "\n" << run.out;
  }
  // The general help must name the five commands and the two options that are not tied to one of
  // them.
  const DrvhostRun all = RunDrvhost({"--help"});
  EXPECT_EQ(all.status, 0);
  for (const char* c : {"print", "send", "status", "info", "setclock", "--module-dir", "--verbose"})
    EXPECT_NE(all.out.find(c), std::string::npos) << c;
}

// Runs each faulty command line and checks the exit status, an empty standard output and one error
// line. In these rows status 2 stands for a command line of the wrong form, and status 1 for a
// well-formed one that cannot be carried out.
TEST(DrvhostCommandLine, WhatItCannotTakeIsOneLine) {
  const ScratchFolder scratch("drvhost-cli");
  // The folder gets a unit but no manifest.json, so send has nothing to tell the family from.
  fs::create_directories(scratch / "units");
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before drvhost runs.
  std::ofstream(scratch / "units" / "unit-01.bin") << "x";
  std::ofstream(scratch / "xyz.ini") << "[Printer]\nFamily=XYZ\n";
  // Every command here would reach a printer only after its checks; this port refuses.
  const HeldLoopbackPort held;
  // Stops here when the port is not held, since the rows below depend on its address.
  ASSERT_TRUE(held.IsHeld());
  const std::string printer = held.Address();
  const std::string units = (scratch / "units").string();
  const std::string xyz = (scratch / "xyz.ini").string();
  // A row with an empty message has only its status and standard output checked. The two date rows
  // need real calendar rules: February has no 31st, and 2100 is no leap year, being divisible by
  // 100 but not by 400.
  const struct Row {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string message;
  } rows[] = {
      {"no command", {}, 2, ""},
      {"missing option", {"status", "--model", kModel}, 2, "--printer is required"},
      {"missing value", {"status", "--printer"}, 2, "--printer"},
      {"stray argument", {"info", "--model", kModel, "--printer", printer, "extra"}, 2, "info takes no argument 'extra'"},
      {"--out and --printer", {"print", "job.json", "--out", "x", "--printer", printer}, 2, "excludes"},
      {"status without a model", {"status", "--printer", printer}, 1,
       "status cannot tell the printer's family: give --model FILE"},
      {"info without a model", {"info", "--printer", printer}, 1, "info cannot tell the printer's family"},
      {"setclock without a model", {"setclock", "--printer", printer}, 1, "setclock cannot tell the printer's family"},
      {"send without a model or manifest", {"send", units, "--printer", printer}, 1,
       "send cannot tell the printer's family: give --model FILE (" + units + " holds no manifest.json)"},
      {"a family drvhost does not carry", {"status", "--model", xyz, "--printer", printer}, 1,
       "names family XYZ, which drvhost does not carry ("},
      {"a model that is not there", {"status", "--model", (scratch / "none.ini").string(), "--printer", printer}, 1,
       "model file not found"},
      {"a bad address", {"status", "--model", kModel, "--printer", "lpt1"}, 1, "bad printer address 'lpt1'"},
      {"print --printer, a bad address", {"print", "job.json", "--printer", "lpt1"}, 1, "bad printer address 'lpt1'"},
      {"a day the month does not have", {"setclock", "--model", kModel, "--printer", printer, "--time", "2030-02-31 10:00:00"},
       1, "bad --time '2030-02-31 10:00:00' (expected a date and time that exist"},
      {"no leap day", {"setclock", "--model", kModel, "--printer", printer, "--time", "2100-02-29 10:00:00"}, 1,
       "bad --time '2100-02-29 10:00:00'"},
  };
  for (const Row& r : rows) {
    // Adds the row's description to a failure, which otherwise would not show which command line
    // it came from.
    SCOPED_TRACE(r.what);
    const DrvhostRun run = RunDrvhost(r.args);
    EXPECT_EQ(run.status, r.status) << run.err;
    EXPECT_EQ(run.out, "");
    if (r.message.empty()) continue;
    const auto lines = Lines(run.err);
    // Must be an ASSERT, because the checks below read lines[0].
    ASSERT_EQ(lines.size(), 1u) << run.err;
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(lines[0].rfind("drvhost: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(r.message), std::string::npos) << lines[0];
  }
}

// The steps share one output folder and depend on their order: print writes a good manifest, send
// uses it, and then it is overwritten twice, first with another family and then with broken JSON.
TEST(DrvhostCommandLine, PrintWritesTheManifestThatSendReads) {
  const ScratchFolder scratch("drvhost-cli");
  const fs::path out = scratch / "out";
  const DrvhostRun print = RunDrvhost({"print", kSource + "/examples/trv-label.json", "--out", out.string()});
  // Without a successful print there is no manifest for the later steps to read.
  ASSERT_EQ(print.status, 0) << print.err;
  const nlohmann::json manifest = nlohmann::json::parse(ReadFile(out / "manifest.json"));
  EXPECT_EQ(manifest.at("family"), "TRV");
  // Compared as paths, not as text, so a different separator style does not matter where the
  // platform accepts both. Only the expected side is normalized here, so the manifest must already
  // hold the path in normal form.
  EXPECT_EQ(fs::path(manifest.at("model").get<std::string>()), fs::path(kModel).lexically_normal());
  EXPECT_EQ(manifest.at("documentName"), "Sample Label.txt");

  // send takes the family from the manifest; it fails only at the printer (which refuses).
  const HeldLoopbackPort held;
  ASSERT_TRUE(held.IsHeld());
  // No --model is given, so reaching the connection at all shows that the family was read from the
  // manifest.
  const DrvhostRun send = RunDrvhost({"send", out.string(), "--printer", held.Address()});
  EXPECT_EQ(send.status, 1);
  EXPECT_NE(send.err.find("cannot connect"), std::string::npos) << send.err;

  // A model of another family than the manifest's is refused before connecting.
  std::ofstream(scratch / "other.ini") << "[Printer]\nFamily=TRV\n";
  nlohmann::json other = manifest;
  // Only the family differs from the manifest that worked above, so the refusal can come from
  // nothing else in it.
  other["family"] = "MOB";
  std::ofstream(out / "manifest.json") << other.dump();
  const DrvhostRun mismatch =
      RunDrvhost({"send", out.string(), "--model", (scratch / "other.ini").string(), "--printer", held.Address()});
  // The status is also 1 when the connection fails, so the message below is what shows that the
  // families were compared. It names the model's family first and the manifest's second.
  EXPECT_EQ(mismatch.status, 1);
  EXPECT_NE(mismatch.err.find("is for family TRV, the units in " + out.string() + " for MOB"), std::string::npos)
      << mismatch.err;
  // A manifest that cannot be read is named.
  std::ofstream(out / "manifest.json") << "{";
  // Again without --model, so that send depends on the manifest, which is now an unclosed JSON
  // object.
  const DrvhostRun broken = RunDrvhost({"send", out.string(), "--printer", held.Address()});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("bad manifest " + (out / "manifest.json").string()), std::string::npos) << broken.err;
}

}  // namespace
