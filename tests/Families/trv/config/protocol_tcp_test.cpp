// The TRV protocol object over a real TCP connection to printer-emulator, on the real clock: the
// port's sleep waiter takes each reply as soon as it arrives, and the connection's end is seen.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ProtocolInterface_TRV.h"
#include "korvane/config_base/Port.h"

extern char** environ;

namespace {

using Bytes = std::vector<BYTE>;

// printer-emulator on a free loopback port, for the life of the object.
struct Emulator {
  pid_t pid = -1;
  int port = 0;
  explicit Emulator(std::vector<std::string> extra) {
    const std::string exe = std::string(KORVANE_BIN_DIR) + "/printer-emulator";
    if (!std::filesystem::exists(exe)) return;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> argv = {exe, "--port", "0", "--quiet"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    pollfd p{out[0], POLLIN, 0};
    while (text.find('\n') == std::string::npos && poll(&p, 1, 5000) > 0) {
      char buffer[256];
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    const std::string prefix = "listening on 127.0.0.1:";
    if (text.rfind(prefix, 0) == 0) port = std::stoi(text.substr(prefix.size()));
  }
  // Asks the emulator to stop and waits at most 5 s before killing it, so a stuck emulator fails
  // the test instead of hanging it.
  ~Emulator() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        ADD_FAILURE() << "printer-emulator did not stop on SIGTERM";
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return;
      }
      usleep(1000);
    }
  }
};

const Bytes kPreSelect{7, 0, 0x04, 0x05, 0, 0, 0, 0, 0};

TEST(ProtocolTrvTcp, RepliesAreTakenAsSoonAsTheyArrive) {
  Emulator emulator({});
  if (emulator.port == 0) GTEST_SKIP() << "printer-emulator is not built";
  std::string error;
  auto port = korvane::TcpPort::Connect("127.0.0.1", static_cast<std::uint16_t>(emulator.port), 2000, &error);
  ASSERT_TRUE(port) << error;
  ProtocolInterface_TRV proto;
  proto.AttachPort(port.get());
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(proto.Send(kPreSelect.data(), 9, nullptr)) << i;
  // Each exchange would cost at least one 10 ms poll if the waits did not end early.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
}

TEST(ProtocolTrvTcp, ClosedConnectionStopsTheWaitAtOnce) {
  Emulator emulator({"--fault", "close@1029"});
  if (emulator.port == 0) GTEST_SKIP() << "printer-emulator is not built";
  auto port = korvane::TcpPort::Connect("127.0.0.1", static_cast<std::uint16_t>(emulator.port), 2000, nullptr);
  ASSERT_TRUE(port);
  ProtocolInterface_TRV proto;
  proto.AttachPort(port.get());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(proto.Send(kPreSelect.data(), 9, nullptr));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_FALSE(port->IsOpen());
}

// A stop signal sent the moment the emulator has said where it listens must end it: the tests
// above stop their emulator that way, and a missed signal used to hang them.
TEST(ProtocolTrvTcp, EmulatorStopsOnASignalSentRightAfterItListens) {
  for (int i = 0; i < 100; ++i) {
    auto emulator = std::make_unique<Emulator>(std::vector<std::string>{});
    if (emulator->port == 0) GTEST_SKIP() << "printer-emulator is not built";
    const auto start = std::chrono::steady_clock::now();
    emulator.reset();
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "try " << i;
  }
}

TEST(ProtocolTrvTcp, ConnectFailuresAndAddresses) {
  std::string error;
  // A port held bound but not listening: refused at once, with the reason.
  const int holder = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  getsockname(holder, reinterpret_cast<sockaddr*>(&addr), &len);
  const auto unused = ntohs(addr.sin_port);
  EXPECT_FALSE(korvane::TcpPort::Connect("127.0.0.1", unused, 2000, &error));
  EXPECT_NE(error.find("cannot connect to 127.0.0.1:"), std::string::npos) << error;
  close(holder);

  struct {
    const char* uri;
    bool ok;
    const char* host;
    int port;
  } cases[] = {
      {"tcp://127.0.0.1:9100", true, "127.0.0.1", 9100}, {"tcp://printer.local:1", true, "printer.local", 1},
      {"tcp://[::1]:65535", true, "::1", 65535},          {"tcp://host:0", false, "", 0},
      {"tcp://host:65536", false, "", 0},                 {"tcp://host", false, "", 0},
      {"http://host:80", false, "", 0},                   {"tcp://:80", false, "", 0},
      {"tcp://a/b:80", false, "", 0},                     {"tcp://host:8x", false, "", 0},
  };
  for (const auto& c : cases) {
    std::string host;
    std::uint16_t number = 0;
    EXPECT_EQ(korvane::ParseTcpAddress(c.uri, &host, &number), c.ok) << c.uri;
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.uri;
      EXPECT_EQ(number, c.port) << c.uri;
    }
  }
}

}  // namespace
