/*
 * Supplies the default behaviour of a family's protocol and communication objects, plus a journal
 * of the calls made to their entry points. Sending and receiving go down through Write and Read to
 * the attached port, and the loops above those two add retries, time limits and end-of-reply
 * tests. The waiting loops ask CheckState whenever a pass brings no progress, which is how a
 * closed or cancelled port ends them early. ReadBytes and ReadUntil leave their reason for
 * stopping in m_bStop and m_bTimedOut, and both clear these flags on entry. The journal is shared
 * by the whole process and guarded by one mutex.
 */
#include "korvane/config_base/CommunicationLayer.h"

#include <mutex>

#include "korvane/config_base/Port.h"

namespace CommunicationLayer {
namespace {

std::mutex& JournalMutex() {
  static std::mutex m;
  return m;
}
std::vector<EntryCall>& Journal() {
  static std::vector<EntryCall> calls;
  return calls;
}
void Record(const char* function, std::uint32_t value, const void* table) {
  std::lock_guard<std::mutex> lock(JournalMutex());
  // The table is kept as an address only and is not read here, so an entry stays valid after the
  // table is gone.
  Journal().push_back(EntryCall{function, value, table});
}

constexpr std::uint32_t kReadPollMs = 10;

}  // namespace

// Hands out a copy made under the lock, so the caller can walk it while other threads go on
// recording.
std::vector<EntryCall> EntryCalls() {
  std::lock_guard<std::mutex> lock(JournalMutex());
  return Journal();
}

void ClearEntryCalls() {
  std::lock_guard<std::mutex> lock(JournalMutex());
  Journal().clear();
}

// ---- ProtocolInterface ----

ProtocolInterface::ProtocolInterface(const char* family) : family_(family ? family : "") {}
ProtocolInterface::~ProtocolInterface() = default;

bool ProtocolInterface::Initialize(const PrinterInfo& info) {
  // Only the address is kept, so the PrinterInfo must outlive this object's use of it.
  info_ = &info;
  return true;
}

bool ProtocolInterface::Send(const void* data, std::uint32_t size, std::uint32_t* written) {
  return ProtocolSend(data, size, written);
}

bool ProtocolInterface::Receive(void* buffer, std::uint32_t size, std::uint32_t* read) {
  return ProtocolReceive(buffer, size, read);
}

// These defaults do nothing and answer false or 0, so a family only has to supply the calls it
// needs.
bool ProtocolInterface::SmartCardEncode(const void*, std::uint32_t, void*, std::uint32_t) { return false; }
std::uint32_t ProtocolInterface::SendDriverCommand(const char*, const void*, std::uint32_t, void*) { return 0; }
void ProtocolInterface::OnStartJob() {}
void ProtocolInterface::OnEndJob() {}
void ProtocolInterface::OnLastJob() {}
void ProtocolInterface::OnStartPage() {}
void ProtocolInterface::OnEndPage() {}
void ProtocolInterface::OnPreQuery() {}
void ProtocolInterface::OnQueryCommandSent() {}
void ProtocolInterface::OnPostQuery() {}
void ProtocolInterface::OnPreStatus() {}
void ProtocolInterface::OnPostStatus() {}
bool ProtocolInterface::SupportsQueries() { return false; }

// The base carries bytes as they are: a whole write within 5000 ms without progress, a read of
// what is there.
bool ProtocolInterface::ProtocolSend(const void* data, std::uint32_t size, std::uint32_t* written) {
  return WriteAll(data, size, written);
}

bool ProtocolInterface::ProtocolReceive(void* buffer, std::uint32_t size, std::uint32_t* read) {
  if (read) *read = 0;
  // The count is mandatory here, unlike in Read, because a caller without it could not tell how
  // much of the buffer was filled.
  if (!buffer || size == 0 || !read) return false;
  return Read(buffer, size, read);
}

bool ProtocolInterface::InitializeProtocolInterface(std::uint32_t value, PROTOCOL_INTERFACE* table) {
  Record("InitializeProtocolInterface", value, table);
  return true;
}

// A port that answers true but takes no bytes counts as a failure here. WriteAll relies on this to
// wait and try again instead of spinning.
bool ProtocolInterface::Write(const void* data, std::uint32_t size, std::uint32_t* written) {
  std::uint32_t n = 0;
  bool ok = port_ && data && size > 0 && port_->Write(data, size, &n);
  if (written) *written = n;
  return ok && n > 0;
}

bool ProtocolInterface::WriteAll(const void* data, std::uint32_t size, std::uint32_t* written) {
  if (written) *written = 0;
  if (!data || size == 0) return false;
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::uint32_t done = 0;
  // The clock restarts after each write that takes bytes, so the limit applies to a stall and not
  // to the whole transfer. If a port takes 4096 bytes at a time, 10000 bytes go out as 4096, 4096
  // and 1808, each with a fresh limit.
  ULONGLONG start = GetTickCount64();
  while (done < size) {
    std::uint32_t n = 0;
    if (Write(p + done, size - done, &n)) {
      done += n;
      start = GetTickCount64();
      continue;
    }
    if (CheckState(1) != 0 || GetTickCount64() - start >= WriteGiveUpMs) break;
    Sleep(WriteRetryMs);
  }
  // The count is reported on failure too, so the caller can see how far a broken transfer got.
  if (written) *written = done;
  return done == size;
}

bool ProtocolInterface::Read(void* buffer, std::uint32_t size, std::uint32_t* read) {
  std::uint32_t n = (port_ && buffer && size > 0) ? port_->Read(buffer, size) : 0;
  if (read) *read = n;
  return n > 0;
}

// Collects exactly size bytes within one overall time limit, or, with a limit of 0, takes what is
// there in a single read. On false, read still holds the partial count: if 60 of 100 bytes came
// before the limit, it is 60 and m_bTimedOut is set.
bool ProtocolInterface::ReadBytes(void* buffer, std::uint32_t size, std::uint32_t* read, std::uint32_t timeoutMs) {
  m_bStop = false;
  m_bTimedOut = false;
  std::uint32_t got = 0;
  if (read) *read = 0;
  if (!buffer || size == 0) return false;
  auto* p = static_cast<std::uint8_t*>(buffer);
  if (timeoutMs == 0) {
    std::uint32_t n = 0;
    Read(p, size, &n);
    if (read) *read = n;
    // The port's state is asked only when nothing came, so bytes that arrived are handed over
    // before a stop is reported.
    if (n == 0 && CheckState(1) != 0) m_bStop = true;
    return n > 0;
  }
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    std::uint32_t n = 0;
    Read(p + got, size - got, &n);
    got += n;
    if (read) *read = got;
    if (got == size) return true;
    if (CheckState(1) != 0) {
      m_bStop = true;
      return false;
    }
    // The limit is tested after a read, so at least one attempt is made however short the limit
    // is.
    if (GetTickCount64() - start >= timeoutMs) {
      m_bTimedOut = true;
      return false;
    }
    Sleep(kReadPollMs);
  }
}

