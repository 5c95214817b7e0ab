// printer-emulator: serves the emulated TRV printer on a loopback TCP port, one connection at a
// time. The label store lives as long as the process; with --store-dir every stored file is
// mirrored into that directory, and on exit (SIGINT, SIGTERM) the store is listed on stdout.
//
//   printer-emulator [--port N] [--store-dir DIR] [--silent] [--fault SPEC]... [--quiet]
//                    [status and information options of TrvPrinterInfo.h]
//
// --port 0 (the default) picks a free port; the first line on stdout is "listening on HOST:PORT".
// Each request is logged on stderr. A fault applies to the next request (of COMMAND, when given):
//   noreply | late=MS | slow=MS | general=CODE | wrongnumber | wrongcommand | short=N | close
// each optionally followed by @COMMAND (decimal), e.g. --fault close@1023.
// Connection faults, for the driver's side of the socket:
//   --trickle BYTES/MS   take at most BYTES from the driver every MS ms, with a small receive buffer
//   --flood              write unrequested bytes whenever no reply is due, and before each reply
//   --close-after BYTES  hang up the first connection once BYTES have come on it
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TrvEngine.h"
#include "TrvPrinterInfo.h"

namespace {

volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

std::uint64_t NowMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

[[noreturn]] void Usage(const std::string& problem) {
  std::fprintf(stderr, "printer-emulator: %s\n", problem.c_str());
  std::fprintf(stderr,
               "usage: printer-emulator [--port N] [--store-dir DIR] [--silent] [--fault SPEC]... [--quiet]\n"
               "       [--trickle BYTES/MS] [--flood] [--close-after BYTES]\n");
  std::exit(2);
}

emu::TrvFault ParseFault(const std::string& description) {
  std::string body = description;
  emu::TrvFault fault;
  const auto at = body.find('@');
  if (at != std::string::npos) {
    unsigned long command = 0;
    if (!emu::ParseDecimal(body.substr(at + 1), 65535, command)) Usage("bad command in fault '" + description + "'");
    fault.command = static_cast<std::uint16_t>(command);
    body = body.substr(0, at);
  }
  std::string kind = body;
  unsigned long arg = 0;
  const auto eq = body.find('=');
  if (eq != std::string::npos) {
    kind = body.substr(0, eq);
    if (!emu::ParseDecimal(body.substr(eq + 1), 600000, arg)) Usage("bad value in fault '" + description + "'");
  }
  using K = emu::TrvFault;
  if (kind == "noreply") fault.kind = K::NoReply;
  else if (kind == "late") fault.kind = K::LateHeader, fault.delayMs = static_cast<std::uint32_t>(arg);
  else if (kind == "slow") fault.kind = K::SlowPayload, fault.delayMs = static_cast<std::uint32_t>(arg), fault.pieceSize = 1;
  else if (kind == "general") fault.kind = K::GeneralResponse, fault.code = static_cast<std::uint8_t>(arg & 0xFF);
  else if (kind == "wrongnumber") fault.kind = K::WrongNumber;
  else if (kind == "wrongcommand") fault.kind = K::WrongCommand;
  else if (kind == "short") fault.kind = K::ShortReply, fault.pieceSize = static_cast<std::uint32_t>(arg);
  else if (kind == "close") fault.kind = K::Close;
  else Usage("unknown fault '" + description + "'");
  return fault;
}

// Writes a file whole or not at all.
void WriteFileAtomically(const std::filesystem::path& path, const emu::Bytes& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path tmp = path.string() + ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "printer-emulator: cannot write %s\n", tmp.string().c_str());
      return;
    }
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) std::fprintf(stderr, "printer-emulator: cannot write %s: %s\n", path.string().c_str(), ec.message().c_str());
}

struct Outgoing {
  emu::Bytes bytes;
  std::uint64_t dueMs;
  bool close;
};

}  // namespace

