// Delivering a MOB job (one message document: name lookup, delete of the old message, next free
// number, download, select) through ProtocolInterface_MOB over loopback TCP to printer-emulator
// --family MOB, beside its floor: the same request/reply round trips, of the same sizes, on a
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
#include "ProtocolInterface_MOB.h"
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
  Process process{{kBin + "/printer-emulator", "--family", "MOB", "--port", "0", "--quiet"}};
  std::uint16_t port = 0;
  Emulator() {
    const std::string prefix = "listening on 127.0.0.1:";
    const std::string line = process.FirstLine();
    if (line.rfind(prefix, 0) == 0) port = static_cast<std::uint16_t>(std::stoi(line.substr(prefix.size())));
  }
};

// The sample job's message document, rendered once by drvhost print.
const Bytes& Unit() {
  static const Bytes unit = [] {
    Bytes out;
    const fs::path dir = fs::temp_directory_path() / ("korvane-bench-mob-" + std::to_string(getpid()));
    fs::remove_all(dir);
    Process print({kBin + "/drvhost", "print", kSource + "/examples/mob-message.json", "--out", dir.string()});
    if (print.Wait() != 0) return out;
    std::ifstream in(dir / "unit-01.bin", std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove_all(dir);
    return out;
  }();
  return unit;
}

struct RoundTrip {
  Bytes request;
  std::size_t replySize;
};

void Word(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}

// The packets the protocol object sends for a document whose old message is number 1, with the
// size of each reply: lookup, delete, next free number, download into 1, select 1.
std::vector<RoundTrip> Requests(const Bytes& doc, bool withDelete) {
  std::vector<RoundTrip> trips;
  Bytes find{7, 1, 0x01, 0x47};
  std::vector<unsigned> name;
  for (std::size_t at = 3; at + 1 < doc.size(); at += 2) {
    const unsigned unit = doc[at] | (doc[at + 1] << 8);
    if (unit == 0) break;
    name.push_back(unit);
  }
  Word(find, static_cast<unsigned>(name.size() + 1));
  for (unsigned u : name) Word(find, u);
  Word(find, 0);
  find.push_back(1);
  trips.push_back({find, 6});
  if (withDelete) trips.push_back({{7, 1, 0, 0x3F, 1, 0, 1}, 4});
  trips.push_back({{7, 1, 0, 0x3C, 1}, 6});
  Bytes download{7, 1, 0, 0x3B, 1, doc[2]};
  Word(download, static_cast<unsigned>(doc.size() >> 16));
  Word(download, static_cast<unsigned>(doc.size() & 0xFFFF));
  download.insert(download.end(), doc.begin(), doc.end());
  download[10] = static_cast<std::uint8_t>(doc[0] & 0x7F);
  download[11] = 1;
  trips.push_back({download, 6});
  trips.push_back({{7, 1, 0, 0x14, 1, 1, 0, 1}, 4});
  return trips;
}

void BM_DeliverModule(benchmark::State& state) {
  const Bytes& unit = Unit();
  if (unit.size() < 49) return state.SkipWithError("drvhost print did not give the message");
  Emulator emulator;
  if (!emulator.port) return state.SkipWithError("printer-emulator did not start");
  std::string error;
  auto port = korvane::TcpPort::Connect("127.0.0.1", emulator.port, 2000, &error);
  if (!port) return state.SkipWithError(error.c_str());
  ProtocolInterface_MOB protocol;
  protocol.AttachPort(port.get());
  std::uint32_t written = 0;
  // The first job stores the message; every timed job replaces it.
  if (!protocol.Send(unit.data(), static_cast<std::uint32_t>(unit.size()), &written))
    return state.SkipWithError("the message was not stored");
  for (auto _ : state) {
    protocol.OnStartJob();
    protocol.OnStartPage();
    const bool sent = protocol.Send(unit.data(), static_cast<std::uint32_t>(unit.size()), &written);
    protocol.OnEndPage();
    protocol.OnEndJob();
    if (!sent) return state.SkipWithError("the message was not stored");
  }
}

bool Exchange(int fd, const RoundTrip& trip) {
  for (std::size_t done = 0; done < trip.request.size();) {
    const ssize_t n = ::send(fd, trip.request.data() + done, trip.request.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  std::uint8_t reply[16];
  std::size_t got = 0;
  while (got < trip.replySize) {
    const ssize_t n = ::recv(fd, reply + got, trip.replySize - got, 0);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return reply[0] == trip.request[0] + 1;
}

void BM_DeliverFloor(benchmark::State& state) {
  const Bytes& unit = Unit();
  if (unit.size() < 49) return state.SkipWithError("drvhost print did not give the message");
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
  for (const RoundTrip& trip : Requests(unit, false)) ok = ok && Exchange(fd, trip);
  const std::vector<RoundTrip> trips = Requests(unit, true);
  for (auto _ : state)
    for (const RoundTrip& trip : trips) ok = ok && Exchange(fd, trip);
  ::close(fd);
  if (!ok) state.SkipWithError("a request was not answered");
}

BENCHMARK(BM_DeliverModule)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DeliverFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  const bench::KeepingReporter r = bench::RunAll(argc, argv);
  std::printf("\n");
  bench::PrintRatio("deliver a MOB message", r.Ns("BM_DeliverModule"), r.Ns("BM_DeliverFloor"), 3.0);
  return 0;
}
