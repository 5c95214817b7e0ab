// What the delivery benchmarks share: child processes (printer-emulator, drvhost print), the
// job's units rendered by drvhost, the protocol object or a plain socket connected to the
// emulator, and main with the module-to-floor summary. Each benchmark keeps its job, its
// protocol object and its raw-socket round trips.
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchSummary.h"
#include "korvane/config_base/Port.h"

extern char** environ;

namespace bench {

using Bytes = std::vector<std::uint8_t>;

inline const std::string kBin = KORVANE_BIN_DIR;
inline const std::string kSource = KORVANE_SOURCE_DIR;

// A child process; answers its stdout's first line when asked. Killed at the end of its life.
struct Process {
  pid_t pid = -1;
  int out = -1;
  explicit Process(std::vector<std::string> argv) {
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, p[1], 1);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(p[1]);
    out = p[0];
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    if (out >= 0) close(out);
  }
  std::string FirstLine() {
    std::string text;
    pollfd p{out, POLLIN, 0};
    while (text.find('\n') == std::string::npos && poll(&p, 1, 5000) > 0) {
      char buffer[256];
      const ssize_t n = read(out, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text.substr(0, text.find('\n'));
  }
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// printer-emulator on a free loopback port, emulating the family (its default one when null);
// port stays 0 when it did not start.
struct Emulator {
  Process process;
  std::uint16_t port = 0;
  explicit Emulator(const char* family) : process(Command(family)) {
    const std::string prefix = "listening on 127.0.0.1:";
    const std::string line = process.FirstLine();
    if (line.rfind(prefix, 0) == 0) port = static_cast<std::uint16_t>(std::stoi(line.substr(prefix.size())));
  }

private:
  static std::vector<std::string> Command(const char* family) {
    std::vector<std::string> argv{kBin + "/printer-emulator"};
    if (family) argv.insert(argv.end(), {"--family", family});
    argv.insert(argv.end(), {"--port", "0", "--quiet"});
    return argv;
  }
};

// The units drvhost print renders for the job file (a path under the source tree), in order;
// empty when drvhost fails. tag names the scratch folder.
inline std::vector<Bytes> RenderUnits(const std::string& job, const std::string& tag) {
  namespace fs = std::filesystem;
  std::vector<Bytes> out;
  const fs::path dir = fs::temp_directory_path() / ("korvane-bench-" + tag + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  Process print({kBin + "/drvhost", "print", kSource + "/" + job, "--out", dir.string()});
  if (print.Wait() != 0) return out;
  for (int i = 1;; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "unit-%02d.bin", i);
    std::ifstream in(dir / name, std::ios::binary);
    if (!in) break;
    out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::remove_all(dir);
  return out;
}

// Starts the family's emulator, attaches a Protocol to a TcpPort connected to it and hands the
// protocol to body; skips the benchmark when either does not come up.
template <class Protocol, class Body>
void WithProtocol(benchmark::State& state, const char* family, Body body) {
  Emulator emulator(family);
  if (!emulator.port) return state.SkipWithError("printer-emulator did not start");
  std::string error;
  auto port = korvane::TcpPort::Connect("127.0.0.1", emulator.port, 2000, &error);
  if (!port) return state.SkipWithError(error.c_str());
  Protocol protocol;
  protocol.AttachPort(port.get());
  body(protocol);
}

// Per timed iteration, one job of the units, each unit on its own page; skips the benchmark with
// failure at the first unit the protocol does not deliver.
template <class Protocol>
void DeliverJobs(benchmark::State& state, Protocol& protocol, const std::vector<Bytes>& units, const char* failure) {
  for (auto _ : state) {
    protocol.OnStartJob();
    for (const Bytes& u : units) {
      protocol.OnStartPage();
      std::uint32_t written = 0;
      const bool sent = protocol.Send(u.data(), static_cast<std::uint32_t>(u.size()), &written);
      protocol.OnEndPage();
      if (!sent) return state.SkipWithError(failure);
    }
    protocol.OnEndJob();
  }
}

// Writes all of data to the socket; false when it fails.
inline bool SendAll(int fd, const std::uint8_t* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads up to size bytes into buffer, as they come; answers how many arrived.
inline std::size_t ReceiveExactly(int fd, std::uint8_t* buffer, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::recv(fd, buffer + got, size - got, 0);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

// Starts the family's emulator and hands body a plain blocking loopback socket to it (no Nagle
// delay); skips the benchmark with failure when body answers false.
template <class Body>
void WithSocket(benchmark::State& state, const char* family, const char* failure, Body body) {
  Emulator emulator(family);
  if (!emulator.port) return state.SkipWithError("printer-emulator did not start");
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(emulator.port);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (fd >= 0) ::close(fd);
    return state.SkipWithError("cannot connect to printer-emulator");
  }
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  const bool ok = body(fd);
  ::close(fd);
  if (!ok) state.SkipWithError(failure);
}

// main of a delivery benchmark: runs BM_DeliverModule and BM_DeliverFloor and prints their ratio.
inline int DeliveryMain(int argc, char** argv, const char* what) {
  ::signal(SIGPIPE, SIG_IGN);
  const KeepingReporter r = RunAll(argc, argv);
  std::printf("\n");
  PrintRatio(what, r.Ns("BM_DeliverModule"), r.Ns("BM_DeliverFloor"), 3.0);
  return 0;
}

}  // namespace bench
