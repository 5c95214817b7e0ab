/*
 * Sends a query over a protocol interface and reads the answer byte by byte until the
 * communication object calls it complete. Send remembers the query and starts the reply clock, and
 * Receive relies on both, so it has to follow a Send.
 */
#include "korvane/config_base/RawRoute.h"

#include <algorithm>

namespace korvane {

RawRoute::RawRoute(const char* family, CommunicationLayer::CommunicationInterface* communication)
    : ProtocolInterface(family), communication_(communication) {}

void RawRoute::StartReplyClock() { requestAt_ = GetTickCount64(); }

bool RawRoute::Send(const void* data, std::uint32_t size, std::uint32_t* written) {
  if (written) *written = 0;
  DrainInput();
  lastQuery_.SetBinary(data, size);
  StartReplyClock();
  const bool ok = WriteAll(data, size, written);
  return ok;
}

bool RawRoute::ReadReply(const CommunicationLayer::QueryCommand& query, CommunicationLayer::QueryResponse& reply,
                         std::uint32_t cap) {
  reply.Empty();
  cap = std::min(cap, MaxReply);
  m_bStop = false;
  m_bTimedOut = false;
  for (;;) {
    // Hitting the cap fails with neither flag set. A reply that completes exactly at the cap has
    // already returned true below.
    if (reply.GetLength() >= static_cast<long>(cap)) return false;
    std::uint8_t byte = 0;
    std::uint32_t n = 0;
    if (Read(&byte, 1, &n)) {
      reply.Append(&byte, 1);
      // With no communication object to ask, the first byte counts as the whole reply.
      if (communication_ == nullptr || communication_->IsQueryComplete(query, reply) == 1) return true;
      continue;
    }
    if (CheckState(1) != 0) {
      m_bStop = true;
      return false;
    }
    // The limit counts from Send, not from the last byte, and is tested only when no byte was
    // waiting.
    if (GetTickCount64() - requestAt_ >= ReplyTimeoutMs) {
      m_bTimedOut = true;
      return false;
    }
    Sleep(ReadPollMs);
  }
}

bool RawRoute::Receive(void* buffer, std::uint32_t size, std::uint32_t* read) {
  if (read) *read = 0;
  if (buffer == nullptr || size == 0) return false;
  CommunicationLayer::QueryResponse reply;
  const bool whole = ReadReply(lastQuery_, reply, size);
  // A partial reply is copied out as well; the cap passed to ReadReply keeps n within size.
  const auto n = static_cast<std::uint32_t>(reply.GetLength());
  std::copy_n(reply.GetData(), n, static_cast<std::uint8_t*>(buffer));
  if (read) *read = n;
  return whole;
}

}  // namespace korvane
