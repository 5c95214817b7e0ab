#include "PacketProtocol.h"

#include <algorithm>
#include <cstring>

#include "korvane/driver_core/ByteOrder.h"
#include "korvane/driver_core/OString.h"

namespace {

void Debug(const OString& text) { OutputDebugStringW(text.Wide()); }

}  // namespace

PacketProtocol::PacketProtocol(const char* family) : CommunicationLayer::ProtocolInterface(family) {}

PacketProtocol::~PacketProtocol() { ClearStatusReplies(); }

// ---- modes ----

void PacketProtocol::OnPreQuery() { m_queryMode = true; }
void PacketProtocol::OnPostQuery() { m_queryMode = false; }
void PacketProtocol::OnPreStatus() {
  m_statusMode = true;
  ClearStatusReplies();
}
void PacketProtocol::OnPostStatus() { m_statusMode = false; }
bool PacketProtocol::SupportsQueries() { return true; }

void PacketProtocol::ClearStatusReplies() { m_replies.clear(); }

void PacketProtocol::QueueReply(std::unique_ptr<Reply> reply) {
  if (reply) m_replies.push_back(std::move(reply));
}

void PacketProtocol::OnStatusReply(std::unique_ptr<Reply> reply) { QueueReply(std::move(reply)); }

// ---- sending ----

bool PacketProtocol::Send(const void* data, std::uint32_t size, std::uint32_t* written) {
  if (m_queryMode) {
    // Only a request that went out has a reply to wait for: after a failed write the last number
    // and identifier still belong to the request before, whose late reply must not be taken for
    // this one's. A packet refused with an exception changes nothing.
    m_queryReplyDue = SendPacket(data, size, written);
    return m_queryReplyDue;
  }
  if (m_statusMode) return ExchangeStatusPackets(data, size, written);
  return SendJobUnit(data, size, written);
}

bool PacketProtocol::SendPacket(const void* data, std::uint32_t size, std::uint32_t* written) {
  if (!data && size > 0) return false;
  Reply packet(static_cast<const BYTE*>(data), data ? size : 0);
  // A packet too short for its identifier is refused before anything is written or numbered, so
  // the last number and identifier always belong to the same packet.
  DWORD identifier = 0;
  if (size > 2) identifier = GetCommandID(packet.GetData(), size);
  const BYTE number = FillInPacketNumber(packet.GetData(), size);
  BeforeRequest();
  if (!WriteAll(packet.GetData(), size)) return false;
  if (written) *written = size;
  m_lastPacketNumber = number;
  m_lastMessageId = identifier;
  return true;
}

bool PacketProtocol::SendAndReadReply(BYTE packetNumber, const Reply& packet, DWORD identifier, Reply& reply) {
  if (!WriteAll(packet.GetData(), static_cast<std::uint32_t>(packet.GetSize()))) return false;
  return ReadPrinterResponsePacket(reply, packetNumber, identifier);
}

bool PacketProtocol::SendAndConfirm(BYTE packetNumber, const Reply& packet, DWORD identifier) {
  Reply reply;
  return SendAndReadReply(packetNumber, packet, identifier, reply) && IsConfirmed(reply);
}

// The four packets of the status query, each answered before the next goes out. The replies that
// came go to OnStatusReply (by default: queued for Receive).
bool PacketProtocol::ExchangeStatusPackets(const void* data, std::uint32_t size, std::uint32_t* written) {
  std::uint32_t local = 0;
  std::uint32_t* count = written ? written : &local;
  const auto* bytes = static_cast<const BYTE*>(data);
  for (DWORD packetSize : StatusPacketSizes) {
    const std::uint64_t offset = *count;
    // Never read past the caller's buffer.
    if (!bytes || offset + packetSize > size) return false;
    std::uint32_t sent = 0;
    // A failed write ends the exchange: the packets after it would start at the wrong offset.
    if (!SendPacket(bytes + offset, packetSize, &sent)) return false;
    *count += sent;
    auto reply = std::make_unique<Reply>();
    if (ReadPrinterResponsePacket(*reply, m_lastPacketNumber, m_lastMessageId)) OnStatusReply(std::move(reply));
  }
  return true;
}

// ---- receiving ----

