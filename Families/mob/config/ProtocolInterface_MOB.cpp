/*
 * Downloads message documents to the printer and completes its status replies, one request and one
 * reply at a time. SendJobUnit leads to DownloadMessage, which checks the document, lets
 * PrepareMessageDownload free and find a message number, sends the packet and may then select the
 * message. These steps pass values through m_results: SendPacketAndReadReply stores what a reply
 * says, and the next step reads it by key. OnStatusReply works apart from this, keeping learnt
 * fault levels in m_faultLevels.
 */
#include "ProtocolInterface_MOB.h"

#include "MobQuery.h"
#include "korvane/driver_core/ByteOrder.h"

namespace {

constexpr DWORD kHeader = 4;
constexpr DWORD kFaultRecord = 16;
constexpr WORD kNotFound = 0xFFFF;

// Document header bytes.
constexpr BYTE kKindMask = 0x7F;        // byte 0 bits 0-6: the kind; byte 2 bits 0-6: the store mode
constexpr BYTE kPreSelectFlag = 0x80;   // byte 0 bit 7
constexpr BYTE kBigEndianFlag = 0x80;   // byte 2 bit 7
constexpr BYTE kSelectAfterDownload = 2;
constexpr BYTE kReplaceByName = 8;

using Reply = PacketProtocol::Reply;

Reply Packet(std::initializer_list<BYTE> bytes) {
  Reply packet;
  for (BYTE b : bytes) packet.Append(&b, 1);
  return packet;
}

void AppendWord(Reply& packet, WORD value) {
  const BYTE bytes[2] = {static_cast<BYTE>(value >> 8), static_cast<BYTE>(value & 0xFF)};
  packet.Append(bytes, 2);
}

}  // namespace

ProtocolInterface_MOB::ProtocolInterface_MOB() : PacketProtocol("MOB"), m_intercomm(std::make_unique<Intercomm0>()) {}

ProtocolInterface_MOB::~ProtocolInterface_MOB() = default;

// The cast to the interface comes before the conversion to void*, because a void* no longer
// carries the type needed to adjust the pointer. Whoever receives it must cast back to that same
// interface.
void* CreateProtocolInterface_MOB() { return static_cast<CommunicationLayer::ProtocolInterface*>(new ProtocolInterface_MOB()); }

// ---- the family's part of the packet machinery ----

BYTE ProtocolInterface_MOB::FillInPacketNumber(BYTE* packet, DWORD length) {
  return m_intercomm->FillInPacketNumber(packet, length);
}

DWORD ProtocolInterface_MOB::GetCommandID(const BYTE* packet, DWORD length) {
  return m_intercomm->GetCommandID(packet, length);
}

bool ProtocolInterface_MOB::IsResponseComplete(const BYTE* payload, DWORD length, DWORD identifier) {
  // The leading :: picks the free function; without it the method would call itself.
  return ::IsResponseComplete(payload, length, identifier);
}

void ProtocolInterface_MOB::OnGeneralResponse(const BYTE*, DWORD) {}

// Looks at the size alone, so a general response with a full header also confirms.
bool ProtocolInterface_MOB::IsConfirmed(const Reply& reply) { return reply.GetSize() >= kHeader; }

void ProtocolInterface_MOB::BeforeRequest() { DrainInput(); }

bool ProtocolInterface_MOB::SendPacketAndReadReply(BYTE packetNumber, const Reply& packet, DWORD identifier,
                                                   Reply* replyOut) {
  // Old input is dropped before the write, since a late reply carries the same packet number as
  // the one awaited.
  DrainInput();
  Reply reply;
  // A general response counts as a reply here, so a caller that needs acceptance must look at byte
  // 0 itself. The size test lets it do so after a true result.
  if (!SendAndReadReply(packetNumber, packet, identifier, reply) || reply.GetSize() < kHeader) return false;
  MobQuery::InterpretResponse(m_results, identifier, reply.GetData(), reply.GetSize());
  if (replyOut) *replyOut = reply;
  return true;
}

// ---- the status exchange ----

void ProtocolInterface_MOB::OnStatusReply(std::unique_ptr<Reply> reply) {
  if (!reply) return;
  if (reply->GetSize() < kHeader) throw PrinterException("Intercomm0::GetMessgeID  Invalid packet size");
  // Only the command is compared; the type byte plays no part in the choice below.
  const WORD command = korvane::ReadBE16(reply->GetData() + 2);
  if (command == intercomm0::CommandOf(intercomm0::kFaultList)) {
    FillFaultLevels(reply->GetData(), static_cast<DWORD>(reply->GetSize()));
  } else if (command == intercomm0::CommandOf(intercomm0::kSelectedMessage)) {
    // The name of the selected message goes before the reply that names its number.
    const BYTE number = reply->GetSize() > kHeader ? reply->GetData()[kHeader] : 0;
    // Asks for kMessageName, 0x0096, with the number as a word whose high byte is 0.
    const Reply request = Packet({0x04, intercomm0::kPacketNumber, 0x00, 0x96, 0x01, 0x00, number});
    std::uint32_t sent = 0;
    // If the request or its reply fails, only the name is lost; the original reply is still queued
    // below.
    if (SendPacket(request.GetData(), static_cast<std::uint32_t>(request.GetSize()), &sent)) {
      auto name = std::make_unique<Reply>();
      if (ReadPrinterResponsePacket(*name, LastPacketNumber(), LastMessageId())) QueueReply(std::move(name));
    }
  }
  QueueReply(std::move(reply));
}

