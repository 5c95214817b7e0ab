// drvhost send against a faulty printer-emulator on loopback, on the real clock. Each fault must
// end the job within the protocol's time-outs, with one clear line and status 1, leave nothing
// half stored, and the same job must then go through to a healthy printer intact. Every process
// is bounded in time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string kBin = KORVANE_BIN_DIR;
const std::string kSource = KORVANE_SOURCE_DIR;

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
  // child had to be killed, -2 when a signal ended it.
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

struct Emulator {
  Child child;
  std::string address;
  Emulator(const std::vector<std::string>& extra, const fs::path& store)
      : child([&] {
          std::vector<std::string> argv = {kBin + "/printer-emulator", "--port", "0", "--quiet", "--store-dir",
                                           store.string()};
          argv.insert(argv.end(), extra.begin(), extra.end());
          return argv;
        }()) {
    const std::string port = child.WaitForLine("listening on 127.0.0.1:", milliseconds(5000));
    if (!port.empty()) address = "tcp://127.0.0.1:" + port;
  }
};

struct Outcome {
  int status;
  std::string out, err;
  milliseconds took;
};

Outcome Drvhost(std::vector<std::string> args, milliseconds limit) {
  args.insert(args.begin(), kBin + "/drvhost");
  const auto start = SteadyClock::now();
  Child child(args);
  const int status = child.Wait(limit);
  return {status, child.out, child.err, std::chrono::duration_cast<milliseconds>(SteadyClock::now() - start)};
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
const char* const kNoAnswer = "the printer refused it or did not answer in time";
const FaultCase kFaults[] = {
    {"NeverAnswers", {"--fault", "noreply@1023"}, "unit-01.bin", kNoAnswer, 5000, 7000},
    {"AnswersAfterTheHeaderTimeOut", {"--fault", "late=8000@1023"}, "unit-01.bin", kNoAnswer, 5000, 7000},
    {"PayloadAfterItsTimeOut", {"--fault", "slow=8000@1023"}, "unit-01.bin", kNoAnswer, 5000, 7000},
    {"RefusesWithGeneralResponse", {"--fault", "general=4@1023"}, "unit-01.bin", kNoAnswer, 0, 2000},
    {"GeneralSuccessToAFunctionIsNoConfirmation", {"--fault", "general=5@1023"}, "unit-01.bin", kNoAnswer, 0, 2000},
    {"WrongPacketNumber", {"--fault", "wrongnumber@1023"}, "unit-01.bin", kNoAnswer, 0, 2000},
    {"WrongPacketNumberOnSelect", {"--fault", "wrongnumber@1009"}, "unit-03.bin", kNoAnswer, 0, 2000, true},
    {"ClosesDuringTheLabelTransfer", {"--close-after", "2000"}, "unit-02.bin", "the printer closed the connection", 0,
     2000},
    // 320 bytes a second: the label is still arriving when the reply header is given up.
    {"TakesAFewBytesAtATime", {"--trickle", "16/50"}, "unit-02.bin", kNoAnswer, 5000, 12000},
    {"FloodsThePort", {"--flood"}, "unit-01.bin", kNoAnswer, 0, 7000},
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class SendFaults : public ::testing::TestWithParam<FaultCase> {
protected:
  void SetUp() override {
    if (!fs::exists(kBin + "/drvhost") || !fs::exists(kBin + "/printer-emulator"))
      GTEST_SKIP() << "drvhost or printer-emulator is not built";
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    root = fs::temp_directory_path() / ("korvane-faults-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(root);
    fs::create_directories(root);
    units = root / "units";
    const Outcome print = Drvhost({"print", kSource + "/examples/trv-label.json", "--out", units.string()}, milliseconds(20000));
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
  EXPECT_NE(send.err.find(c.reason), std::string::npos) << send.err;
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
    {"TakesAFewBytesAtATimeButKeepsUp", {"--trickle", "256/10"}, 500},
};

void PrintTo(const SlowCase& c, std::ostream* os) { *os << c.name; }

class SlowPrinter : public ::testing::TestWithParam<SlowCase> {};

TEST_P(SlowPrinter, JobGoesThroughIntact) {
  if (!fs::exists(kBin + "/drvhost") || !fs::exists(kBin + "/printer-emulator"))
    GTEST_SKIP() << "drvhost or printer-emulator is not built";
  const SlowCase& c = GetParam();
  const fs::path root = fs::temp_directory_path() / ("korvane-slow-" + std::to_string(getpid()) + "-" + c.name);
  fs::remove_all(root);
  const fs::path units = root / "units", store = root / "store";
  const Outcome print = Drvhost({"print", kSource + "/examples/trv-label.json", "--out", units.string()}, milliseconds(20000));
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
