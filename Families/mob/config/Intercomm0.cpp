#include "Intercomm0.h"

#include "korvane/driver_core/ByteOrder.h"

BYTE Intercomm0::FillInPacketNumber(BYTE* packet, DWORD length) const {
  if (!packet || length <= 2) throw PrinterException("Intercomm0::FillInPacketNumber  Invalid packet size");
  packet[1] = intercomm0::kPacketNumber;
  return intercomm0::kPacketNumber;
}

DWORD Intercomm0::GetCommandID(const BYTE* packet, DWORD length) const {
  if (!packet || length < 4) throw PrinterException("Intercomm0::GetCommandID  Invalid packet size");
  return (DWORD{packet[0]} << 16) | korvane::ReadBE16(packet + 2);
}

bool IsResponseComplete(const BYTE* payload, DWORD length, DWORD identifier) {
  const std::uint64_t L = length;
  switch (identifier) {
    // Delete, select and pre-select: whole with the header, whatever follows.
    case 0x7003F:
    case 0x70014:
    case 0x1070152:
      return true;
    case 0x400E8:
    case 0x400C7:
    case 0x400C8:
    case 0x4016E:
    case 0x7003B:
    case 0x107003C:
    case 0x70147:
    // The next free number read by its plain identifier: a 16-bit number.
    case 0x7003C:
      return L >= 2;
    case 0x40068:
    case 0x40102:
    case 0x1040062:
    case 0x10700B9:
      return L >= 1;
    // Serial number: a count byte, then that many 16-bit units.
    case 0x4007C:
      return payload && L >= 1 && L >= 2 * std::uint64_t{payload[0]} + 1;
    case 0x1040096:
      return payload && L >= 4 && L >= 2 * std::uint64_t{korvane::ReadBE32(payload)} + 2;
    case 0x104016D:
      return L >= 2069;
    case 0x107014F:
      return payload && L >= 2 && L >= 16 * std::uint64_t{payload[0]} + 18;
    // The replies the MOB modules read by these identifiers, judged by their layouts.
    case 0x4009A:  // 32-bit state
      return L >= 4;
    case 0x7014F:  // flag, count n, n 16-byte records
      return payload && L >= 2 && L >= 2 + 16 * std::uint64_t{payload[1]};
    case 0x40096:  // 16-bit count c, c 16-bit units
      return payload && L >= 2 && L >= 2 + 2 * std::uint64_t{korvane::ReadBE16(payload)};
    case 0x4016D:  // the counters of every message and the overall count
      return L >= 2063;
    default:
      return L >= 1;
  }
}
