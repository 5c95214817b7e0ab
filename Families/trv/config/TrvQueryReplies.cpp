// Building the TRV information requests and reading their replies.
#include <string_view>

#include "TrvQuery.h"

namespace {

using korvane::ReadBE32;

// The length is given explicitly, so the printer's strings need no terminating zero.
OString Narrow(const BYTE* p, std::size_t n) {
  return intercomm5::PrinterText(std::string_view(reinterpret_cast<const char*>(p), n));
}

void Debug(const OString& text) { OutputDebugStringW(text.Wide()); }

struct ModelCode {
  BYTE code;
  const char* name;
};
// The codes have a gap between 3 and 14, so ModelName searches the table instead of indexing it.
constexpr ModelCode kModelCodes[] = {
    {0, "Compact Coder"},      {1, "Single Head"},        {2, "Twin Head"},
    {3, "Series S"},           {14, "Large Character"},   {15, "Case Coder"},
    {16, "Series S Plus 100"}, {17, "Series S Plus 300"}, {18, "Series S Plus Duo"},
};

}  // namespace

// kStoreLabels is absent because its request needs the store name that the kDefaultLabelStore
// reply brings; QueryStoreLabels sends it separately.
const TrvQuery::Request TrvQuery::InformationQueryTable[8] = {
    {kPrinterIdentity, 10401}, {kHoursRemaining, 10402},    {kInkLevel, 10403},
    {kSolventLevel, 10404},    {kInkState, 10405},          {kDefaultLabelStore, 10414},
    {kNameList5041, 556},      {kNameList11601, 10415},
};

TrvQuery::TrvQuery(prtstream* stream, HWND window, StringSource strings)
    : stream_(stream), window_(window), strings_(std::move(strings)) {}

const char* TrvQuery::ModelName(BYTE code) {
  for (const ModelCode& m : kModelCodes)
    if (m.code == code) return m.name;
  return nullptr;
}

void TrvQuery::BuildRequest(OBuffer<BYTE>& buffer, DWORD message) const {
  buffer.Empty();
  intercomm5::AppendHeader(buffer.Vector(), message);
  // Only this request has a body after the header: the store name as a string, then four fixed
  // bytes. The received bytes are preferred, since converting the text back might not reproduce
  // them.
  if (message == kStoreLabels) {
    // The store's name as the printer gave it, byte for byte.
    intercomm5::AppendString(buffer.Vector(), defaultStoreBytes_.empty() ? defaultStore_.Narrow() : defaultStoreBytes_);
    const BYTE tail[4] = {0x00, 0x01, 0x00, 0x00};
    buffer.Append(tail, 4);
  }
}

void TrvQuery::ExtractNameList(const BYTE* payload, std::size_t length, OStringArray& list) {
  if (!payload || length < 4) return;
  const std::uint64_t count = ReadBE32(payload);
  std::uint64_t at = 4;
  for (std::uint64_t item = 0; item < count; ++item) {
    // at never exceeds length, because each item is checked before at moves past it, so this
    // cannot wrap. With length 14, count 2 and a first name of 3 bytes, at goes from 4 to 11, 3
    // bytes are left, and the walk stops with one name kept. A false count therefore ends at the
    // data's end.
    const std::uint64_t left = length - at;
    if (left < 4) {
      Debug(OString::Formatted("TrvQuery::ExtractNameList   Not enough data item #%llu\n",
                               static_cast<unsigned long long>(item)));
      return;
    }
    const std::uint64_t n = ReadBE32(payload + at);
    if (n == 0) {
      Debug(OString::Formatted(
          "TrvQuery::ExtractNameList  Item name length for item #%llu is 0. Something is really wrong.\n",
          static_cast<unsigned long long>(item)));
      return;
    }
    // left is at least 4 here, so the subtraction cannot go below zero.
    if (n > left - 4) {
      Debug(OString::Formatted("TrvQuery::ExtractNameList   Not enough data in the item name for item #%llu\n",
                               static_cast<unsigned long long>(item)));
      return;
    }
    // Names are appended; entries already in the list stay.
    list.Add(Narrow(payload + at + 4, static_cast<std::size_t>(n)));
    at += 4 + n;
  }
}

void TrvQuery::InterpretResponse(DWORD message, const BYTE* reply, std::size_t length) {
  // Five bytes guarantee at least one payload byte, which the cases below rely on when they read
  // payload[0].
  if (!reply || length < 5 || reply[0] == intercomm5::kGeneralResponse) return;
  const BYTE* payload = reply + 4;
  const std::size_t size = length - 4;
  switch (message) {
    case kDefaultLabelStore: {
      if (size < 4) {
        Debug(OString::Formatted(
            "TrvQuery::ExtractDefaultLabelStoreName  Payload size is too small.  Size = %zu.\n", size));
        break;
      }
      const std::uint64_t n = ReadBE32(payload);
      // n is 64-bit, so 4 + n cannot wrap: in a payload of 9 bytes n = 5 fits and n = 6 does not.
      // An empty or cut name leaves the earlier store name in place.
      if (n > 0 && 4 + n <= size) {
        // The raw bytes serve the next label request; the converted text serves callers and the
        // check for a known store.
        defaultStoreBytes_.assign(reinterpret_cast<const char*>(payload + 4), static_cast<std::size_t>(n));
        defaultStore_ = Narrow(payload + 4, static_cast<std::size_t>(n));
      }
      break;
    }
    case kStoreLabels:
      ExtractNameList(payload, size, labelNames_);
      break;
    case kPrinterIdentity:
      // The identity comes in two forms. More than 4 bytes is a length and a string; otherwise the
      // first byte is a model code, so 14 gives "Large Character". An unknown code sets nothing.
      if (size > 4) {
        const std::uint64_t n = ReadBE32(payload);
        if (n <= size - 4) results_.SetString("Printer_ID", Narrow(payload + 4, static_cast<std::size_t>(n)));
      } else if (const char* model = ModelName(payload[0])) {
        results_.SetString("Printer_ID", model);
      }
      break;
    case kNameList5041:
      ExtractNameList(payload, size, names5041_);
      break;
    case kNameList11601:
      ExtractNameList(payload, size, names11601_);
      break;
    case kInkLevel:
      results_.SetInt("Ink_Level", payload[0]);
      break;
    case kSolventLevel:
      results_.SetInt("Solvent_Level", payload[0]);
      break;
    case kInkState:
      results_.SetInt("Ink_State", payload[0]);
      break;
    case kHoursRemaining:
      // Big-endian: bytes 01 2C give 300.
      if (size >= 2) results_.SetInt("Hours_Remaining", korvane::ReadBE16(payload));
      break;
    default:
      Debug(OString::Formatted("TrvQuery::InterpretResponse  Not Implemented:  CommandID = 0x%8x\n",
                               static_cast<unsigned>(message)));
      break;
  }
}
