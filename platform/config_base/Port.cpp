/*
 * Holds the state check common to ports, a port that lives in memory, and the parser for TCP
 * addresses. In the memory port, writes are collected and shown to an optional peer, while reads
 * are served from chunks queued by Deliver, each with the clock time from which it may be read.
 * One mutex guards all of that state.
 */
#include "korvane/config_base/Port.h"

#include <algorithm>
#include <cstring>

#include "korvane/driver_core/Clock.h"

namespace korvane {

unsigned long IPort::CheckState(unsigned long what) {
  if (cancel_) {
    // A nonzero answer from the provider wins over the port's own state, so an open port can still
    // report a stop.
    unsigned long state = cancel_(what);
    if (state != 0) return state;
  }
  return IsOpen() ? 0 : 1;
}

void IPort::SetCancelProvider(std::function<unsigned long(unsigned long)> provider) { cancel_ = std::move(provider); }

// ---- MemoryPort ----

bool MemoryPort::Write(const void* data, std::uint32_t size, std::uint32_t* written) {
  if (written) *written = 0;
  Peer peer;
  std::vector<std::uint8_t> taken;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++writeCalls_;
    // A closed port answers false, while a stalled one answers true with 0 bytes written, so a
    // caller can tell a lost connection from one that is only busy.
    if (closed_) return false;
    if (!data || size == 0) return true;
    if (CurrentClock().NowMs() < stallUntil_) return true;
    // A chunk limit of 0 means no limit. With a limit of 4, a write of 10 bytes takes 4, and the
    // caller has to offer the other 6 again.
    std::uint32_t n = chunk_ ? std::min(chunk_, size) : size;
    const auto* p = static_cast<const std::uint8_t*>(data);
    taken.assign(p, p + n);
    written_.insert(written_.end(), taken.begin(), taken.end());
    peer = peer_;
  }
  if (written) *written = static_cast<std::uint32_t>(taken.size());
  // The peer runs outside the lock: it answers through Deliver.
  if (peer) peer(taken.data(), taken.size());
  return true;
}

std::uint32_t MemoryPort::Read(void* buffer, std::uint32_t size) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (closed_ || !buffer) return 0;
  const std::uint64_t now = CurrentClock().NowMs();
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::uint32_t got = 0;
  // Only the front chunk is tested, so a later chunk that is already due waits behind one that is
  // not, and bytes keep their delivery order.
  while (got < size && !inbound_.empty() && inbound_.front().dueMs <= now) {
    Chunk& c = inbound_.front();
    std::size_t n = std::min<std::size_t>(size - got, c.bytes.size() - c.taken);
    std::memcpy(out + got, c.bytes.data() + c.taken, n);
    got += static_cast<std::uint32_t>(n);
    // A chunk may be used up over several reads: after 6 of its 10 bytes are taken, the next read
    // starts at the seventh.
    c.taken += n;
    if (c.taken == c.bytes.size()) inbound_.pop_front();
  }
  return got;
}

bool MemoryPort::IsOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !closed_;
}

void MemoryPort::SetPeer(Peer peer) {
  std::lock_guard<std::mutex> lock(mutex_);
  peer_ = std::move(peer);
}

void MemoryPort::Deliver(const void* data, std::size_t size, std::uint64_t dueMs) {
  if (!data || size == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  const auto* p = static_cast<const std::uint8_t*>(data);
  inbound_.push_back(Chunk{std::vector<std::uint8_t>(p, p + size), 0, dueMs});
}

void MemoryPort::SetWriteChunk(std::uint32_t maxBytesPerWrite) {
  std::lock_guard<std::mutex> lock(mutex_);
  chunk_ = maxBytesPerWrite;
}

void MemoryPort::StallWritesUntil(std::uint64_t clockMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  stallUntil_ = clockMs;
}

void MemoryPort::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  closed_ = true;
  // Input not yet read is lost on closing, but the written bytes stay available for inspection.
  inbound_.clear();
}

std::vector<std::uint8_t> MemoryPort::Written() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return written_;
}

std::size_t MemoryPort::WriteCalls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return writeCalls_;
}

std::size_t MemoryPort::PendingBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::size_t n = 0;
  // Counts chunks that are not due yet as well, so this can be above 0 while Read returns nothing.
  for (const auto& c : inbound_) n += c.bytes.size() - c.taken;
  return n;
}

void MemoryPort::ClearWritten() {
  std::lock_guard<std::mutex> lock(mutex_);
  written_.clear();
  writeCalls_ = 0;
}

// ---- addresses ----

bool ParseTcpAddress(const std::string& uri, std::string* host, std::uint16_t* port) {
  const std::string scheme = "tcp://";
  if (uri.compare(0, scheme.size(), scheme) != 0) return false;
  std::string rest = uri.substr(scheme.size());
  std::string h;
  std::string p;
  if (!rest.empty() && rest[0] == '[') {
    auto close = rest.find(']');
    // Brackets let a host contain colons: "[a:b]:80" gives the host "a:b" and the port "80". The
    // closing bracket must be followed directly by a colon.
    if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ':') return false;
    h = rest.substr(1, close - 1);
    p = rest.substr(close + 2);
  } else {
    auto colon = rest.rfind(':');
    if (colon == std::string::npos) return false;
    h = rest.substr(0, colon);
    p = rest.substr(colon + 1);
    // Without brackets, "a:b:80" would split into "a:b" and "80", so a colon left in the host is
    // refused as ambiguous.
    if (h.find(':') != std::string::npos) return false;
  }
  // At most five digits keeps the value below 100000, so the sum cannot overflow before the range
  // test.
  if (h.empty() || p.empty() || p.size() > 5) return false;
  if (h.find_first_of("/?#@ \t") != std::string::npos) return false;
  unsigned long value = 0;
  for (char c : p) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  if (value == 0 || value > 65535) return false;
  // The outputs are written only after every test has passed, so a refused address leaves them
  // unchanged.
  if (host) *host = h;
  if (port) *port = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace korvane