void ProtocolInterface_MOB::FillFaultLevels(BYTE* reply, DWORD length) {
  if (length < kHeader + 2) return;
  const BYTE* payload = reply + kHeader;
  const std::uint64_t count = payload[1];
  // All records must be present before any is touched: 2 records need 2 * 16 + 6 = 38 bytes.
  if (payload[0] == 0 || count == 0 || length < kFaultRecord * count + kHeader + 2) return;
  for (std::uint64_t i = 0; i < count; ++i) {
    // Record 0 starts at byte 6 and record 1 at byte 22. Bytes 0-1 hold the fault number, and the
    // level is written into byte 3 of the caller's buffer.
    BYTE* record = reply + kHeader + 2 + kFaultRecord * i;
    const WORD fault = korvane::ReadBE16(record);
    const auto known = m_faultLevels.find(fault);
    if (known != m_faultLevels.end()) {
      record[3] = known->second;
      continue;
    }
    // Set before asking, so each continue below leaves level 0 instead of whatever byte the
    // printer sent.
    record[3] = 0;
    Reply request = Packet({0x04, intercomm0::kPacketNumber, 0x00, 0x62});
    AppendWord(request, fault);
    std::uint32_t sent = 0;
    if (!SendPacket(request.GetData(), static_cast<std::uint32_t>(request.GetSize()), &sent)) continue;
    Reply answer;
    if (!ReadPrinterResponsePacket(answer, LastPacketNumber(), LastMessageId())) continue;
    // A general response carries a reply code, not a level: the fault keeps level 0 and is
    // asked about again next time.
    if (answer.GetSize() <= kHeader || answer.GetData()[0] == intercomm0::kGeneralResponse) continue;
    const BYTE level = answer.GetData()[kHeader];
    // Only a level the printer really gave is remembered; it then serves later lists for as long
    // as this object lives.
    m_faultLevels[fault] = level;
    record[3] = level;
  }
}

// ---- the message download ----

bool ProtocolInterface_MOB::ReadMessageName(const BYTE* document, DWORD length, std::u16string& name) {
  name.clear();
  if (!document || length < 3) return false;
  const bool bigEndian = (document[2] & kBigEndianFlag) != 0;
  // The position is 64 bits wide so that at + 2 cannot wrap for a length near the DWORD limit. A
  // lone last byte is not read as a unit.
  for (std::uint64_t at = 3; at + 2 <= length; at += 2) {
    const char16_t unit =
        static_cast<char16_t>(bigEndian ? korvane::ReadBE16(document + at) : korvane::ReadLE16(document + at));
    if (unit == 0) return name.size() <= MaximumNameUnits;
    // After 65534 units only the zero unit may follow. On failure the name may hold the units read
    // so far.
    if (name.size() == MaximumNameUnits) return false;
    name.push_back(unit);
  }
  return false;
}

bool ProtocolInterface_MOB::SendJobUnit(const void* data, std::uint32_t size, std::uint32_t* written) {
  return DownloadMessage(static_cast<const BYTE*>(data), size, written);
}

WORD ProtocolInterface_MOB::FindMessageIdByName(const std::u16string& name) {
  // Without this, a reply that gives no number would leave the previous lookup's answer to be read
  // below.
  m_results.Remove("Message_ID");
  Reply packet = Packet({0x07, intercomm0::kPacketNumber, 0x01, 0x47});
  // The count includes the zero unit: the name AB goes out as 00 03, 00 41, 00 42, 00 00, then the
  // tail byte 01.
  AppendWord(packet, static_cast<WORD>(name.size() + 1));
  // Units go out big-endian, whatever the document's byte order.
  for (char16_t unit : name) AppendWord(packet, static_cast<WORD>(unit));
  AppendWord(packet, 0);
  const BYTE tail = 0x01;
  packet.Append(&tail, 1);
  if (!SendPacketAndReadReply(intercomm0::kPacketNumber, packet, intercomm0::kMessageNumberOfName)) return kNotFound;
  // A general response stores no Message_ID, so it reads as 0, the same as a name the printer does
  // not have.
  return static_cast<WORD>(m_results.GetInt("Message_ID", 0));
}

