/*
 * Moves bytes over a non-blocking TCP connection and sleeps on the socket between transfers.
 * Connect resolves the host, tries its addresses in turn and hands the first connected descriptor
 * to a TcpPort, which closes it on destruction. Write and Read return at once. A Write that finds
 * no room sets wantWrite_, and that flag decides whether Wait polls for room to send or for
 * arriving data. A hard socket error or a close by the peer sets broken_.
 */
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "korvane/config_base/Port.h"
#include "korvane/driver_core/Clock.h"

namespace korvane {
namespace {

// Waits for fd within ms; answers the poll result (>0 ready, 0 timed out, <0 error).
int PollFor(int fd, short events, int ms) {
  pollfd p{fd, events, 0};
  for (;;) {
    int r = ::poll(&p, 1, ms);
    if (r < 0 && errno == EINTR) continue;
    return r;
  }
}

// Returns a connected descriptor that the caller must close, or -1 with *error filled in and the
// socket already closed. error must not be null.
int ConnectOne(const addrinfo* ai, std::uint32_t timeoutMs, std::string* error) {
  int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
  if (fd < 0) {
    *error = std::string("socket: ") + std::strerror(errno);
    return -1;
  }
  int r = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
  if (r != 0 && errno != EINPROGRESS) {
    *error = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (r != 0) {
    r = PollFor(fd, POLLOUT, static_cast<int>(timeoutMs));
    if (r == 0) {
      *error = "connection timed out after " + std::to_string(timeoutMs) + " ms";
      ::close(fd);
      return -1;
    }
    // poll reports a failed connect as ready too, so SO_ERROR has to tell success from failure.
    int soError = 0;
    socklen_t len = sizeof soError;
    if (r < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0) {
      *error = std::strerror(soError ? soError : errno);
      ::close(fd);
      return -1;
    }
  }
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

}  // namespace

std::unique_ptr<TcpPort> TcpPort::Connect(const std::string& host, std::uint16_t port, std::uint32_t timeoutMs,
                                          std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const std::string service = std::to_string(port);
  int g = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
  if (g != 0) {
    *error = "cannot resolve " + host + ": " + ::gai_strerror(g);
    return nullptr;
  }
  // Every address of the name shares the one bound.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int fd = -1;
  for (addrinfo* ai = list; ai && fd < 0; ai = ai->ai_next) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The first address is tried even with a bound of zero. With 3000 ms and a first address that
    // used up 2000, the second gets about 1000.
    if (left.count() <= 0 && ai != list) {
      *error = "connection timed out after " + std::to_string(timeoutMs) + " ms";
      break;
    }
    fd = ConnectOne(ai, static_cast<std::uint32_t>(std::max<long long>(left.count(), 0)), error);
  }
  ::freeaddrinfo(list);
  if (fd < 0) {
    *error = "cannot connect to " + host + ":" + service + ": " + *error;
    return nullptr;
  }
  return std::unique_ptr<TcpPort>(new TcpPort(fd));
}

TcpPort::TcpPort(int fd) : fd_(fd) {
  // The waiter captures this, so the destructor must unset it before the object goes.
  SetSleepWaiter([this](std::uint32_t ms) { Wait(ms); });
}

TcpPort::~TcpPort() {
  SetSleepWaiter(nullptr);
  if (fd_ >= 0) ::close(fd_);
}

bool TcpPort::Write(const void* data, std::uint32_t size, std::uint32_t* written) {
  if (written) *written = 0;
  if (!IsOpen()) return false;
  if (!data || size == 0) return true;
  // MSG_NOSIGNAL turns a send on a closed connection into an error return instead of a SIGPIPE.
  ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n > 0) {
    wantWrite_ = false;
    if (written) *written = static_cast<std::uint32_t>(n);
    return true;
  }
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
    // Nothing was sent but the port still works: true with *written at 0 means try again, and Wait
    // will now wait for room.
    wantWrite_ = true;
    return true;
  }
  broken_ = true;
  return false;
}

std::uint32_t TcpPort::Read(void* buffer, std::uint32_t size) {
  wantWrite_ = false;
  // A zero size must stop here, because recv would answer 0 and look like a close by the peer.
  if (!IsOpen() || !buffer || size == 0) return 0;
  ssize_t n = ::recv(fd_, buffer, size, MSG_DONTWAIT);
  if (n > 0) return static_cast<std::uint32_t>(n);
  if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) broken_ = true;
  return 0;
}

void TcpPort::Wait(std::uint32_t ms) {
  if (!IsOpen()) {
    // Nothing to wait on: sleep as asked, so a caller's loop still measures its time-out.
    ::poll(nullptr, 0, static_cast<int>(ms));
    return;
  }
  PollFor(fd_, wantWrite_ ? POLLOUT : POLLIN, static_cast<int>(ms));
}

}  // namespace korvane