bool PacketProtocol::ReadPrinterResponsePacket(Reply& reply, BYTE packetNumber, DWORD identifier) {
  m_lastReplyCut = false;
  BYTE header[HeaderSize];
  std::uint32_t got = 0;
  if (!ReadBytes(header, HeaderSize, &got, HeaderTimeoutMs) || got != HeaderSize) return false;
  const BYTE type = header[0];
  const BYTE requestType = static_cast<BYTE>(identifier >> 16);
  const WORD command = korvane::ReadBE16(header + 2);
  const bool typeMatches = type == GeneralResponseType || type == static_cast<BYTE>(requestType + 1);
  if (!typeMatches || header[1] != packetNumber || command != static_cast<WORD>(identifier & 0xFFFF)) return false;

  std::vector<BYTE> payload(ReplyBufferSize);
  DWORD length = 0;
  bool complete = false;
  const ULONGLONG start = GetTickCount64();
  ULONGLONG lastByteAt = start;
  while (length < payload.size()) {
    std::uint32_t n = 0;
    const DWORD room = static_cast<DWORD>(payload.size() - length);
    ReadBytes(payload.data() + length, room, &n, 0);
    if (n > 0) {
      length += n;
      lastByteAt = GetTickCount64();
      complete = IsResponseComplete(payload.data(), length, identifier);
      if (complete) break;
      if (GetTickCount64() - start > PayloadGiveUpMs) break;
      // Past the buffer, the reply is only read on so that its end can be found and dropped.
      if (length == payload.size() && payload.size() < OverlongSkipLimit)
        payload.resize(std::min<std::size_t>(payload.size() * 2, OverlongSkipLimit));
      continue;
    }
    if (type == GeneralResponseType) {
      complete = true;
      break;
    }
    complete = IsResponseComplete(payload.data(), length, identifier);
    if (!complete && length > 0) {
      const DWORD quiet = QuietCompletionMs(payload.data(), length, identifier);
      complete = quiet > 0 && GetTickCount64() - lastByteAt >= quiet;
    }
    if (complete || IsStopped()) break;
    if (GetTickCount64() - start > PayloadGiveUpMs) break;
    Sleep(PayloadPollMs);
  }

  const bool overlong = length > ReplyBufferSize || (length == ReplyBufferSize && !complete);
  if (overlong) {
    // Cut: never handed on as if it were the whole reply. When its end was not found, what is
    // left of it is drained, so the next request does not read it as its reply.
    m_lastReplyCut = true;
    if (!complete) DrainInput();
    complete = false;
  }
  if (complete) {
    reply.Empty();
    reply.Append(header, HeaderSize);
    reply.Append(payload.data(), length);
  }
  if (type == GeneralResponseType && length > 0) OnGeneralResponse(payload.data(), std::min(length, ReplyBufferSize));
  if (length >= ReplyBufferSize) {
    // TRV's text, which MOB keeps as it is.
    Debug(OString::Formatted(
        "ProtocolInterface_TRV::ReadPrinterResponsePacket   Warning:  Read in a maximum allocated buffer sizes of %u\n",
        static_cast<unsigned>(ReplyBufferSize)));
  }
  return complete;
}

bool PacketProtocol::Receive(void* buffer, std::uint32_t size, std::uint32_t* read) {
  if (!buffer || size == 0 || !read) return false;
  auto* out = static_cast<BYTE*>(buffer);
  if (m_queryMode) {
    if (!m_queryReplyDue) return false;
    Reply reply;
    if (!ReadPrinterResponsePacket(reply, m_lastPacketNumber, m_lastMessageId)) return false;
    const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(size, reply.GetSize()));
    std::memcpy(out, reply.GetData(), n);
    *read = n;
    return true;
  }
  if (m_statusMode) {
    *read = 0;
    if (m_replies.empty()) return false;
    while (!m_replies.empty()) {
      const Reply& next = *m_replies.front();
      if (next.GetSize() > size - *read) return false;
      std::memcpy(out + *read, next.GetData(), next.GetSize());
      *read += static_cast<std::uint32_t>(next.GetSize());
      m_replies.erase(m_replies.begin());
    }
    return true;
  }
  return false;
}