// Reads one byte at a time and asks complete after each, so bytes that follow the reply stay in
// the port for the next read.
bool ProtocolInterface::ReadUntil(void* buffer, std::uint32_t size, std::uint32_t* read, const ReplyComplete& complete,
                                  std::uint32_t idleTimeoutMs, std::uint32_t pollMs) {
  m_bStop = false;
  m_bTimedOut = false;
  if (read) *read = 0;
  if (!buffer || size == 0) return false;
  auto* p = static_cast<std::uint8_t*>(buffer);
  std::uint32_t got = 0;
  ULONGLONG last = GetTickCount64();
  while (got < size) {
    std::uint32_t n = 0;
    if (Read(p + got, 1, &n)) {
      ++got;
      if (read) *read = got;
      if (complete && complete(p, got)) return true;
      // This limit covers the gap between bytes, not the whole reply. With a limit of 1000 ms, a
      // reply that brings a byte every 900 ms may go on much longer than a second.
      last = GetTickCount64();
      continue;
    }
    if (CheckState(1) != 0) {
      m_bStop = true;
      return false;
    }
    if (GetTickCount64() - last >= idleTimeoutMs) {
      m_bTimedOut = true;
      return false;
    }
    Sleep(pollMs);
  }
  // The buffer is full and complete never agreed. Neither flag is set, which tells this case apart
  // from a stop or a time-out.
  return false;
}

// Throws away waiting input until a read comes back empty, the port stops or a bound is reached.
// The bounds are tested after each read, so the total can pass maxBytes: with 5000 and plenty
// waiting, two reads of 4096 discard 8192 bytes.
void ProtocolInterface::DrainInput(std::uint32_t maxMs, std::uint64_t maxBytes) {
  std::uint8_t buffer[4096];
  std::uint64_t total = 0;
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    std::uint32_t n = 0;
    ReadBytes(buffer, sizeof buffer, &n, 0);
    total += n;
    if (n == 0 || IsStopped()) return;
    if (total >= maxBytes || GetTickCount64() - start >= maxMs) return;
  }
}

unsigned long ProtocolInterface::CheckState(unsigned long what) {
  // Without a port the answer is 1, the same as for a closed one, so the waiting loops end at
  // once.
  return port_ ? port_->CheckState(what) : 1;
}

// ---- CommunicationInterface ----

CommunicationInterface::~CommunicationInterface() = default;

bool CommunicationInterface::Initialize(const PrinterInfo& info) {
  info_ = &info;
  return true;
}

std::uint32_t CommunicationInterface::GetStatusCapabilities() { return 0; }
std::uint32_t CommunicationInterface::GetTCPStatusPortNumber() { return 0; }
void CommunicationInterface::BuildStatusQuery(QueryCommand&) {}
std::uint32_t CommunicationInterface::ParseStatusReply(const QueryCommand&, const QueryResponse&, StatusResponse&) {
  return 0;
}
// The default accepts whatever has come, even an empty reply, as complete.
int CommunicationInterface::IsQueryComplete(const QueryCommand&, const QueryResponse&) { return 1; }
bool CommunicationInterface::RequestStatus() { return false; }
bool CommunicationInterface::SmartCardEncode(const void*, std::uint32_t, void*, std::uint32_t) { return false; }
std::uint32_t CommunicationInterface::SendDriverCommand(const char*, const void*, std::uint32_t, void*) { return 0; }
void CommunicationInterface::OnStartJob() {}
void CommunicationInterface::OnEndJob() {}
void CommunicationInterface::OnLastJob() {}
void CommunicationInterface::OnStartPage() {}
void CommunicationInterface::OnEndPage() {}
void CommunicationInterface::OnPreStatus() {}
void CommunicationInterface::OnPostStatus() {}
void CommunicationInterface::OnPreQuery() {}
void CommunicationInterface::OnQueryCommandSent() {}
void CommunicationInterface::OnPostQuery() {}
void CommunicationInterface::OnReadTimeout() {}

bool CommunicationInterface::MonitorInterface(std::uint32_t value, MONITOR_INTERFACE* table) {
  Record("MonitorInterface", value, table);
  return true;
}

}  // namespace CommunicationLayer
