// drvhost renders a TRV job and sends it to printer-emulator on loopback, on the real clock.
// Every process is bounded in time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kBin = KORVANE_BIN_DIR;
const std::string kSource = KORVANE_SOURCE_DIR;

// A child process with its standard output and error on pipes.
class Child {
public:
  explicit Child(const std::vector<std::string>& argv) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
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
    out_ = out[0];
    err_ = err[0];
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }

  // Reads output until the child exits or the deadline passes; answers the exit status, or -1
  // when the child had to be killed.
  int Wait(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Pump(deadline)) {
    }
    int status = 0;
    // The pipes may close a moment before the child has exited.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() >= deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return -1;
      }
      usleep(2000);
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Reads until stdout holds a full line starting with prefix (or the deadline passes).
  std::string WaitForLine(const std::string& prefix, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
      auto at = out.find(prefix);
      if (at != std::string::npos) {
        auto end = out.find('\n', at);
        if (end != std::string::npos) return out.substr(at + prefix.size(), end - at - prefix.size());
      }
      if (!Pump(deadline)) return {};
    }
  }
  void Terminate() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }

  std::string out;
  std::string err;

private:
  // One round of reading; false once both pipes are at their end or the deadline passed.
  bool Pump(Clock::time_point deadline) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || (out_ < 0 && err_ < 0)) return false;
    if (poll(fds, 2, static_cast<int>(left)) <= 0) return false;
    bool open = false;
    for (int i = 0; i < 2; ++i) {
      int& fd = i == 0 ? out_ : err_;
      if (fd < 0) continue;
      if (fds[i].revents) {
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
          (i == 0 ? out : err).append(buffer, static_cast<std::size_t>(n));
        } else {
          close(fd);
          fd = -1;
          continue;
        }
      }
      open = true;
    }
    return open;
  }
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
};

struct Emulator {
  Child child;
  std::string address;
  explicit Emulator(std::vector<std::string> extra, const fs::path& storeDir = {})
      : child([&] {
          std::vector<std::string> argv = {kBin + "/printer-emulator", "--port", "0"};
          if (!storeDir.empty()) argv.insert(argv.end(), {"--store-dir", storeDir.string()});
          argv.insert(argv.end(), extra.begin(), extra.end());
          return argv;
        }()) {
    const std::string port = child.WaitForLine("listening on 127.0.0.1:", std::chrono::seconds(5));
    if (!port.empty()) address = "tcp://127.0.0.1:" + port;
  }
  // Stops the emulator and answers its final listing of the store.
  std::string Stop() {
    child.Terminate();
    child.Wait(std::chrono::seconds(5));
    return child.out;
  }
};

struct Outcome {
  int status;
  std::string out;
  std::string err;
  std::chrono::milliseconds took;
};

Outcome Drvhost(std::vector<std::string> args, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  args.insert(args.begin(), kBin + "/drvhost");
  const auto start = Clock::now();
  Child child(args);
  const int status = child.Wait(limit);
  return Outcome{status, child.out, child.err,
             std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)};
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SendToEmulator : public ::testing::Test {
protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("korvane-send-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
    units = root / "units";
    store = root / "store";
  }
  void TearDown() override { fs::remove_all(root); }

  // Renders the job into units; skips the test when the print side is not built.
  void Render(const std::string& job) {
    if (!fs::exists(kBin + "/drvhost")) GTEST_SKIP() << "drvhost is not built";
    const Outcome print = Drvhost({"print", job, "--out", units.string()});
    ASSERT_EQ(print.status, 0) << print.err;
    printed = print.out;
  }

  fs::path root, units, store;
  std::string printed;  // what drvhost print said about the units
};