int main(int argc, char** argv) {
  unsigned long port = 0;
  std::string storeDir;
  bool silent = false;
  bool quiet = false;
  std::vector<emu::TrvFault> faults;
  unsigned long trickleBytes = 0, trickleMs = 0;
  bool flood = false;
  unsigned long closeAfter = 0;
  emu::TrvPrinterInfo reported;  // what the printer reports (TrvPrinterInfo.h lists the options)
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--port") {
      if (!emu::ParseDecimal(value(), 65535, port)) Usage("bad port");
    } else if (a == "--store-dir") {
      storeDir = value();
    } else if (a == "--silent") {
      silent = true;
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "--trickle") {
      const std::string v = value();
      const auto slash = v.find('/');
      if (slash == std::string::npos || !emu::ParseDecimal(v.substr(0, slash), 65536, trickleBytes) || trickleBytes == 0 ||
          !emu::ParseDecimal(v.substr(slash + 1), 60000, trickleMs))
        Usage("bad --trickle '" + v + "' (expected BYTES/MS)");
    } else if (a == "--flood") {
      flood = true;
    } else if (a == "--close-after") {
      if (!emu::ParseDecimal(value(), 0xFFFFFFFFul, closeAfter) || closeAfter == 0) Usage("bad --close-after");
    } else if (a == "--fault") {
      faults.push_back(ParseFault(value()));
    } else if (emu::IsTrvPrinterInfoOption(a)) {
      std::string problem;
      if (!emu::ApplyTrvPrinterInfoOption(reported, a, value(), &problem)) Usage(problem);
    } else {
      Usage("unknown argument " + a);
    }
  }

  // SIGINT and SIGTERM stay blocked except inside ppoll, so a signal that comes between the stop
  // check and the wait still ends the wait; installed before the "listening" line, so whoever
  // reads that line may signal at once.
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  sigset_t stopSignals, waitMask;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  ::sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
  sigdelset(&waitMask, SIGINT);
  sigdelset(&waitMask, SIGTERM);

  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener, 8) != 0) {
    std::fprintf(stderr, "printer-emulator: cannot listen on 127.0.0.1:%lu: %s\n", port, std::strerror(errno));
    return 1;
  }
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  std::printf("listening on 127.0.0.1:%u\n", ntohs(addr.sin_port));
  std::fflush(stdout);

  emu::TrvEngine engine;
  emu::TrvPrinterInfoOf(engine) = reported;
  engine.SetSilent(silent);
  for (const auto& f : faults) engine.InjectFault(f);
  std::deque<Outgoing> outgoing;
  engine.SetSink([&](const emu::Bytes& bytes, std::uint64_t dueMs, bool close) {
    // Keep the queue in due order; equal times keep their order.
    Outgoing o{bytes, dueMs, close};
    // --flood: unrequested bytes come just before every reply, too.
    if (flood && !bytes.empty()) o.bytes.insert(o.bytes.begin(), 64, 0xEE);
    auto it = std::upper_bound(outgoing.begin(), outgoing.end(), dueMs,
                               [](std::uint64_t due, const Outgoing& x) { return due < x.dueMs; });
    outgoing.insert(it, std::move(o));
  });
  std::string lastSelected;
  engine.SetLogger([&](const emu::TrvRequest& r, const std::string& what) {
    if (!quiet) {
      std::fprintf(stderr, "printer-emulator: request %u/%u #%u, %zu payload bytes: %s\n", r.type, r.command, r.number,
                   r.payload.size(), what.c_str());
    }
  });
  if (!storeDir.empty()) {
    engine.onStored = [&](const std::string& path, const emu::StoredFile& file) {
      const std::string rel = emu::SafeRelativePath(path);
      if (rel.empty()) {
        std::fprintf(stderr, "printer-emulator: not mirroring unusable path %s\n", path.c_str());
        return;
      }
      WriteFileAtomically(std::filesystem::path(storeDir) / rel, file.content);
    };
  }

  int conn = -1;
  std::size_t sentOfFront = 0;
  std::uint64_t nextReadMs = 0;     // --trickle: when the next piece may be taken
  std::uint64_t receivedOnConn = 0;  // --close-after
  auto closeConnection = [&]() {
    if (conn >= 0) ::close(conn);
    conn = -1;
    outgoing.clear();
    sentOfFront = 0;
    receivedOnConn = 0;
    engine.ResetConnection();
  };

  while (!g_stop) {
    const std::uint64_t now = NowMs();
    int timeout = -1;
    if (conn >= 0 && !outgoing.empty()) {
      timeout = outgoing.front().dueMs <= now ? 0 : static_cast<int>(outgoing.front().dueMs - now);
    }
    const bool mayRead = trickleBytes == 0 || nextReadMs <= now;
    if (conn >= 0 && !mayRead) {
      const int wait = static_cast<int>(nextReadMs - now);
      timeout = timeout < 0 ? wait : std::min(timeout, wait);
    }
    pollfd fds[1];
    const bool due = conn >= 0 && !outgoing.empty() && outgoing.front().dueMs <= now;
    const bool flooding = conn >= 0 && flood && outgoing.empty();
    const short events = static_cast<short>((mayRead ? POLLIN : 0) | (due || flooding ? POLLOUT : 0));
    fds[0] = conn >= 0 ? pollfd{conn, events, 0} : pollfd{listener, POLLIN, 0};
    timespec wait{timeout / 1000, (timeout % 1000) * 1000000L};
    const int r = ::ppoll(fds, 1, timeout < 0 ? nullptr : &wait, &waitMask);
    if (r < 0) {
      if (errno == EINTR) continue;
      std::perror("printer-emulator: poll");
      break;
    }
    if (conn < 0) {
      if (fds[0].revents & POLLIN) {
        conn = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (conn >= 0) {
          ::setsockopt(conn, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
          if (trickleBytes) {
            // A small receive window, so the driver's writes fill up and stall.
            int size = 4096;
            ::setsockopt(conn, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
          }
          if (!quiet) std::fprintf(stderr, "printer-emulator: connection opened\n");
        }
      }
      continue;
    }
    if (mayRead && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      std::uint8_t buffer[65536];
      std::size_t want = sizeof buffer;
      if (trickleBytes) want = std::min<std::size_t>(want, trickleBytes);
      if (closeAfter) want = std::min<std::size_t>(want, closeAfter - receivedOnConn);
      const ssize_t n = ::recv(conn, buffer, want, 0);
      if (n > 0) {
        if (trickleBytes) nextReadMs = NowMs() + trickleMs;
        receivedOnConn += static_cast<std::uint64_t>(n);
        if (closeAfter && receivedOnConn >= closeAfter) {
          if (!quiet) std::fprintf(stderr, "printer-emulator: hanging up after %lu bytes\n", closeAfter);
          closeAfter = 0;
          closeConnection();
          continue;
        }
        engine.OnBytes(buffer, static_cast<std::size_t>(n), NowMs());
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        if (!quiet) std::fprintf(stderr, "printer-emulator: connection closed by the driver\n");
        closeConnection();
        continue;
      }
    }
    // The selection is mirrored before its reply goes out, as the store is.
    if (engine.selectedLabel != lastSelected) {
      lastSelected = engine.selectedLabel;
      if (!storeDir.empty()) {
        const std::string text = lastSelected + "\n";
        WriteFileAtomically(std::filesystem::path(storeDir) / "selected.txt", emu::Bytes(text.begin(), text.end()));
      }
    }
    // Send what is due.
    while (conn >= 0 && !outgoing.empty() && outgoing.front().dueMs <= NowMs()) {
      Outgoing& o = outgoing.front();
      while (sentOfFront < o.bytes.size()) {
        const ssize_t n = ::send(conn, o.bytes.data() + sentOfFront, o.bytes.size() - sentOfFront, MSG_NOSIGNAL);
        if (n <= 0) break;
        sentOfFront += static_cast<std::size_t>(n);
      }
      if (sentOfFront < o.bytes.size()) break;  // the socket is full: wait for POLLOUT
      const bool close = o.close;
      outgoing.pop_front();
      sentOfFront = 0;
      if (close) {
        if (!quiet) std::fprintf(stderr, "printer-emulator: closing the connection\n");
        closeConnection();
      }
    }
    if (conn >= 0 && flood && outgoing.empty() && (fds[0].revents & POLLOUT)) {
      // Unrequested bytes, as long as the socket takes them; none of them starts a reply.
      static const std::vector<std::uint8_t> junk(4096, 0xEE);
      ::send(conn, junk.data(), junk.size(), MSG_NOSIGNAL);
    }
  }
  closeConnection();
  ::close(listener);

  std::printf("stored files: %zu\n", engine.Store().size());
  for (const auto& [path, file] : engine.Store()) {
    std::printf("  %s  %zu bytes, content type %u\n", path.c_str(), file.content.size(), file.contentType);
  }
  std::printf("selected label: %s\n", engine.selectedLabel.empty() ? "(none)" : engine.selectedLabel.c_str());
  if (engine.clock) {
    const auto& c = *engine.clock;
    std::printf("printer clock: %04d-%02d-%02d %02d:%02d:%02d\n", c[0], c[1], c[2], c[3], c[4], c[5]);
  }
  return 0;
}
