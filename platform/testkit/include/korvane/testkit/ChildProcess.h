// Running programs from tests: a child process with its output captured, bounded in time; a
// scratch folder per test; a loopback port held so that nothing listens on it.
#pragma once
#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korvane::testkit {

using std::chrono::milliseconds;

// A child process with its standard output and error on pipes; killed when still running at the
// end of its life. argv[0] is the program's path.
class ChildProcess {
public:
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Whether the program could be started.
  bool Started() const { return started_; }
  bool Running() const;

  // Reads output until the child exits or the limit passes. Answers the exit status; -1 when the
  // child had to be killed (or never ran), -2 when a signal ended it.
  int Wait(milliseconds limit);
  // Reads until standard output holds a whole line containing prefix; answers the rest of that
  // line after prefix, or "" when the limit passed or the output ended first.
  std::string WaitForLine(const std::string& prefix, milliseconds limit);
  // Asks the child to end (SIGTERM); Wait collects it.
  void Terminate();

  std::string out, err;  // what the child wrote so far

private:
  // One round of reading; false once both pipes are at their end or the deadline passed.
  bool Pump(std::chrono::steady_clock::time_point deadline);
  pid_t pid_ = -1;
  bool started_ = false;
  int fds_[2] = {-1, -1};
};

// What a program that ran to its end did.
struct RunOutcome {
  int status;  // exit status; -1 killed at the limit or not started, -2 ended by a signal
  std::string out, err;
  milliseconds took;
};

// Runs argv (argv[0] the program's path) to its end, for at most limit.
RunOutcome RunProgram(const std::vector<std::string>& argv, milliseconds limit);

// "Suite.Test" of the running GoogleTest test.
inline std::string CurrentTestName() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-a-test";
}

// A fresh, empty folder under the temporary folder, named after prefix, the process and name
// (the running test by default). An earlier folder of that name is removed first.
std::filesystem::path FreshFolder(const std::string& prefix, const std::string& name = CurrentTestName());

// A FreshFolder that is removed with the object.
class ScratchFolder {
public:
  explicit ScratchFolder(const std::string& prefix, const std::string& name = CurrentTestName());
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

private:
  std::filesystem::path path_;
};

// A loopback TCP port bound and not listening: a connection to it is refused, and no other
// program can take the port while the object lives.
class HeldLoopbackPort {
public:
  HeldLoopbackPort();
  ~HeldLoopbackPort();
  HeldLoopbackPort(const HeldLoopbackPort&) = delete;
  HeldLoopbackPort& operator=(const HeldLoopbackPort&) = delete;
  bool IsHeld() const { return port_ != 0; }
  std::uint16_t Port() const { return port_; }
  std::string Address() const { return "tcp://127.0.0.1:" + std::to_string(port_); }

private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace korvane::testkit
