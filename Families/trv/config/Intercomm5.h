// Intercomm5: the TRV printers' binary packets. Every packet is: message type (1 byte), packet
// number (1 byte), command number (2 bytes, big-endian), then a payload whose end follows from the
// message. There is no length field, start mark or checksum.
#pragma once
#include <cstdint>

#include "korvane/win32.h"
#include "korvane/driver_core/OStdException.h"

// Thrown by value on a packet too short for its number or identifier. Not caught in the module.
class PrinterException : public OStdException {
public:
  explicit PrinterException(const char* message) noexcept : OStdException(message) {}
};

namespace intercomm5 {

// Message types.
constexpr BYTE kReadRequest = 4;
constexpr BYTE kWriteRequest = 6;
constexpr BYTE kFunctionRequest = 7;
constexpr BYTE kGeneralResponse = 9;

// Message identifiers: type * 65536 + command.
constexpr DWORD kLabelNames = 0x403EB;
constexpr DWORD kSelectedJob = 0x403F7;
constexpr DWORD kPrintCounters = 0x40404;
constexpr DWORD kDefaultLabelStore = 0x4041A;
constexpr DWORD kPrinterIdentity = 0x40C01;
constexpr DWORD kFaultList = 0x40FA0;
constexpr DWORD kPrinterState = 0x40FAA;
constexpr DWORD kNameList5041 = 0x413B1;
constexpr DWORD kInkLevel = 0x4275E;
constexpr DWORD kSolventLevel = 0x4275F;
constexpr DWORD kInkState = 0x42760;
constexpr DWORD kHoursRemaining = 0x42774;
constexpr DWORD kNameList11601 = 0x42D51;
constexpr DWORD kSetClock = 0x60BD1;
constexpr DWORD kSelectLabel = 0x703F1;
constexpr DWORD kFileTransfer = 0x703FF;
constexpr DWORD kPreSelect = 0x70405;

constexpr DWORD MakeId(BYTE type, WORD command) { return (static_cast<DWORD>(type) << 16) | command; }
constexpr BYTE TypeOf(DWORD id) { return static_cast<BYTE>(id >> 16); }
constexpr WORD CommandOf(DWORD id) { return static_cast<WORD>(id & 0xFFFF); }

// Big-endian fields of a packet.
inline WORD ReadBE16(const BYTE* p) { return static_cast<WORD>((p[0] << 8) | p[1]); }
inline DWORD ReadBE32(const BYTE* p) {
  return (static_cast<DWORD>(p[0]) << 24) | (static_cast<DWORD>(p[1]) << 16) | (static_cast<DWORD>(p[2]) << 8) |
         static_cast<DWORD>(p[3]);
}

// The text of a general response's reply code ("Reply Type Not Recognized" for unknown codes).
const char* GeneralResponseText(BYTE code);

}  // namespace intercomm5

// The packet object each protocol object owns: the 8-bit packet counter (starting at 0).
class Intercomm5 {
public:
  // Writes the counter into byte 1, answers the number written and advances the counter (255 is
  // followed by 0). Throws PrinterException for a packet of 2 bytes or fewer.
  BYTE FillInPacketNumber(BYTE* packet, DWORD length);
  // The message identifier (byte 0 << 16 | bytes 2-3 big-endian). Throws PrinterException for a
  // packet shorter than 4 bytes.
  DWORD GetCommandID(const BYTE* packet, DWORD length) const;
  BYTE Counter() const { return m_counter; }

private:
  BYTE m_counter = 0;
};

// Whether a reply's payload (length bytes so far, header excluded) is whole for the request with
// this identifier. Every length read from the payload is checked in 64 bits.
bool IsResponseComplete(const BYTE* payload, DWORD length, DWORD identifier);
// The default-store rule; logs the zero-length text when the store name is empty.
bool IsDefaultLabelStoreQueryComplete(const BYTE* payload, DWORD length);
// Logs a general response's reply code (needs at least one payload byte).
void HandleGeneralResponse(const BYTE* payload, DWORD length);
