// What the end-to-end tests share: a family's sample job and model, printer-emulator for that
// family and drvhost, run as child processes on the real clock, every one of them bounded in time.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "../host/DrvhostKit.h"
#include "korvane/testkit/ChildProcess.h"

namespace e2e {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using drvhosttest::ReadFile;
using korvane::testkit::ChildProcess;
using korvane::testkit::FreshFolder;
using korvane::testkit::HeldLoopbackPort;
using Outcome = korvane::testkit::RunOutcome;

inline const std::string kBin = KORVANE_BIN_DIR;
inline const std::string kSource = KORVANE_SOURCE_DIR;

// A family as the end-to-end tests drive it: its code (drvhost's family and printer-emulator's
// --family), its sample job and the model file of the emulated printer.
struct FamilyKit {
  std::string code;
  std::string sampleJob;
  std::string model;
};

inline const FamilyKit kTrv{"TRV", kSource + "/examples/trv-label.json", kSource + "/models/trv-sample.ini"};
inline const std::string kSampleJob = kTrv.sampleJob;
inline const std::string kSampleModel = kTrv.model;

// Both programs the tests run are built.
inline bool Built() { return fs::exists(kBin + "/drvhost") && fs::exists(kBin + "/printer-emulator"); }

// Whether printer-emulator logs each request on its standard error.
enum class Requests { Quiet, Logged };

// printer-emulator for a family on a free loopback port; address is empty when it did not come
// up.
struct Emulator {
  explicit Emulator(const std::vector<std::string>& options, const fs::path& store = {},
                    Requests requests = Requests::Quiet, const FamilyKit& family = kTrv)
      : child([&] {
          std::vector<std::string> argv = {kBin + "/printer-emulator", "--port", "0"};
          argv.insert(argv.end(), {"--family", family.code});
          if (requests == Requests::Quiet) argv.push_back("--quiet");
          if (!store.empty()) argv.insert(argv.end(), {"--store-dir", store.string()});
          argv.insert(argv.end(), options.begin(), options.end());
          return argv;
        }()) {
    const std::string port = child.WaitForLine("listening on 127.0.0.1:", milliseconds(5000));
    if (!port.empty()) address = "tcp://127.0.0.1:" + port;
  }
  // Stops the emulator and answers its final listing of the store.
  std::string Stop() {
    child.Terminate();
    child.Wait(milliseconds(5000));
    return child.out;
  }

  ChildProcess child;
  std::string address;
};

// Runs the built drvhost with the arguments, for at most limit.
inline Outcome Drvhost(const std::vector<std::string>& args, milliseconds limit = milliseconds(30000)) {
  return drvhosttest::RunDrvhost(args, limit);
}

}  // namespace e2e
