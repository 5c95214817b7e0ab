/*
 * Turns a run of status replies, laid end to end, into status codes, print counts and the selected
 * job's name. ParseStatusReply reads the command in bytes 2 and 3 of each entry, handles it by
 * kind and moves on by the entry's length; selected-job entries, whose length varies, go to
 * ParseCurrentJobReply. The returned position tells the caller how much was used up.
 */
#include "TrvStatusReply.h"

#include <string_view>
#include <utility>

#include "FaultStatusMap.h"
#include "Intercomm5.h"
#include "PrinterStatusCodes.h"

namespace trv_status {
namespace {

constexpr BYTE kReadReply = 5;
constexpr WORD kPrinterState = intercomm5::CommandOf(intercomm5::kPrinterState);
constexpr WORD kFaultList = intercomm5::CommandOf(intercomm5::kFaultList);
constexpr WORD kPrintCounters = intercomm5::CommandOf(intercomm5::kPrintCounters);
constexpr WORD kSelectedJob = intercomm5::CommandOf(intercomm5::kSelectedJob);

// A record holds the fault number in bytes 0 and 1 and the level in bytes 15 and 16.
constexpr std::uint64_t kFaultRecordSize = 17;
constexpr DWORD kUnknownFaultLevel0 = 0xA1000000;
constexpr DWORD kUnknownFaultLevel1 = 0xA2000000;

using korvane::ReadBE16;
using korvane::ReadBE32;

// A mapped fault uses its mapped code whatever the level. An unmapped one is put into the low 16
// bits of a base code: fault 0x0123 at level 0 gives 0xA1000123. Unmapped faults of other levels
// add nothing.
void AddFault(const BYTE* record, CommunicationLayer::StatusResponse& status) {
  WORD fault = ReadBE16(record);
  WORD level = ReadBE16(record + 15);
  DWORD code = 0;
  if (FaultStatusMap::Lookup(fault, code))
    status.AddStatus(code);
  else if (level == 0)
    status.AddStatus(kUnknownFaultLevel0 | fault);
  else if (level == 1)
    status.AddStatus(kUnknownFaultLevel1 | fault);
}

}  // namespace

bool PrinterStateCode(DWORD state, DWORD& code) { return printer_status::PrinterStateCode(state, code); }

std::uint64_t ParseCurrentJobReply(const BYTE* packet, std::uint64_t left,
                                   CommunicationLayer::StatusResponse& status) {
  // 37 is the size with four empty strings and no units: 4 + 4 * 4 + 13 + 4.
  if (packet[0] != kReadReply || left < 37) return 4;
  // Three strings, the job name, 13 bytes, then a count of 16-bit units. Each length field must
  // lie within the bytes left before it is read; sums are 64-bit so no length can wrap.
  std::uint64_t at = 4;
  std::uint64_t jobAt = 0, jobLength = 0;
  for (int field = 0; field < 4; ++field) {
    if (at + 4 > left) return 0;
    std::uint64_t n = ReadBE32(packet + at);
    // Only the position is noted here; the name is not read until the whole entry is known to fit.
    if (field == 3) {
      jobAt = at + 4;
      jobLength = n;
    }
    at += 4 + n;
  }
  at += 13;
  if (at + 4 > left) return 0;
  std::uint64_t units = ReadBE32(packet + at);
  // With three empty strings, a job name of 5 bytes and 2 units, at is 38 here and the total is
  // 46.
  std::uint64_t total = at + 4 + 2 * units;
  if (total > left) return 0;
  if (jobLength > 0)
    status.SetCurrentSelectedJob(intercomm5::PrinterText(std::string_view(
        reinterpret_cast<const char*>(packet + jobAt), static_cast<std::size_t>(jobLength))));
  return total;
}

unsigned long ParseStatusReply(const BYTE* data, std::uint64_t length,
                               CommunicationLayer::StatusResponse& status) {
  std::uint64_t pos = 0;
  // Each case moves pos by no more than left, so length - pos cannot wrap. Null data consumes
  // nothing.
  while (data && length - pos >= 4) {
    const BYTE* entry = data + pos;
    const std::uint64_t left = length - pos;
    const bool reply = entry[0] == kReadReply;
    switch (ReadBE16(entry + 2)) {
      case kPrinterState: {
        // Anything but a read reply counts as a bare four-byte header.
        if (!reply) { pos += 4; break; }
        if (left < 8) return static_cast<unsigned long>(pos);
        DWORD code = 0;
        // A state without a code still uses up its 8 bytes.
        if (PrinterStateCode(ReadBE32(entry + 4), code)) status.AddStatus(code);
        pos += 8;
        break;
      }
      case kFaultList: {
        if (!reply) { pos += 4; break; }
        if (left < 5) return static_cast<unsigned long>(pos);
        const std::uint64_t count = entry[4];
        // Two faults make 17 * 2 + 5 = 39 bytes.
        const std::uint64_t size = kFaultRecordSize * count + 5;
        if (count == 0 || left < size) { pos += 5; break; }
        for (std::uint64_t i = 0; i < count; ++i) AddFault(entry + 5 + kFaultRecordSize * i, status);
        pos += size;
        break;
      }
      case kPrintCounters: {
        if (!reply) { pos += 4; break; }
        if (left < 24) return static_cast<unsigned long>(pos);
        status.OverallPrintCount = ReadBE32(entry + 8);
        status.SelectedJobPrintCount = ReadBE32(entry + 12);
        pos += 24;
        break;
      }
      case kSelectedJob: {
        std::uint64_t size = ParseCurrentJobReply(entry, left, status);
        // Zero means the entry is incomplete; pos still points at its start.
        if (size == 0) return static_cast<unsigned long>(pos);
        pos += size;
        break;
      }
      default:
        // An unknown command gives no length, so the next entry cannot be found and the rest
        // counts as consumed.
        return static_cast<unsigned long>(length);
    }
  }
  return static_cast<unsigned long>(pos);
}

}  // namespace trv_status
