// Intercomm5: the TRV printers' binary packets. The message identifiers and packet layouts are in
// Intercomm5Packets.h; this is the packet object, the completeness rule and the general response.
#pragma once
#include <cstdint>

#include "korvane/win32.h"
#include "korvane/driver_core/OStdException.h"
#include "korvane/driver_core/OString.h"

#include <string_view>

#include "Intercomm5Packets.h"

// Thrown by value on a packet too short for its number or identifier. Not caught in the module.
class PrinterException : public OStdException {
public:
  explicit PrinterException(const char* message) noexcept : OStdException(message) {}
};

namespace intercomm5 {

// A text the printer sent back (label, job and store names, identity): the modules send names as
// UTF-8, so bytes that are valid UTF-8 are read as UTF-8; any others as Windows-1252.
OString PrinterText(std::string_view bytes);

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
// The identity reply (4/3073) is a string or one model-code byte. A first byte other than 0 is a
// model code (no string of that length fits a reply); a first byte 0 starts a string, whole with
// its bytes, or is model code 0 when nothing follows it: IdentityWholeWhenQuiet then answers true,
// and the protocol object takes the byte once the printer has been quiet for IdentityQuietMs.
bool IdentityWholeWhenQuiet(const BYTE* payload, DWORD length, DWORD identifier);
// The default-store rule; logs the zero-length text when the store name is empty.
bool IsDefaultLabelStoreQueryComplete(const BYTE* payload, DWORD length);
// Logs a general response's reply code (needs at least one payload byte).
void HandleGeneralResponse(const BYTE* payload, DWORD length);
