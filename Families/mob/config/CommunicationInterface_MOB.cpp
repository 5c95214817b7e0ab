/*
 * Asks a MOB printer for its status and turns the binary answer into status codes, a job name and
 * print counts. Initialize stores the query that BuildStatusQuery hands out. ParseStatusReply then
 * walks the reply entry by entry, each with its type in byte 0 and a big-endian identifier in
 * bytes 2 and 3. Fault numbers are translated by FaultStatusMap, which has to be built beforehand.
 */
#include "CommunicationInterface_MOB.h"

#include "FaultStatusMap.h"
#include "PrinterStatusCodes.h"
#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"
#include "korvane/driver_core/ByteOrder.h"

namespace {

constexpr BYTE kReadReply = 5;
constexpr BYTE kFunctionReply = 8;
constexpr BYTE kGeneralResponse = 9;
constexpr WORD kPrinterState = 154;
constexpr WORD kFaultList = 335;
constexpr WORD kSelectedMessage = 258;
constexpr WORD kMessageName = 150;
constexpr WORD kPrintCounters = 365;
constexpr std::uint64_t kFaultRecord = 16;
constexpr DWORD kStateOffset = 2000;
constexpr DWORD kUnknownFaultLevel1 = 0xA2000000;
constexpr DWORD kUnknownFaultLevel2 = 0xA1000000;

using korvane::ReadBE16;
using korvane::ReadBE32;

}  // namespace

bool CommunicationInterface_MOB::Initialize(const PrinterInfo& info) {
  const bool ok = CommunicationInterface::Initialize(info);
  // Emptied first so that a second Initialize does not append the query twice. It is filled even
  // when the base class reports failure.
  query_.Empty();
  query_.Append(StatusQuery, sizeof StatusQuery);
  return ok;
}

CommunicationInterface_MOB::~CommunicationInterface_MOB() { query_.Empty(); }

void CommunicationInterface_MOB::BuildStatusQuery(CommunicationLayer::QueryCommand& query) {
  query.SetBinary(query_.GetData(), static_cast<DWORD>(query_.GetLength()));
}

void* CommunicationInterface_MOB::Create() { return new CommunicationInterface_MOB(); }

bool CommunicationInterface_MOB::PrinterStateCode(DWORD state, DWORD& code) {
  // The range test comes first because the subtraction is unsigned and would wrap for states below
  // 2000; 2005 is looked up as 5.
  return state >= kStateOffset && printer_status::PrinterStateCode(state - kStateOffset, code);
}

std::uint32_t CommunicationInterface_MOB::ParseStatusReply(const CommunicationLayer::QueryCommand&,
                                                           const CommunicationLayer::QueryResponse& reply,
                                                           CommunicationLayer::StatusResponse& status) {
  const long length = reply.GetLength();
  if (length <= 0) return 0;
  return static_cast<std::uint32_t>(ParseStatusReply(reply.GetData(), static_cast<std::uint64_t>(length), status));
}

std::uint64_t CommunicationInterface_MOB::ParseStatusReply(const BYTE* data, std::uint64_t length,
                                                           CommunicationLayer::StatusResponse& status) {
  if (!data || length < 4) return 0;
  std::uint64_t pos = 0;
  // No branch moves pos past length, so this unsigned difference cannot wrap.
  while (length - pos >= 4) {
    const BYTE* entry = data + pos;
    const std::uint64_t left = length - pos;
    const BYTE type = entry[0];
    // An entry of an unexpected type: a general response with its reply code, anything else by
    // its header.
    const std::uint64_t skip = type == kGeneralResponse && left > 4 ? 5 : 4;
    switch (ReadBE16(entry + 2)) {
      case kPrinterState: {
        if (type != kReadReply) { pos += skip; break; }
        // An entry cut short ends the walk, and its bytes are not counted as consumed.
        if (left < 8) return pos;
        DWORD code = 0;
        if (PrinterStateCode(ReadBE32(entry + 4), code)) status.AddStatus(code);
        pos += 8;
        break;
      }
      case kFaultList: {
        if (type != kFunctionReply) { pos += skip; break; }
        if (left < 6) return pos;
        const std::uint64_t count = entry[5];
        // Six bytes of head and 16 for each record: three faults take 54 bytes.
        const std::uint64_t size = kFaultRecord * count + 6;
        if (count == 0 || left < size) { pos += 6; break; }
        for (std::uint64_t i = 0; i < count; ++i) {
          const BYTE* record = entry + 6 + kFaultRecord * i;
          const WORD fault = ReadBE16(record);
          if (fault == 0) continue;
          DWORD code = 0;
          // A fault missing from the map is reported by the level in byte 3, with its number in
          // the low bits: fault 0x0123 at level 1 gives 0xA2000123. Other levels add nothing.
          if (FaultStatusMap::Lookup(fault, code)) status.AddStatus(code);
          else if (record[3] == 1) status.AddStatus(kUnknownFaultLevel1 | fault);
          else if (record[3] == 2) status.AddStatus(kUnknownFaultLevel2 | fault);
        }
        pos += size;
        break;
      }
      case kSelectedMessage: {
        // Cleared before the type test, so that a refused read does not leave the number of an
        // earlier reply for the counters.
        selectedMessage_ = 0;
        if (type != kReadReply) { pos += skip; break; }
        if (left < 5) return pos;
        selectedMessage_ = entry[4];
        pos += 5;
        break;
      }
      case kMessageName: {
        status.SetCurrentSelectedJob(OString());
        if (type != kReadReply) { pos += skip; break; }
        if (left < 6) return pos;
        const std::uint64_t count = ReadBE16(entry + 4);
        if (count > 0 && 2 * count + 6 <= left) {
          std::u16string name;
          for (std::uint64_t i = 0; i < count; ++i) name += static_cast<char16_t>(ReadBE16(entry + 6 + 2 * i));
          status.SetCurrentSelectedJob(OString(name));
          pos += 2 * count + 6;
        } else {
          pos += 6;
        }
        break;
      }
      case kPrintCounters: {
        status.OverallPrintCount = 0;
        status.SelectedJobPrintCount = 0;
        if (type != kReadReply) { pos += skip; break; }
        if (left < 2067) return pos;
        // Eight bytes per message, starting at offset 7: message 3 is read at 31. The highest
        // number a byte can hold, 255, gives 2047, still below the overall count at 2055.
        status.SelectedJobPrintCount = ReadBE32(entry + 8 * std::uint64_t{selectedMessage_} + 7);
        status.OverallPrintCount = ReadBE32(entry + 2055);
        pos += 2067;
        break;
      }
      default:
        // The length of an unknown entry cannot be told, so the walk stops and the whole reply is
        // reported as consumed.
        return length;
    }
  }
  return pos;
}
