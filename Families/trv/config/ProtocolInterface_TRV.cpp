#include "ProtocolInterface_TRV.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "IntercommFileHeader.h"
#include "korvane/driver_core/OString.h"

namespace {

void Debug(const OString& text) { OutputDebugStringW(text.Wide()); }

void PutBE32(OBuffer<BYTE>& out, std::uint64_t value) {
  const BYTE bytes[4] = {static_cast<BYTE>(value >> 24), static_cast<BYTE>(value >> 16),
                         static_cast<BYTE>(value >> 8), static_cast<BYTE>(value)};
  out.Append(bytes, 4);
}

}  // namespace

ProtocolInterface_TRV::ProtocolInterface_TRV()
    : CommunicationLayer::ProtocolInterface("TRV"), m_intercomm(std::make_unique<Intercomm5>()) {}

ProtocolInterface_TRV::~ProtocolInterface_TRV() { ClearStatusReplies(); }

void* CreateProtocolInterface_TRV() { return static_cast<CommunicationLayer::ProtocolInterface*>(new ProtocolInterface_TRV()); }

// ---- modes ----

void ProtocolInterface_TRV::OnStartJob() {}
void ProtocolInterface_TRV::OnEndJob() {}
void ProtocolInterface_TRV::OnPreQuery() { m_queryMode = true; }
void ProtocolInterface_TRV::OnPostQuery() { m_queryMode = false; }
void ProtocolInterface_TRV::OnPreStatus() {
  m_statusMode = true;
  ClearStatusReplies();
}
void ProtocolInterface_TRV::OnPostStatus() { m_statusMode = false; }
bool ProtocolInterface_TRV::SupportsQueries() { return true; }

void ProtocolInterface_TRV::ClearStatusReplies() { m_replies.clear(); }

// ---- sending ----

bool ProtocolInterface_TRV::Send(const void* data, std::uint32_t size, std::uint32_t* written) {
  if (m_queryMode) {
    // Only a request that went out has a reply to wait for: after a failed write the last number
    // and identifier still belong to the request before, whose late reply must not be taken for
    // this one's. A packet refused with an exception changes nothing.
    m_queryReplyDue = SendPacket(data, size, written);
    return m_queryReplyDue;
  }
  if (m_statusMode) return ExchangeStatusPackets(data, size, written);
  if (size < 4) throw PrinterException("Intercomm5::GetCommandID  Invalid packet size");
  if (!data) return false;
  return SendJobUnit(static_cast<const BYTE*>(data), size, written);
}

bool ProtocolInterface_TRV::SendPacket(const void* data, std::uint32_t size, std::uint32_t* written) {
  if (!data && size > 0) return false;
  OBuffer<BYTE> packet(static_cast<const BYTE*>(data), data ? size : 0);
  // A packet too short for its identifier is refused before anything is written or numbered, so
  // the last number and identifier always belong to the same packet.
  DWORD identifier = 0;
  if (size > 2) identifier = m_intercomm->GetCommandID(packet.GetData(), size);
  const BYTE number = m_intercomm->FillInPacketNumber(packet.GetData(), size);
  bool abort = false;
  if (!WriteAll(packet.GetData(), size, &abort)) return false;
  if (written) *written = size;
  m_lastPacketNumber = number;
  m_lastMessageId = identifier;
  return true;
}

bool ProtocolInterface_TRV::WriteAll(const BYTE* data, DWORD size, bool* abort) {
  *abort = false;
  if (!data || size == 0) return false;
  DWORD done = 0;
  ULONGLONG start = GetTickCount64();
  while (done < size) {
    std::uint32_t n = 0;
    if (Write(data + done, size - done, &n) && n > 0) {
      done += n;
      start = GetTickCount64();
      continue;
    }
    *abort = CheckState(1) != 0;
    const bool timedOut = GetTickCount64() - start >= WriteGiveUpMs;
    if (*abort || timedOut) return false;
    Sleep(WriteRetryMs);
  }
  return true;
}

