/*
 * Builds the information requests, runs them as one batch and turns the replies into named values
 * in a property set. A row's position in the table ties a reply to its request, since the batch
 * callback gets only an index and the reply. InterpretResponse is static and takes the set from
 * its caller, so the download dialogue can use it on a set of its own.
 */
#include "MobQuery.h"

#include <vector>

#include "InformationBatch.h"

#include "korvane/driver_core/ByteOrder.h"
#include "korvane/driver_core/prtstream.h"

namespace {

constexpr std::size_t kHeader = 4;

// The key is removed first so that a value left by an earlier reply cannot remain beside the new
// one.
void SetInt(OPropertySet& set, const char* key, long value) {
  set.Remove(key);
  set.SetInt(key, value);
}

}  // namespace

const MobQuery::Request MobQuery::InformationQueryTable[7] = {
    {intercomm0::kSerialNumber, 10403},       {intercomm0::kNozzleSize, 10402},
    {intercomm0::kHoursRemaining, 10409},     {intercomm0::kInkLevel, 10408},
    {intercomm0::kMakeupLevel, 10406},        {intercomm0::kActiveMessageStore, 10411},
    {intercomm0::kNextFreeMessageReadBack, 10413},
};

MobQuery::MobQuery(prtstream* stream, HWND window, StringSource strings)
    : stream_(stream), window_(window), strings_(std::move(strings)) {}

OBuffer<BYTE> MobQuery::BuildRequest(DWORD message) {
  OBuffer<BYTE> packet;
  // This request needs a fifth byte, 0x01, which the general branch would not add. TypeOf drops
  // bit 24 in its cast to BYTE, so that branch would yield just 07 01 00 3C.
  if (message == intercomm0::kNextFreeMessageReadBack) {
    const BYTE bytes[] = {0x07, intercomm0::kPacketNumber, 0x00, 0x3C, 0x01};
    packet.Append(bytes, sizeof bytes);
  } else {
    // The command goes out high byte first: kHoursRemaining, 0x4016E, becomes 04 01 01 6E.
    const BYTE bytes[] = {intercomm0::TypeOf(message), intercomm0::kPacketNumber,
                          static_cast<BYTE>(intercomm0::CommandOf(message) >> 8),
                          static_cast<BYTE>(intercomm0::CommandOf(message) & 0xFF)};
    packet.Append(bytes, sizeof bytes);
  }
  return packet;
}

bool MobQuery::QueryPrinterInformation() {
  std::vector<InformationRequest> rows;
  // Rows must keep the table's order, because the callback below uses the row index to find the
  // identifier.
  for (const Request& row : InformationQueryTable) rows.push_back({Text(row.stringId), BuildRequest(row.message)});
  return RunInformationBatch(stream_, Text(kTitleId), window_, kSilentTimeoutMs, rows,
                             [this](std::size_t i, const OBuffer<BYTE>& reply) {
                               InterpretResponse(results_, InformationQueryTable[i].message, reply.GetData(),
                                                 reply.GetLength());
                             });
}

long MobQuery::NozzleSize(BYTE code) {
  switch (code) {
    case 1: return 40;
    case 2: return 60;
    case 3: return 75;
    default: return 0;
  }
}

void MobQuery::InterpretResponse(OPropertySet& set, DWORD message, const BYTE* reply, std::size_t length) {
  // Past this test there is at least one payload byte, so the cases below may read payload[0]
  // without a check of their own.
  if (!reply || length < kHeader + 1 || reply[0] == intercomm0::kGeneralResponse) return;
  const BYTE* payload = reply + kHeader;
  const std::size_t P = length - kHeader;
  auto word = [&](const char* key) {
    // A one-byte payload leaves the set as it was. The bytes 01 2C are stored as 300.
    if (P >= 2) SetInt(set, key, korvane::ReadBE16(payload));
  };
  // The whole identifier is compared, bit 24 included, so a read-back identifier needs its own
  // case.
  switch (message) {
    case intercomm0::kDownloadMessage:
    case intercomm0::kMessageNumberOfName:
      word("Message_ID");
      break;
    // Nothing is kept from this reply; the empty case only keeps it out of the debug output in
    // default.
    case intercomm0::kDeleteMessage:
      break;
    case intercomm0::kNextFreeMessageReadBack:
      word("Next_Free_Message");
      break;
    case intercomm0::kHoursRemaining:
      word("Hours_Remaining");
      break;
    case intercomm0::kInkLevel:
      word("Ink_Level");
      break;
    case intercomm0::kMakeupLevel:
      word("Makeup_Level");
      break;
    case intercomm0::kActiveMessageStore:
      SetInt(set, "Active_Message_Store", payload[0]);
      break;
    case intercomm0::kSerialNumber: {
      const std::size_t count = payload[0];
      // The count is in 16-bit units after one count byte: 3 units need 7 payload bytes. A shorter
      // reply is dropped whole, while a count of 0 stores an empty string.
      if (P < 1 + 2 * count) break;
      std::u16string text;
      for (std::size_t i = 0; i < count; ++i) text += static_cast<char16_t>(korvane::ReadBE16(payload + 1 + 2 * i));
      set.SetString("Serial_Number", OString(text));
      break;
    }
    case intercomm0::kNozzleSize:
      // The size code is the second payload byte, hence the length test.
      if (P >= 2) SetInt(set, "Nozzle_Size", NozzleSize(payload[1]));
      break;
    default:
      OutputDebugStringW(OString::Formatted("MobQuery::InterpretResponse  Not Implemented:  CommandID = 0x%8x\n",
                                            static_cast<unsigned>(message))
                             .Wide());
      break;
  }
}
