// Delivering the five units of a TRV job (two image files, the label file, the pre-select and
// the select command) through ProtocolInterface_TRV over loopback TCP to printer-emulator, beside
// its floor: the same request/reply round trips, of the same sizes, on a plain blocking socket to
// the same emulator.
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
#include "IntercommFileHeader.h"
#include "ProtocolInterface_TRV.h"
#include "korvane/config_base/Port.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const std::string kBin = KORVANE_BIN_DIR;
const std::string kSource = KORVANE_SOURCE_DIR;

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

// printer-emulator on a free loopback port.
struct Emulator {
  Process process{{kBin + "/printer-emulator", "--port", "0", "--quiet"}};
  std::uint16_t port = 0;
  Emulator() {
    const std::string prefix = "listening on 127.0.0.1:";
    const std::string line = process.FirstLine();
    if (line.rfind(prefix, 0) == 0) port = static_cast<std::uint16_t>(std::stoi(line.substr(prefix.size())));
  }
};

// The job's units, rendered once by drvhost print.
const std::vector<Bytes>& Units() {
  static const std::vector<Bytes> units = [] {
    std::vector<Bytes> out;
    const fs::path dir = fs::temp_directory_path() / ("korvane-bench-units-" + std::to_string(getpid()));
    fs::remove_all(dir);
    Process print({kBin + "/drvhost", "print", kSource + "/bench/trv/jobs/delivery.json", "--out", dir.string()});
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
  }();
  return units;
}

// The packets the protocol object sends for the units: file units become file transfers,
// commands go as they are.
std::vector<Bytes> Requests(const std::vector<Bytes>& units) {
  std::vector<Bytes> packets;
  auto be32 = [](Bytes& b, std::size_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
  };
  for (const Bytes& u : units) {
    if (u[0] == 7 && ((u[2] == 3 && u[3] == 0xF1) || (u[2] == 4 && u[3] == 5))) {
      packets.push_back(u);
      continue;
    }
    const std::size_t n = u[0] | (u[1] << 8) | (u[2] << 16) | (std::size_t{u[3]} << 24);
    IntercommFileHeader header;
    header.ReadFromXml(reinterpret_cast<const char*>(u.data() + 4), static_cast<DWORD>(n));
    const std::string store = header.StorageLocation.ToUtf8(), name = header.FileName.ToUtf8();
    Bytes p{7, 0, 0x03, 0xFF};
    be32(p, store.size());
    p.insert(p.end(), store.begin(), store.end());
    be32(p, name.size());
    p.insert(p.end(), name.begin(), name.end());
    be32(p, u.size() - 4 - n);
    p.insert(p.end(), u.begin() + 4 + static_cast<std::ptrdiff_t>(n), u.end());
    p.push_back(header.ContentType);
    packets.push_back(std::move(p));
  }
  return packets;
}

void BM_DeliverModule(benchmark::State& state) {
  const std::vector<Bytes>& units = Units();
  if (units.size() != 5) return state.SkipWithError("drvhost print did not give the five units");
  Emulator emulator;
  if (!emulator.port) return state.SkipWithError("printer-emulator did not start");
  std::string error;
  auto port = korvane::TcpPort::Connect("127.0.0.1", emulator.port, 2000, &error);
  if (!port) return state.SkipWithError(error.c_str());
  ProtocolInterface_TRV protocol;
  protocol.AttachPort(port.get());
  for (auto _ : state) {
    protocol.OnStartJob();
    for (const Bytes& u : units) {
      protocol.OnStartPage();
      std::uint32_t written = 0;
      const bool sent = protocol.Send(u.data(), static_cast<std::uint32_t>(u.size()), &written);
      protocol.OnEndPage();
      if (!sent) return state.SkipWithError("a unit was not confirmed");
    }
    protocol.OnEndJob();
  }
}

void BM_DeliverFloor(benchmark::State& state) {
  const std::vector<Bytes>& units = Units();
  if (units.size() != 5) return state.SkipWithError("drvhost print did not give the five units");
  const std::vector<Bytes> requests = Requests(units);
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
  for (auto _ : state) {
    for (const Bytes& r : requests) {
      for (std::size_t done = 0; done < r.size();) {
        const ssize_t n = ::send(fd, r.data() + done, r.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      // Every reply here is a confirmation: 4 header bytes and one payload byte.
      std::uint8_t reply[5];
      std::size_t got = 0;
      while (got < sizeof reply) {
        const ssize_t n = ::recv(fd, reply + got, sizeof reply - got, 0);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
      }
      ok = ok && got == sizeof reply && reply[4] == 0;
    }
  }
  ::close(fd);
  if (!ok) state.SkipWithError("a request was not confirmed");
}

BENCHMARK(BM_DeliverModule)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DeliverFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  const bench::KeepingReporter r = bench::RunAll(argc, argv);
  std::printf("\n");
  bench::PrintRatio("deliver a 5-unit job", r.Ns("BM_DeliverModule"), r.Ns("BM_DeliverFloor"), 3.0);
  return 0;
}