bool ProtocolInterface_TRV::SendAndConfirm(BYTE packetNumber, const OBuffer<BYTE>& packet, DWORD identifier) {
  bool abort = false;
  if (!WriteAll(packet.GetData(), static_cast<DWORD>(packet.GetSize()), &abort)) return false;
  OBuffer<BYTE> reply;
  if (!ReadPrinterResponsePacket(reply, packetNumber, identifier)) return false;
  return reply.GetSize() > 4 && reply[4] == 0;
}

// The four packets of the status query, each answered before the next goes out. The replies that
// came are queued for Receive.
bool ProtocolInterface_TRV::ExchangeStatusPackets(const void* data, std::uint32_t size, std::uint32_t* written) {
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
    auto reply = std::make_unique<OBuffer<BYTE>>();
    if (ReadPrinterResponsePacket(*reply, m_lastPacketNumber, m_lastMessageId)) m_replies.push_back(std::move(reply));
  }
  return true;
}

bool ProtocolInterface_TRV::SendJobUnit(const BYTE* data, std::uint32_t size, std::uint32_t* written) {
  const DWORD identifier = m_intercomm->GetCommandID(data, size);
  if (identifier == intercomm5::kSelectLabel || identifier == intercomm5::kPreSelect) {
    OBuffer<BYTE> packet(data, size);
    const BYTE number = m_intercomm->FillInPacketNumber(packet.GetData(), size);
    const bool confirmed = SendAndConfirm(number, packet, identifier);
    if (confirmed && written) *written = size;
    return confirmed;
  }

  // A file unit: 32-bit little-endian header length n, n bytes of header XML, the content.
  if (written) *written = 0;
  DrainInput();
  if (size < MinimumJobUnit) return false;
  const std::uint64_t n = std::uint64_t{data[0]} | (std::uint64_t{data[1]} << 8) | (std::uint64_t{data[2]} << 16) |
                          (std::uint64_t{data[3]} << 24);
  if (!(n + 4 < size)) return false;
  IntercommFileHeader header;
  header.ReadFromXml(reinterpret_cast<const char*>(data + 4), static_cast<DWORD>(n));
  OBuffer<BYTE> packet;
  const BYTE number =
      BuildFileTransferPacket(packet, header, data + 4 + n, static_cast<DWORD>(size - n - 4));
  if (packet.IsEmpty()) return false;
  const bool confirmed = SendAndConfirm(number, packet, intercomm5::kFileTransfer);
  if (confirmed && written) *written = size;
  return confirmed;
}

// Names go out as UTF-8, as in the file header and the select command.
BYTE ProtocolInterface_TRV::BuildFileTransferPacket(OBuffer<BYTE>& out, const IntercommFileHeader& header,
                                                    const BYTE* content, DWORD contentLength) {
  const std::string store = header.StorageLocation.ToUtf8();
  const std::string name = header.FileName.ToUtf8();
  out.Empty();
  const std::uint64_t total = 17 + std::uint64_t{store.size()} + name.size() + contentLength;
  if (total > 0xFFFFFFFFu) return m_intercomm->Counter();
  const BYTE head[4] = {intercomm5::kFunctionRequest, 0, 0x03, 0xFF};
  out.Append(head, 4);
  PutBE32(out, store.size());
  out.Append(reinterpret_cast<const BYTE*>(store.data()), store.size());
  PutBE32(out, name.size());
  out.Append(reinterpret_cast<const BYTE*>(name.data()), name.size());
  PutBE32(out, contentLength);
  if (contentLength) out.Append(content, contentLength);
  out.Add(static_cast<BYTE>(header.ContentType & 0xFF));
  return m_intercomm->FillInPacketNumber(out.GetData(), static_cast<DWORD>(out.GetSize()));
}

void ProtocolInterface_TRV::DrainInput() {
  BYTE buffer[DrainBufferSize];
  std::uint64_t total = 0;
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    std::uint32_t n = 0;
    ReadBytes(buffer, DrainBufferSize, &n, 0);
    total += n;
    if (n == 0 || IsStopped()) return;
    if (total >= DrainLimitBytes || GetTickCount64() - start >= DrainLimitMs) return;
  }
}