// The document must have at least 3 bytes, which DownloadMessage ensures. The outputs are cleared
// first and set only at the end, so an early 0 leaves number 0 and preSelect false.
BYTE ProtocolInterface_MOB::PrepareMessageDownload(Reply& packet, WORD& number, bool& preSelect,
                                                   const BYTE* document, DWORD length) {
  packet.Empty();
  number = 0;
  preSelect = false;
  // The mask removes the byte-order flag, so 0x08 and 0x88 both mean replace by name. The old
  // message is deleted before a free number is requested.
  if ((document[2] & kKindMask) == kReplaceByName) {
    std::u16string name;
    if (!ReadMessageName(document, length, name)) return 0;
    const WORD old = FindMessageIdByName(name);
    if (old == kNotFound) return 0;
    if (old != 0) {
      Reply erase = Packet({0x07, intercomm0::kPacketNumber, 0x00, 0x3F, 0x01});
      AppendWord(erase, old);
      if (!SendPacketAndReadReply(intercomm0::kPacketNumber, erase, intercomm0::kDeleteMessage)) return 0;
    }
  }
  // No earlier job's answer may stand for this one's.
  m_results.Remove("Next_Free_Message");
  const Reply nextFree = Packet({0x07, intercomm0::kPacketNumber, 0x00, 0x3C, 0x01});
  // The result is not tested: with no reply or a general response the key stays absent, and the
  // default 0 ends the download below.
  SendPacketAndReadReply(intercomm0::kPacketNumber, nextFree, intercomm0::kNextFreeMessageReadBack);
  const WORD free = static_cast<WORD>(m_results.GetInt("Next_Free_Message", 0));
  if (free == 0) return 0;

  packet = Packet({0x07, intercomm0::kPacketNumber, 0x00, 0x3B, 0x01, document[2]});
  BYTE size[4];
  korvane::StoreBE32(size, length);
  packet.Append(size, 4);
  // The document starts at offset 10, after 6 fixed bytes and the 4-byte length. Its first two
  // bytes are changed in the packet's copy, leaving the caller's document alone: byte 0 loses the
  // pre-select flag, so 0x82 becomes 0x02, and byte 1 takes the low byte of the free number.
  const std::size_t at = packet.GetSize();
  packet.Append(document, length);
  packet.GetData()[at] = static_cast<BYTE>(document[0] & kKindMask);
  packet.GetData()[at + 1] = static_cast<BYTE>(free & 0xFF);

  preSelect = (document[0] & kPreSelectFlag) != 0;
  // A number of 0 tells DownloadMessage not to select. Byte 0 of 0x82 asks for pre-select and
  // select; 0x81 sets the flag but sends neither.
  number = (document[0] & kKindMask) == kSelectAfterDownload ? free : 0;
  return intercomm0::kPacketNumber;
}

bool ProtocolInterface_MOB::DownloadMessage(const BYTE* document, DWORD length, std::uint32_t* written) {
  // Cleared first so that every early return reports nothing written; a stored document is later
  // reported with its full length.
  if (written) *written = 0;
  if (!document || length < MinimumDocument) return false;
  // A document whose name does not end within it is not a message: nothing is sent.
  std::u16string name;
  if (!ReadMessageName(document, length, name)) return false;
  // The download packet is the document and 10 bytes.
  if (std::uint64_t{length} + 10 > 0xFFFFFFFFu) return false;

  Reply packet;
  WORD number = 0;
  bool preSelect = false;
  const BYTE packetNumber = PrepareMessageDownload(packet, number, preSelect, document, length);
  if (packetNumber == 0) return false;

  Reply reply;
  // A general response, whatever its code, is a refusal.
  const bool stored = SendPacketAndReadReply(packetNumber, packet, intercomm0::kDownloadMessage, &reply) &&
                      reply.GetData()[0] != intercomm0::kGeneralResponse;
  if (stored && written) *written = length;

  if (number != 0) {
    if (preSelect) {
      // Pre-select goes before the select and carries the number in one byte, where the select
      // packet uses a word.
      const Reply pre = Packet({0x07, intercomm0::kPacketNumber, 0x01, 0x52, static_cast<BYTE>(number & 0xFF)});
      SendPacketAndReadReply(intercomm0::kPacketNumber, pre, intercomm0::kPreSelectReadBack);
    }
    Reply select = Packet({0x07, intercomm0::kPacketNumber, 0x00, 0x14, 0x01, 0x01});
    AppendWord(select, number);
    SendPacketAndReadReply(intercomm0::kPacketNumber, select, intercomm0::kSelectMessage);
  }
  // Tells only whether the message was stored; the replies to pre-select and select do not change
  // it.
  return stored;
}
