// Intercomm0: the MOB printers' binary packets. A packet is a 4-byte header (message type, packet
// number, 16-bit big-endian command) and a payload whose end follows from the message; the packet
// number is always 1. This is the packet object, the message identifiers and the completeness rule.
#pragma once
#include <cstdint>

#include "korvane/driver_core/OStdException.h"
#include "korvane/win32.h"

// Thrown by value on a packet too short for its number or identifier. Not caught in the module.
class PrinterException : public OStdException {
public:
  explicit PrinterException(const char* message) noexcept : OStdException(message) {}
};

namespace intercomm0 {

// Message identifiers: type << 16 | command.
constexpr DWORD kPrinterState = 0x4009A;         // 4/154
constexpr DWORD kFaultList = 0x7014F;            // 7/335
constexpr DWORD kSelectedMessage = 0x40102;      // 4/258
constexpr DWORD kMessageName = 0x40096;          // 4/150
constexpr DWORD kPrintCounters = 0x4016D;        // 4/365
constexpr DWORD kFaultLevel = 0x40062;           // 4/98
constexpr DWORD kSerialNumber = 0x4007C;         // 4/124
constexpr DWORD kNozzleSize = 0x400E8;           // 4/232
constexpr DWORD kHoursRemaining = 0x4016E;       // 4/366
constexpr DWORD kInkLevel = 0x400C7;             // 4/199
constexpr DWORD kMakeupLevel = 0x400C8;          // 4/200
constexpr DWORD kActiveMessageStore = 0x40068;   // 4/104
constexpr DWORD kNextFreeMessage = 0x7003C;      // 7/60
constexpr DWORD kMessageNumberOfName = 0x70147;  // 7/327
constexpr DWORD kDeleteMessage = 0x7003F;        // 7/63
constexpr DWORD kDownloadMessage = 0x7003B;      // 7/59
constexpr DWORD kPreSelect = 0x70152;            // 7/338
constexpr DWORD kSelectMessage = 0x70014;        // 7/20
// Requests of the download sequence and the information query are read back by identifiers with
// bit 24 set; the reply is matched on bits 0-23 as for any other.
constexpr DWORD kNextFreeMessageReadBack = 0x107003C;
constexpr DWORD kPreSelectReadBack = 0x1070152;

constexpr BYTE kPacketNumber = 1;
constexpr BYTE kGeneralResponse = 9;

constexpr WORD CommandOf(DWORD id) { return static_cast<WORD>(id & 0xFFFF); }
constexpr BYTE TypeOf(DWORD id) { return static_cast<BYTE>(id >> 16); }

}  // namespace intercomm0

// The packet object each MOB protocol object owns. Its packet number is 1 and never changes.
class Intercomm0 {
public:
  // Writes 1 into byte 1 and answers it. Throws PrinterException for a packet of 2 bytes or fewer.
  BYTE FillInPacketNumber(BYTE* packet, DWORD length) const;
  // The message identifier (byte 0 << 16 | bytes 2-3 big-endian). Throws PrinterException for a
  // packet shorter than 4 bytes.
  DWORD GetCommandID(const BYTE* packet, DWORD length) const;
  BYTE PacketNumber() const { return intercomm0::kPacketNumber; }
};

// Whether a reply's payload (length bytes so far, header excluded) is whole for the request read
// back with this identifier. Every count read from the payload is checked in 64 bits.
bool IsResponseComplete(const BYTE* payload, DWORD length, DWORD identifier);
