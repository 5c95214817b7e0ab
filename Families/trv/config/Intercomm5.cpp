/*
 * Judges whether a reply has arrived whole, numbers outgoing packets and turns printer bytes into
 * text. IsResponseComplete picks a rule by message identifier: some replies need a fixed minimum
 * of bytes, others are measured by the lengths they carry. The checks keep no state, so a caller
 * can repeat them as the payload grows; only the packet counter in Intercomm5 lasts between calls.
 */
#include "Intercomm5.h"

#include "korvane/driver_core/OString.h"

namespace {

// Widened, so that sums of lengths cannot wrap.
std::uint64_t BE32(const BYTE* p) { return korvane::ReadBE32(p); }

void Debug(const char* text) { OutputDebugStringW(OString(text).Wide()); }

// Name lists: a 32-bit count, then that many strings (32-bit length and bytes).
bool NameListComplete(const BYTE* payload, std::uint64_t length) {
  // One name of three bytes needs 4 + 4 + 3 = 11 bytes; a count of 0 is whole after 4.
  if (length < 4) return false;
  const std::uint64_t count = BE32(payload);
  std::uint64_t pos = 4;
  for (std::uint64_t i = 0; i < count; ++i) {
    // Tested before the length is read. It also ends the loop early when the count is far larger
    // than the bytes received could hold.
    if (pos + 4 > length) return false;
    pos += 4 + BE32(payload + pos);
    if (pos > length) return false;
  }
  return true;
}

// Selected job: three strings, the job-name string with 13 further bytes, then a 32-bit count of
// 16-bit units.
bool SelectedJobComplete(const BYTE* payload, std::uint64_t length) {
  std::uint64_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    if (pos + 4 > length) return false;
    // A string running past the end is not caught here but by the next test of pos + 4.
    pos += 4 + BE32(payload + pos);
  }
  if (pos + 4 > length) return false;
  // 17 is the 4-byte length plus the 13 further bytes.
  pos += 17 + BE32(payload + pos);
  if (pos + 4 > length) return false;
  // With four empty strings the count starts at byte 29, so 0 units are whole at 33 bytes and 5
  // units at 43.
  return length >= pos + 4 + 2 * BE32(payload + pos);
}

}  // namespace

namespace intercomm5 {

OString PrinterText(std::string_view bytes) {
  // Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, at most
  // U+10FFFF.
  std::size_t i = 0;
  // Through unsigned char, because a plain char may be signed and bytes from 0x80 up would then
  // compare as negative.
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < bytes.size()) {
    const unsigned char c = at(i);
    // n is the number of continuation bytes, and lo and hi bound the first of them. For E0 80 80,
    // an overlong form, lo is A0 and the second byte fails.
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c < 0x80) n = 0;
    else if (c >= 0xC2 && c <= 0xDF) n = 1;
    else if (c >= 0xE0 && c <= 0xEF) n = 2, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    else if (c >= 0xF0 && c <= 0xF4) n = 3, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    else return OString(bytes);
    // The sequence is cut off by the end of the text. "caf" followed by E9 wants two more bytes,
    // so the whole text is read as Windows-1252 and gives "café".
    if (n > 0 && i + n >= bytes.size()) return OString(bytes);
    for (std::size_t k = 1; k <= n; ++k) {
      const unsigned char b = at(i + k);
      if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return OString(bytes);
    }
    i += n + 1;
  }
  return OString::FromUtf8(bytes);
}

const char* GeneralResponseText(BYTE code) {
  static const char* const kTexts[] = {
      "WRITE_SUCCESS",       "PROPERTYNOT_SUPPORTED",  "READ_ONLY",      "WRITE_ERROR",
      "WRITE_NOT_ALLOWED",   "FUNCTION_SUCCESS",       "FUNCTION_NOT_SUPPORTED", "FUNCTION_ERROR",
      "ILLEGAL_MESSAGE_TYPE", "READ_ERROR",            "READ_SUCCESS",   "SERVER_TIMEOUT",
      "FEATURE_KEY_REQUIRED", "UNKNOWN_ERROR"};
  // The code is the index: 0 to 13 have a text, 14 and above get the fallback.
  return code < sizeof kTexts / sizeof kTexts[0] ? kTexts[code] : "Reply Type Not Recognized";
}

}  // namespace intercomm5

BYTE Intercomm5::FillInPacketNumber(BYTE* packet, DWORD length) {
  if (!packet || length <= 2) throw PrinterException("Intercomm5::FillInPacketNumber  Invalid packet size");
  const BYTE number = m_counter++;
  packet[1] = number;
  return number;
}

DWORD Intercomm5::GetCommandID(const BYTE* packet, DWORD length) const {
  if (!packet || length < 4) throw PrinterException("Intercomm5::GetCommandID  Invalid packet size");
  // 04 00 0F AA gives 0x040FAA. Byte 1, the packet number, plays no part, so numbering a packet
  // does not change its identifier.
  return intercomm5::IdOfHeader(packet);
}

bool IsDefaultLabelStoreQueryComplete(const BYTE* payload, DWORD length) {
  if (!payload || length < 4) return false;
  const std::uint64_t n = BE32(payload);
  // An empty name counts as whole, since no further bytes would follow it.
  if (n == 0) {
    Debug("ProtocolInterface_TRV::IsDefaultLabelStoreQueryComplete   Umm... The default label store name length is "
          "zero.  Something is not right.\n");
    return true;
  }
  return length >= 4 + n;
}

bool IsResponseComplete(const BYTE* payload, DWORD length, DWORD identifier) {
  if (!payload) return false;
  const std::uint64_t L = length;
  switch (identifier) {
    case intercomm5::kLabelNames:
    case intercomm5::kNameList5041:
    case intercomm5::kNameList11601:
      return NameListComplete(payload, L);
    case intercomm5::kSelectedJob:
      return SelectedJobComplete(payload, L);
    case intercomm5::kPrintCounters:
      return L >= 20;
    case intercomm5::kPrinterIdentity:
      if (L < 1) return false;
      if (payload[0] != 0) return true;
      // The order matters: the length is read only once its 4 bytes are there.
      return L >= 4 && L >= 4 + BE32(payload);
    case intercomm5::kDefaultLabelStore:
      return IsDefaultLabelStoreQueryComplete(payload, length);
    case intercomm5::kFaultList:
      // A count byte, then 17 bytes per fault: two faults need 35 bytes, none needs 1.
      return L >= 1 && L >= 17 * std::uint64_t{payload[0]} + 1;
    case intercomm5::kPrinterState:
      return L >= 4;
    case intercomm5::kUnnamed42741:
    case intercomm5::kHoursRemaining:
      return L >= 2;
    case intercomm5::kUnnamed461DA:
      return L >= 2 && L >= 2 + std::uint64_t{korvane::ReadBE16(payload)};
    default:
      // Identifiers without a rule of their own count as whole from the first byte.
      return L >= 1;
  }
}

bool IdentityWholeWhenQuiet(const BYTE* payload, DWORD length, DWORD identifier) {
  // For this single zero byte IsResponseComplete answers false, as it waits for a 4-byte length.
  return identifier == intercomm5::kPrinterIdentity && payload && length == 1 && payload[0] == 0;
}

void HandleGeneralResponse(const BYTE* payload, DWORD length) {
  if (!payload || length < 1) return;
  Debug("ProtocolInterface_TRV::HandleGeneralResponse  Reply Type =  ");
  Debug(intercomm5::GeneralResponseText(payload[0]));
  Debug("\n");
}