TEST_F(SendToEmulator, RenderedJobIsStoredAndSelected) {
  ASSERT_NO_FATAL_FAILURE(Render(kSource + "/examples/trv-label.json"));
  // drvhost print names every unit: "unit NN  SIZE bytes  label file NAME" and the like.
  std::vector<std::string> labels, images;
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) {
    for (auto [kind, list] : {std::pair{"label file ", &labels}, std::pair{"image file ", &images}}) {
      const auto at = line.find(kind);
      if (at != std::string::npos) list->push_back(line.substr(at + std::strlen(kind)));
    }
  }
  ASSERT_EQ(labels.size(), 1u) << printed;
  ASSERT_FALSE(images.empty()) << "the sample job should carry an image: " << printed;

  Emulator emulator({}, store);
  ASSERT_FALSE(emulator.address.empty()) << emulator.child.err;
  const Outcome send = Drvhost({"send", units.string(), "--printer", emulator.address});
  EXPECT_EQ(send.status, 0) << send.err;

  const fs::path labelStore = store / "[DefaultStore]" / "Labels";
  const std::string xml = ReadText(labelStore / labels[0]);
  EXPECT_EQ(xml.rfind("<?xml", 0), 0u) << send.out << send.err;
  EXPECT_NE(xml.find("<label "), std::string::npos);
  // The stored label is the label unit's content, byte for byte.
  bool found = false;
  for (const auto& entry : fs::directory_iterator(units)) {
    const std::string unit = ReadText(entry.path());
    if (unit.size() > xml.size() && unit.compare(unit.size() - xml.size(), xml.size(), xml) == 0) found = true;
  }
  EXPECT_TRUE(found);
  for (const std::string& image : images) EXPECT_EQ(ReadText(labelStore / "IMAGE" / image).substr(0, 2), "BM") << image;
  const std::string selected = "\\[DefaultStore]\\Labels\\" + labels[0];
  EXPECT_EQ(ReadText(store / "selected.txt"), selected + "\n");
  const std::string listing = emulator.Stop();
  EXPECT_NE(listing.find("selected label: " + selected), std::string::npos) << listing;
}

TEST_F(SendToEmulator, SilentPrinterFailsWithinTheTimeOuts) {
  ASSERT_NO_FATAL_FAILURE(Render(kSource + "/examples/trv-label.json"));
  Emulator emulator({"--silent"});
  ASSERT_FALSE(emulator.address.empty());
  const Outcome send = Drvhost({"send", units.string(), "--printer", emulator.address});
  EXPECT_EQ(send.status, 1);
  EXPECT_NE(send.err.find("did not answer"), std::string::npos) << send.err;
  EXPECT_NE(send.err.find("unit-01.bin"), std::string::npos) << send.err;
  // One unit waits 5000 ms for its reply header, then the job stops.
  EXPECT_GE(send.took.count(), 5000);
  EXPECT_LT(send.took.count(), 9000);
}

TEST_F(SendToEmulator, ConnectionClosedMidTransferFailsTheJobCleanly) {
  ASSERT_NO_FATAL_FAILURE(Render(kSource + "/examples/trv-label.json"));
  Emulator emulator({"--fault", "close@1023"}, store);
  ASSERT_FALSE(emulator.address.empty());
  const Outcome send = Drvhost({"send", units.string(), "--printer", emulator.address});
  EXPECT_EQ(send.status, 1);
  EXPECT_NE(send.err.find("closed the connection"), std::string::npos) << send.err;
  EXPECT_LT(send.took.count(), 3000);
  EXPECT_FALSE(fs::exists(store / "selected.txt"));
}

TEST_F(SendToEmulator, MalformedUnitIsRefusedBeforeAnythingIsSent) {
  fs::create_directories(units);
  std::ofstream(units / "unit-01.bin", std::ios::binary) << std::string("\x07\x00\x03", 3);
  Emulator emulator({});
  ASSERT_FALSE(emulator.address.empty());
  const Outcome send = Drvhost({"send", units.string(), "--printer", emulator.address});
  EXPECT_EQ(send.status, 1);
  EXPECT_NE(send.err.find("unit-01.bin (data): Intercomm5::GetCommandID  Invalid packet size"), std::string::npos)
      << send.err;
  EXPECT_NE(emulator.Stop().find("stored files: 0"), std::string::npos);
  EXPECT_EQ(emulator.child.err.find("request"), std::string::npos) << emulator.child.err;
}

TEST_F(SendToEmulator, SetClockAndUnreachablePrinter) {
  Emulator emulator({});
  ASSERT_FALSE(emulator.address.empty());
  const Outcome set = Drvhost({"setclock", "--printer", emulator.address, "--time", "2026-12-17 08:05:09"});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_NE(emulator.Stop().find("printer clock: 2026-12-17 08:05:09"), std::string::npos);

  // A port held bound but not listening: refused, and no other test can take it meanwhile.
  const int holder = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  getsockname(holder, reinterpret_cast<sockaddr*>(&addr), &len);
  const Outcome refused =
      Drvhost({"setclock", "--printer", "tcp://127.0.0.1:" + std::to_string(ntohs(addr.sin_port))});
  close(holder);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("cannot connect"), std::string::npos) << refused.err;
  const Outcome bad = Drvhost({"send", units.string(), "--printer", "lpt1"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("bad printer address 'lpt1'"), std::string::npos) << bad.err;
}

}  // namespace
