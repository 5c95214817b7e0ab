/*
 * Runs one emulated printer behind a loopback TCP socket in a single loop around ppoll: it accepts
 * a connection, hands received bytes to the engine and sends the engine's replies when they fall
 * due. The engine never touches the socket; it calls the sink, which puts bytes in a queue ordered
 * by due time, and the loop drains that queue. Closing a connection, from either side, empties the
 * queue and resets the engine's input, while the engine itself carries on to the next connection.
 * Signals only set a flag, and the loop ends when it sees that flag or when ppoll fails.
 */
#include "EmulatorServer.h"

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
#include <vector>

namespace emu {
namespace {

volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// Steady clock, so a change of the wall clock cannot hold back or hurry a reply. The engine gets
// its nowMs from here, so due times derived from it compare directly with later calls.
std::uint64_t NowMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Writes a file whole or not at all.
void WriteFileAtomically(const std::filesystem::path& path, const Bytes& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // The temporary name lies in the same folder as the target, so the rename can replace an older
  // copy in one step.
  const std::filesystem::path tmp = path.string() + ".part";
  {
    // The inner scope closes the stream, and so flushes it, before the rename.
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

// One entry of the send queue. Empty bytes with close set is a plain hang-up at dueMs.
struct Outgoing {
  Bytes bytes;
  std::uint64_t dueMs;
  bool close;
};

}  // namespace

int Serve(EngineBase& engine, ServerOptions options) {
  const bool quiet = options.quiet;
  const bool flood = options.flood;
  const unsigned long trickleBytes = options.trickleBytes;
  // Not const: set to 0 after the first hang-up, so later connections are served normally.
  unsigned long closeAfter = options.closeAfter;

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
  // waitMask holds the mask from before the block; taking both signals out lets ppoll receive them
  // even if the process was started with them blocked.
  sigdelset(&waitMask, SIGINT);
  sigdelset(&waitMask, SIGTERM);

  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(options.port));
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener, 8) != 0) {
    std::fprintf(stderr, "printer-emulator: cannot listen on 127.0.0.1:%lu: %s\n", options.port, std::strerror(errno));
    return 1;
  }
  // With port 0 the system picks the port, so the real number is read back from the socket before
  // it is printed.
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  std::printf("listening on 127.0.0.1:%u\n", ntohs(addr.sin_port));
  // Stdout is fully buffered when it is a pipe, and a reader waiting for this line would otherwise
  // not get it.
  std::fflush(stdout);

  std::deque<Outgoing> outgoing;
  engine.SetSink([&](const Bytes& bytes, std::uint64_t dueMs, bool close) {
    // Keep the queue in due order; equal times keep their order.
    Outgoing o{bytes, dueMs, close};
    // --flood: unrequested bytes come just before every reply, too.
    if (flood && !bytes.empty()) o.bytes.insert(o.bytes.begin(), 64, 0xEE);
    // With entries due at 100, 200 and 200, a new one due at 200 goes last and one due at 150 goes
    // second.
    auto it = std::upper_bound(outgoing.begin(), outgoing.end(), dueMs,
                               [](std::uint64_t due, const Outgoing& x) { return due < x.dueMs; });
    outgoing.insert(it, std::move(o));
  });
  engine.SetLogger([quiet](const std::string& request, const std::string& outcome) {
    if (!quiet) std::fprintf(stderr, "printer-emulator: request %s: %s\n", request.c_str(), outcome.c_str());
  });
  if (!options.storeDir.empty()) {
    // What the printer keeps is mirrored before the reply that confirms it goes out.
    engine.SetMirror([dir = options.storeDir](const std::string& printerPath, const Bytes& content) {
      const std::string rel = SafeRelativePath(printerPath);
      if (rel.empty()) {
        std::fprintf(stderr, "printer-emulator: not mirroring unusable path %s\n", printerPath.c_str());
        return;
      }
      WriteFileAtomically(std::filesystem::path(dir) / rel, content);
    });
  }

  int conn = -1;
  // Bytes of outgoing.front() already sent; goes back to 0 whenever the front entry is removed.
  std::size_t sentOfFront = 0;
  std::uint64_t nextReadMs = 0;      // --trickle: when the next piece may be taken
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
      // A front entry due at 1500 when now is 1200 gives a wait of 300 ms, an overdue one gives 0;
      // -1 stands for waiting without limit.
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
    // POLLOUT is asked for only when there is something to send, since an idle socket is normally
    // writable and ppoll would return at once in every round.
    const short events = static_cast<short>((mayRead ? POLLIN : 0) | (due || flooding ? POLLOUT : 0));
    // The listener is watched only while no connection is open; other clients wait in its backlog
    // meanwhile.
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
      // With closeAfter 100 and 60 bytes received, at most 40 more are read, so the count lands
      // exactly on the limit. The difference cannot be 0, because reaching the limit closes the
      // connection.
      if (closeAfter) want = std::min<std::size_t>(want, closeAfter - receivedOnConn);
      const ssize_t n = ::recv(conn, buffer, want, 0);
      if (n > 0) {
        if (trickleBytes) nextReadMs = NowMs() + options.trickleMs;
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
    // Send what is due.
    while (conn >= 0 && !outgoing.empty() && outgoing.front().dueMs <= NowMs()) {
      Outgoing& o = outgoing.front();
      while (sentOfFront < o.bytes.size()) {
        const ssize_t n = ::send(conn, o.bytes.data() + sentOfFront, o.bytes.size() - sentOfFront, MSG_NOSIGNAL);
        if (n <= 0) break;
        sentOfFront += static_cast<std::size_t>(n);
      }
      if (sentOfFront < o.bytes.size()) break;  // the socket is full: wait for POLLOUT
      // Copied out first, because pop_front destroys the entry that o refers to.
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
  // The sink refers to locals of Serve and the engine outlives this call, so the callbacks are
  // taken off before returning.
  engine.SetSink({});
  engine.SetLogger({});
  engine.SetMirror({});

  std::fputs(engine.Summary().c_str(), stdout);
  return 0;
}

}  // namespace emu