// ---- receiving ----

bool ProtocolInterface_TRV::ReadPrinterResponsePacket(OBuffer<BYTE>& reply, BYTE packetNumber, DWORD identifier) {
  BYTE header[4];
  std::uint32_t got = 0;
  if (!ReadBytes(header, 4, &got, HeaderTimeoutMs) || got != 4) return false;
  const BYTE type = header[0];
  const BYTE requestType = intercomm5::TypeOf(identifier);
  const WORD command = intercomm5::ReadBE16(header + 2);
  const bool typeMatches = type == intercomm5::kGeneralResponse || type == static_cast<BYTE>(requestType + 1);
  if (!typeMatches || header[1] != packetNumber || command != intercomm5::CommandOf(identifier)) return false;

  std::vector<BYTE> payload(ReplyBufferSize);
  DWORD length = 0;
  bool complete = false;
  const ULONGLONG start = GetTickCount64();
  while (length < ReplyBufferSize) {
    std::uint32_t n = 0;
    ReadBytes(payload.data() + length, ReplyBufferSize - length, &n, 0);
    if (n > 0) {
      length += n;
      complete = IsResponseComplete(payload.data(), length, identifier);
      if (complete) break;
      if (GetTickCount64() - start > PayloadGiveUpMs) break;
      continue;
    }
    if (type == intercomm5::kGeneralResponse) {
      complete = true;
      break;
    }
    complete = IsResponseComplete(payload.data(), length, identifier);
    if (complete || IsStopped()) break;
    if (GetTickCount64() - start > PayloadGiveUpMs) break;
    Sleep(PayloadPollMs);
  }

  if (complete) {
    reply.Empty();
    reply.Append(header, 4);
    reply.Append(payload.data(), length);
  }
  if (type == intercomm5::kGeneralResponse && length > 0) HandleGeneralResponse(payload.data(), length);
  if (length == ReplyBufferSize) {
    Debug(OString::Formatted(
        "ProtocolInterface_TRV::ReadPrinterResponsePacket   Warning:  Read in a maximum allocated buffer sizes of %u\n",
        static_cast<unsigned>(length)));
  }
  return complete;
}

bool ProtocolInterface_TRV::Receive(void* buffer, std::uint32_t size, std::uint32_t* read) {
  if (!buffer || size == 0 || !read) return false;
  auto* out = static_cast<BYTE*>(buffer);
  if (m_queryMode) {
    if (!m_queryReplyDue) return false;
    OBuffer<BYTE> reply;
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
      const OBuffer<BYTE>& next = *m_replies.front();
      if (next.GetSize() > size - *read) return false;
      std::memcpy(out + *read, next.GetData(), next.GetSize());
      *read += static_cast<std::uint32_t>(next.GetSize());
      m_replies.erase(m_replies.begin());
    }
    return true;
  }
  return false;
}

// ---- driver commands ----

std::uint32_t ProtocolInterface_TRV::SendDriverCommand(const char* command, const void* data, std::uint32_t size,
                                                        void*) {
  if (!command || std::strcmp(command, "setclock") != 0) return 0;
  if (!data || size < sizeof(SYSTEMTIME)) return 0;
  SYSTEMTIME time;
  std::memcpy(&time, data, sizeof time);
  DrainInput();
  const BYTE bytes[11] = {intercomm5::kWriteRequest,
                          0,
                          0x0B,
                          0xD1,
                          static_cast<BYTE>(time.wYear >> 8),
                          static_cast<BYTE>(time.wYear),
                          static_cast<BYTE>(time.wMonth),
                          static_cast<BYTE>(time.wDay),
                          static_cast<BYTE>(time.wHour),
                          static_cast<BYTE>(time.wMinute),
                          static_cast<BYTE>(time.wSecond)};
  OBuffer<BYTE> packet(bytes, sizeof bytes);
  const BYTE number = m_intercomm->FillInPacketNumber(packet.GetData(), sizeof bytes);
  return SendAndConfirm(number, packet, intercomm5::kSetClock) ? 1 : 0;
}
