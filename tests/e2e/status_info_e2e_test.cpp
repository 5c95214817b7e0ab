// drvhost status and drvhost info against printer-emulator on loopback, on the real clock: what
// the emulated printer reports is printed; a silent printer gives a clear failure within the
// time-outs. Every process is bounded in time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

const std::string kBin = KORVANE_BIN_DIR;
const std::string kSource = KORVANE_SOURCE_DIR;

// A child process with its standard output and error read through pipes.
class Process {
public:
  explicit Process(const std::vector<std::string>& argv) {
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
  ~Process() {
    Kill();
    for (int fd : fds_)
      if (fd >= 0) close(fd);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Reads until the process ends or the limit passes (then it is killed); the exit status, or -1.
  int Wait(milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Pump(deadline)) {
    }
    int status = 0;
    if (pid_ <= 0) return -1;
    // The pipes close a moment before the process can be reaped.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() >= deadline) {
        Kill();
        return -1;
      }
      usleep(5000);
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Reads until standard output holds a whole line starting with prefix; the rest of that line.
  std::string WaitForLine(const std::string& prefix, milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
      const auto at = out.find(prefix);
      const auto end = at == std::string::npos ? at : out.find('\n', at);
      if (end != std::string::npos) return out.substr(at + prefix.size(), end - at - prefix.size());
      if (!Pump(deadline)) return {};
    }
  }
  void Kill() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

  std::string out;
  std::string err;

private:
  bool Pump(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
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

struct Emulator {
  explicit Emulator(std::vector<std::string> options) : process([&] {
      std::vector<std::string> argv = {kBin + "/printer-emulator", "--port", "0", "--quiet"};
      argv.insert(argv.end(), options.begin(), options.end());
      return argv;
    }()) {
    const std::string port = process.WaitForLine("listening on 127.0.0.1:", seconds(5));
    if (!port.empty()) address = "tcp://127.0.0.1:" + port;
  }
  Process process;
  std::string address;
};

struct Outcome {
  int status;
  std::string out;
  std::string err;
  milliseconds took;
};

Outcome Drvhost(std::vector<std::string> args, milliseconds limit) {
  args.insert(args.begin(), kBin + "/drvhost");
  const auto start = Clock::now();
  Process p(args);
  const int status = p.Wait(limit);
  return Outcome{status, p.out, p.err, std::chrono::duration_cast<milliseconds>(Clock::now() - start)};
}

bool Built() {
  return std::filesystem::exists(kBin + "/drvhost") && std::filesystem::exists(kBin + "/printer-emulator");
}

}  // namespace

TEST(StatusAndInfo, PrintWhatTheEmulatedPrinterReports) {
  if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
  Emulator emulator({"--state", "4", "--fault-entry", "41", "--fault-entry", "42:1", "--print-count", "1234:56",
                     "--job", "PALLET", "--identity", "TRV-9000 SN 77", "--hours", "321", "--ink", "55",
                     "--solvent", "44", "--ink-state", "2", "--label", "BOX.XML", "--label", "TRAY.XML",
                     "--names-5041", "F1,F2"});
  ASSERT_FALSE(emulator.address.empty()) << emulator.process.err;

  const Outcome status = Drvhost({"status", "--printer", emulator.address}, seconds(20));
  ASSERT_EQ(status.status, 0) << status.err;
  EXPECT_NE(status.out.find("status codes: 0x00000015 0x0002000F 0xA200002A\n"), std::string::npos) << status.out;
  EXPECT_NE(status.out.find("  fault 42, level 1\n"), std::string::npos) << status.out;
  EXPECT_NE(status.out.find("print count: 1234 overall, 56 for the selected job\n"), std::string::npos);
  EXPECT_NE(status.out.find("selected job: PALLET\n"), std::string::npos) << status.out;

  const Outcome info = Drvhost({"info", "--printer", emulator.address}, seconds(30));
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
  const Outcome print = Drvhost({"print", kSource + "/examples/trv-label.json", "--out", units.string()}, seconds(30));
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
  const Outcome status = Drvhost({"status", "--printer", emulator.address}, seconds(20));
  ASSERT_EQ(status.status, 0) << status.err;
  EXPECT_NE(status.out.find("selected job: " + label + "\n"), std::string::npos) << status.out;
  const Outcome info = Drvhost({"info", "--printer", emulator.address}, seconds(30));
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("] \\[DefaultStore]\\Labels\n  " + label + "\n"), std::string::npos) << info.out;
}

TEST(StatusAndInfo, ASilentPrinterFailsClearlyWithinTheTimeOuts) {
  if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
  Emulator forStatus({"--silent"});
  Emulator forInfo({"--silent"});
  ASSERT_FALSE(forStatus.address.empty() || forInfo.address.empty());
  // Both run at once: four replies of 5000 ms each for the status, the 30000 ms query bound for info.
  auto status = std::async(std::launch::async, [&] { return Drvhost({"status", "--printer", forStatus.address}, seconds(40)); });
  auto info = std::async(std::launch::async, [&] { return Drvhost({"info", "--printer", forInfo.address}, seconds(45)); });
  const Outcome s = status.get();
  const Outcome i = info.get();
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.err, "drvhost: printer " + forStatus.address + " gave no status: no reply\n");
  EXPECT_LE(s.took.count(), 20000 + 3000);
  EXPECT_EQ(i.status, 1);
  EXPECT_EQ(i.err, "drvhost: printer " + forInfo.address + " gave no information: no reply within 30000 ms\n");
  EXPECT_LE(i.took.count(), 30000 + 3000);
}
