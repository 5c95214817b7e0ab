/*
 * Sends print units and the "setclock" command to the printer as Intercomm5 packets. Each path
 * builds or takes over a packet, has m_intercomm write a number into it, and passes packet, number
 * and command identifier to SendAndConfirm, whose answer decides the result. Job packets and clock
 * packets draw on the same m_intercomm counter. The small overrides give the shared packet
 * machinery this protocol's numbering, identifiers and rules for a complete or confirming reply.
 */
#include "ProtocolInterface_TRV.h"

#include <cstring>
#include <string>

#include "IntercommFileHeader.h"
#include "Intercomm5Packets.h"
#include "korvane/driver_core/ByteOrder.h"

ProtocolInterface_TRV::ProtocolInterface_TRV() : PacketProtocol("TRV"), m_intercomm(std::make_unique<Intercomm5>()) {}

ProtocolInterface_TRV::~ProtocolInterface_TRV() = default;

// The cast to the interface type comes before the pointer turns into void*, because whoever
// receives it can only cast back to the exact type that went in.
void* CreateProtocolInterface_TRV() { return static_cast<CommunicationLayer::ProtocolInterface*>(new ProtocolInterface_TRV()); }

void ProtocolInterface_TRV::OnStartJob() {}
void ProtocolInterface_TRV::OnEndJob() {}

// ---- the family's part of the packet machinery ----

BYTE ProtocolInterface_TRV::FillInPacketNumber(BYTE* packet, DWORD length) {
  return m_intercomm->FillInPacketNumber(packet, length);
}

DWORD ProtocolInterface_TRV::GetCommandID(const BYTE* packet, DWORD length) {
  return m_intercomm->GetCommandID(packet, length);
}

bool ProtocolInterface_TRV::IsResponseComplete(const BYTE* payload, DWORD length, DWORD identifier) {
  // The leading :: selects the free function; without it the name would find this member and call
  // itself.
  return ::IsResponseComplete(payload, length, identifier);
}

DWORD ProtocolInterface_TRV::QuietCompletionMs(const BYTE* payload, DWORD length, DWORD identifier) {
  // A lone byte 0 may be model code 0 or the first byte of a big-endian string length, so only
  // silence can tell that the reply has ended.
  return ::IdentityWholeWhenQuiet(payload, length, identifier) ? IdentityQuietMs : 0;
}

void ProtocolInterface_TRV::OnGeneralResponse(const BYTE* payload, DWORD length) {
  ::HandleGeneralResponse(payload, length);
}

bool ProtocolInterface_TRV::IsConfirmed(const Reply& reply) {
  return intercomm5::IsConfirmation(reply.GetData(), reply.GetSize());
}

// ---- job units ----

bool ProtocolInterface_TRV::SendJobUnit(const void* unit, std::uint32_t size, std::uint32_t* written) {
  // Tested before the null check, so a size below 4 throws even for a null unit. The identifier is
  // read from these first four bytes.
  if (size < 4) throw PrinterException("Intercomm5::GetCommandID  Invalid packet size");
  if (!unit) return false;
  const auto* data = static_cast<const BYTE*>(unit);
  const DWORD identifier = m_intercomm->GetCommandID(data, size);
  if (identifier == intercomm5::kSelectLabel || identifier == intercomm5::kPreSelect) {
    // The unit is const, so the packet number is written through the Reply's data.
    Reply packet(data, size);
    const BYTE number = m_intercomm->FillInPacketNumber(packet.GetData(), size);
    const bool confirmed = SendAndConfirm(number, packet, identifier);
    if (confirmed && written) *written = size;
    return confirmed;
  }

  // A file unit: 32-bit little-endian header length n, n bytes of header XML, the content.
  if (written) *written = 0;
  DrainInput();
  if (size < MinimumJobUnit) return false;
  const std::uint64_t n = korvane::ReadLE32(data);
  // The sum is 64-bit, so a huge n cannot wrap. At least one content byte must remain: with size
  // 175, n = 170 passes and leaves 1 byte, n = 171 is refused.
  if (!(n + 4 < size)) return false;
  IntercommFileHeader header;
  header.ReadFromXml(reinterpret_cast<const char*>(data + 4), static_cast<DWORD>(n));
  Reply packet;
  const BYTE number =
      BuildFileTransferPacket(packet, header, data + 4 + n, static_cast<DWORD>(size - n - 4));
  // An empty packet is how BuildFileTransferPacket reports a total too large for 32 bits; the
  // number it returned is then not used.
  if (packet.IsEmpty()) return false;
  const bool confirmed = SendAndConfirm(number, packet, intercomm5::kFileTransfer);
  if (confirmed && written) *written = size;
  return confirmed;
}

// Names go out as UTF-8, as in the file header and the select command.
BYTE ProtocolInterface_TRV::BuildFileTransferPacket(Reply& out, const IntercommFileHeader& header,
                                                    const BYTE* content, DWORD contentLength) {
  const std::string store = header.StorageLocation.ToUtf8();
  const std::string name = header.FileName.ToUtf8();
  out.Empty();
  // Summed in 64 bits before anything is built, so an oversized transfer leaves out empty and
  // takes no new packet number.
  const std::uint64_t total =
      intercomm5::kFileTransferOverhead + std::uint64_t{store.size()} + name.size() + contentLength;
  if (total > 0xFFFFFFFFu) return m_intercomm->Counter();
  const intercomm5::Packet packet =
      intercomm5::FileTransferPacket(store, name, content, contentLength, static_cast<std::uint32_t>(header.ContentType));
  out.Append(packet.data(), packet.size());
  return m_intercomm->FillInPacketNumber(out.GetData(), static_cast<DWORD>(out.GetSize()));
}

// ---- driver commands ----

std::uint32_t ProtocolInterface_TRV::SendDriverCommand(const char* command, const void* data, std::uint32_t size,
                                                        void*) {
  if (!command || std::strcmp(command, "setclock") != 0) return 0;
  // A larger buffer is accepted; only the leading SYSTEMTIME is used.
  if (!data || size < sizeof(SYSTEMTIME)) return 0;
  SYSTEMTIME time;
  // Copied bytewise because data need not be aligned for a SYSTEMTIME.
  std::memcpy(&time, data, sizeof time);
  DrainInput();
  // The year keeps its 16 bits; the other fields fit a byte. Weekday and milliseconds are not
  // sent.
  const intercomm5::Packet bytes = intercomm5::SetClockPacket(
      time.wYear, static_cast<BYTE>(time.wMonth), static_cast<BYTE>(time.wDay), static_cast<BYTE>(time.wHour),
      static_cast<BYTE>(time.wMinute), static_cast<BYTE>(time.wSecond));
  Reply packet(bytes.data(), bytes.size());
  const BYTE number = m_intercomm->FillInPacketNumber(packet.GetData(), static_cast<DWORD>(packet.GetSize()));
  return SendAndConfirm(number, packet, intercomm5::kSetClock) ? 1 : 0;
}
