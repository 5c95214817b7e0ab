// The byte pipe between a protocol object and its printer: an in-memory pair for tests and a TCP
// socket for real printers. Ports never block: a timed wait is the caller's loop on the clock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvane {

class IPort {
public:
  virtual ~IPort() = default;

  // Offers n bytes; *written is the count taken (0 when the port cannot take any now). Answers
  // false only when the port is broken (closed by either side).
  virtual bool Write(const void* data, std::uint32_t size, std::uint32_t* written) = 0;
  // Takes up to size bytes that are already there, without waiting; answers the count.
  virtual std::uint32_t Read(void* buffer, std::uint32_t size) = 0;
  virtual bool IsOpen() const = 0;

  // The framework's CheckState: non-zero means "stop at once". It answers the cancel provider's
  // value (a test's "cancel at t = 1200 ms", a user's cancel) and 1 once the port is broken.
  unsigned long CheckState(unsigned long what);
  void SetCancelProvider(std::function<unsigned long(unsigned long what)> provider);

private:
  std::function<unsigned long(unsigned long)> cancel_;
};

// An in-memory port for tests. The driver side is the IPort; the peer (an emulator, a script) sees
// every byte the driver writes through the peer callback and answers with Deliver. Knobs: at most
// k bytes taken per write, writes stalled until a clock time, replies readable only from a clock
// time on (times on the process clock, korvane::CurrentClock()).
class MemoryPort : public IPort {
public:
  using Peer = std::function<void(const std::uint8_t* data, std::size_t size)>;

  bool Write(const void* data, std::uint32_t size, std::uint32_t* written) override;
  std::uint32_t Read(void* buffer, std::uint32_t size) override;
  bool IsOpen() const override;

  void SetPeer(Peer peer);
  // Bytes for the driver, readable from clock time dueMs on (0: at once). Bytes are read in the
  // order delivered: a chunk not yet due holds back those after it.
  void Deliver(const void* data, std::size_t size, std::uint64_t dueMs = 0);
  void Deliver(const std::vector<std::uint8_t>& bytes, std::uint64_t dueMs = 0) { Deliver(bytes.data(), bytes.size(), dueMs); }
  void SetWriteChunk(std::uint32_t maxBytesPerWrite);  // 0: no limit
  void StallWritesUntil(std::uint64_t clockMs);
  void Close();  // the peer hangs up: writes fail, nothing more is read

  std::vector<std::uint8_t> Written() const;  // everything the driver wrote, in order
  std::size_t WriteCalls() const;
  std::size_t PendingBytes() const;           // delivered but not yet read, due or not
  void ClearWritten();

private:
  struct Chunk {
    std::vector<std::uint8_t> bytes;
    std::size_t taken = 0;
    std::uint64_t dueMs = 0;
  };
  mutable std::mutex mutex_;
  Peer peer_;
  std::deque<Chunk> inbound_;
  std::vector<std::uint8_t> written_;
  std::size_t writeCalls_ = 0;
  std::uint32_t chunk_ = 0;
  std::uint64_t stallUntil_ = 0;
  bool closed_ = false;
};

// A TCP connection to a printer: non-blocking, TCP_NODELAY, reads polled. While it is open it
// installs the real clock's sleep waiter, so a Sleep of the protocol loop ends as soon as the
// socket is ready for what the port last waited on (reading, or writing after a full send buffer).
class TcpPort : public IPort {
public:
  // Connects within timeoutMs; null with a one-line reason in *error on failure.
  static std::unique_ptr<TcpPort> Connect(const std::string& host, std::uint16_t port, std::uint32_t timeoutMs,
                                          std::string* error);
  ~TcpPort() override;
  TcpPort(const TcpPort&) = delete;
  TcpPort& operator=(const TcpPort&) = delete;

  bool Write(const void* data, std::uint32_t size, std::uint32_t* written) override;
  std::uint32_t Read(void* buffer, std::uint32_t size) override;
  bool IsOpen() const override { return fd_ >= 0 && !broken_; }
  int Fd() const { return fd_; }
  // Waits at most ms for the socket to become ready for what the port last waited on.
  void Wait(std::uint32_t ms);

private:
  explicit TcpPort(int fd);
  int fd_;
  bool broken_ = false;
  bool wantWrite_ = false;
};

// "tcp://HOST:PORT" (HOST a name, an IPv4 address or a bracketed IPv6 address). False when the
// text is not of that form or the port is not 1-65535.
bool ParseTcpAddress(const std::string& uri, std::string* host, std::uint16_t* port);

}  // namespace korvane
