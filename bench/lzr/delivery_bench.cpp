// Delivering the units of the sample LZR job (the image uploads, the project lines and the
// load-and-mark lines) through ProtocolInterface_LZR over loopback TCP to printer-emulator
// --family LZR, beside its floor: the same lines, each followed by reading its reply line, on a
// plain blocking socket to the same emulator.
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

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchSummary.h"
#include "ProtocolInterface_LZR.h"
#include "korvane/config_base/Port.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const std::string kBin = KORVANE_BIN_DIR;
const std::string kSource = KORVANE_SOURCE_DIR;

// A child process whose stdout's first line can be read; killed at the end of its life.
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

struct Emulator {
  Process process{{kBin + "/printer-emulator", "--family", "LZR", "--port", "0", "--quiet"}};
  std::uint16_t port = 0;
  Emulator() {
    const std::string prefix = "listening on 127.0.0.1:";
    const std::string line = process.FirstLine();
    if (line.rfind(prefix, 0) == 0) port = static_cast<std::uint16_t>(std::stoi(line.substr(prefix.size())));
  }
};

// The job's units with bytes, rendered once by drvhost print.
const std::vector<Bytes>& Units() {
  static const std::vector<Bytes> units = [] {
    std::vector<Bytes> out;
    const fs::path dir = fs::temp_directory_path() / ("korvane-bench-lzr-units-" + std::to_string(getpid()));
    fs::remove_all(dir);
    Process print({kBin + "/drvhost", "print", kSource + "/examples/lzr-project.json", "--out", dir.string()});
    if (print.Wait() != 0) return out;
    for (int i = 1;; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "unit-%02d.bin", i);
      std::ifstream in(dir / name, std::ios::binary);
      if (!in) break;
      Bytes unit((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!unit.empty()) out.push_back(std::move(unit));
    }
    fs::remove_all(dir);
    return out;
  }();
  return units;
}

// The lines of the units, CR LF included.
std::vector<Bytes> Lines(const std::vector<Bytes>& units) {
  std::vector<Bytes> lines;
  for (const Bytes& u : units) {
    std::size_t start = 0;
    for (std::size_t i = 1; i < u.size(); ++i) {
      if (u[i] == '\n' && u[i - 1] == '\r') {
        lines.emplace_back(u.begin() + static_cast<std::ptrdiff_t>(start), u.begin() + static_cast<std::ptrdiff_t>(i + 1));
        start = i + 1;
      }
    }
  }
  return lines;
}

void BM_DeliverModule(benchmark::State& state) {
  const std::vector<Bytes>& units = Units();
  if (units.empty()) return state.SkipWithError("drvhost print gave no units with lines");
  Emulator emulator;
  if (!emulator.port) return state.SkipWithError("printer-emulator did not start");
  std::string error;
  auto port = korvane::TcpPort::Connect("127.0.0.1", emulator.port, 2000, &error);
  if (!port) return state.SkipWithError(error.c_str());
  ProtocolInterface_LZR protocol;
  protocol.AttachPort(port.get());
  for (auto _ : state) {
    protocol.OnStartJob();
    for (const Bytes& u : units) {
      protocol.OnStartPage();
      std::uint32_t written = 0;
      const bool sent = protocol.Send(u.data(), static_cast<std::uint32_t>(u.size()), &written);
      protocol.OnEndPage();
      if (!sent) return state.SkipWithError("a line was not acknowledged");
    }
    protocol.OnEndJob();
  }
}

void BM_DeliverFloor(benchmark::State& state) {
  const std::vector<Bytes>& units = Units();
  if (units.empty()) return state.SkipWithError("drvhost print gave no units with lines");
  const std::vector<Bytes> lines = Lines(units);
  Emulator emulator;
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
  bool ok = true;
  std::string reply;
  for (auto _ : state) {
    for (const Bytes& line : lines) {
      for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::send(fd, line.data() + done, line.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      // The reply line, read as it comes.
      reply.clear();
      char buffer[256];
      while (reply.size() < 2 || reply.compare(reply.size() - 2, 2, "\r\n") != 0) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        reply.append(buffer, static_cast<std::size_t>(n));
      }
      ok = ok && reply.rfind("OK", 0) == 0;
    }
  }
  ::close(fd);
  if (!ok) state.SkipWithError("a line was not acknowledged");
}

BENCHMARK(BM_DeliverModule)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DeliverFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  const bench::KeepingReporter r = bench::RunAll(argc, argv);
  std::printf("\n");
  bench::PrintRatio("deliver the sample LZR job", r.Ns("BM_DeliverModule"), r.Ns("BM_DeliverFloor"), 3.0);
  return 0;
}
