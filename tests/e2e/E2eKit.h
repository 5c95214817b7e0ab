// What the end-to-end tests share: running drvhost and printer-emulator as child processes on the
// real clock, every one of them bounded in time.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "../host/DrvhostKit.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using drvhosttest::ReadFile;

inline const std::string kBin = KORVANE_BIN_DIR;
inline const std::string kSource = KORVANE_SOURCE_DIR;
inline const std::string kSampleJob = kSource + "/examples/trv-label.json";
inline const std::string kSampleModel = kSource + "/models/trv-sample.ini";

// Both programs the tests run are built.
inline bool Built() { return fs::exists(kBin + "/drvhost") && fs::exists(kBin + "/printer-emulator"); }

// A child process with its standard output and error on pipes; killed when still running at the
// end of its life.
class Child {
public:
  explicit Child(const std::vector<std::string>& argv) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    if (pipe2(err, O_CLOEXEC) != 0) {
      close(out[0]);
      close(out[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    fds_[0] = out[0];
    fds_[1] = err[0];
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : fds_)
      if (fd >= 0) close(fd);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

  // Reads output until the child exits or the limit passes. Answers the exit status; -1 when the
  // child had to be killed (or never ran), -2 when a signal ended it.
  int Wait(milliseconds limit) {
    const auto deadline = SteadyClock::now() + limit;
    while (Pump(deadline)) {
    }
    int status = 0;
    if (pid_ <= 0) return -1;
    // The pipes close a moment before the child can be reaped.
    pid_t done = 0;
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && SteadyClock::now() < deadline) usleep(1000);
    if (done == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      pid_ = -1;
      return -1;
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
  }
  // Reads until stdout holds a whole line starting with prefix; answers the rest of that line.
  std::string WaitForLine(const std::string& prefix, milliseconds limit) {
    const auto deadline = SteadyClock::now() + limit;
    for (;;) {
      const auto at = out.find(prefix);
      if (at != std::string::npos) {
        const auto end = out.find('\n', at);
        if (end != std::string::npos) return out.substr(at + prefix.size(), end - at - prefix.size());
      }
      if (!Pump(deadline)) return {};
    }
  }
  void Terminate() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }

  std::string out, err;

private:
  // One round of reading; false once both pipes are at their end or the deadline passed.
  bool Pump(SteadyClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - SteadyClock::now()).count();
    if (left <= 0 || (fds_[0] < 0 && fds_[1] < 0)) return false;
    pollfd p[2] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}};
    if (poll(p, 2, static_cast<int>(left)) <= 0) return false;
    for (int i = 0; i < 2; ++i) {
      if (fds_[i] < 0 || !p[i].revents) continue;
      char buffer[4096];
      const ssize_t n = read(fds_[i], buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? out : err).append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds_[i]);
        fds_[i] = -1;
      }
    }
    return fds_[0] >= 0 || fds_[1] >= 0;
  }
  pid_t pid_ = -1;
  int fds_[2] = {-1, -1};
};

// Whether printer-emulator logs each request on its standard error.
enum class Requests { Quiet, Logged };

// printer-emulator on a free loopback port; address is empty when it did not come up.
struct Emulator {
  explicit Emulator(const std::vector<std::string>& options, const fs::path& store = {},
                    Requests requests = Requests::Quiet)
      : child([&] {
          std::vector<std::string> argv = {kBin + "/printer-emulator", "--port", "0"};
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

  Child child;
  std::string address;
};

struct Outcome {
  int status;
  std::string out, err;
  milliseconds took;
};

// Runs the built drvhost with the arguments, for at most limit.
inline Outcome Drvhost(std::vector<std::string> args, milliseconds limit = milliseconds(30000)) {
  args.insert(args.begin(), kBin + "/drvhost");
  const auto start = SteadyClock::now();
  Child child(args);
  const int status = child.Wait(limit);
  return {status, child.out, child.err, std::chrono::duration_cast<milliseconds>(SteadyClock::now() - start)};
}

// A fresh, empty scratch folder for the running test, named after it.
inline fs::path ScratchFolder(const std::string& prefix) {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : name)
    if (c == '/') c = '_';
  const fs::path root = fs::temp_directory_path() / (prefix + "-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(root);
  fs::create_directories(root);
  return root;
}

}  // namespace e2e
