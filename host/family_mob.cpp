// The MOB family in drvhost: its modules and the unit of its job data, one binary message
// document per job, named by its message name and download mode, its Intercomm0 messages as
// --verbose and failures name them, its printer-information dialog and its status replies.
#include <string>
#include <utility>

#include "commands.h"
#include "families.h"
#include "job_file.h"
#include "packet_traffic.h"
#include "korvane/config_base/StatusResponse.h"
#include "korvane/driver_core/ByteOrder.h"
#include "korvane/driver_core/OString.h"

#include "../Families/mob/config/Intercomm0.h"

namespace drvhost {
namespace {

// A message document: download mode, message slot, store mode (bit 7: big-endian), the
// zero-terminated UTF-16 name, then the 27-byte settings block and the fields.
std::string DescribeMobUnit(const Unit& u) {
  constexpr std::size_t kSettings = 27;
  if (u.size() < 3 + 2 + kSettings) return "data";
  const bool bigEndian = (u[2] & 0x80) != 0;
  std::u16string name;
  std::size_t at = 3;
  for (;; at += 2) {
    if (at + 2 > u.size()) return "data";
    const char16_t c = static_cast<char16_t>(bigEndian ? (u[at] << 8) | u[at + 1] : u[at] | (u[at + 1] << 8));
    if (c == 0) break;
    name += c;
  }
  if (at + 2 + kSettings > u.size()) return "data";
  std::string mode;
  switch (u[0]) {
    case 0x00: mode = "store only"; break;
    case 0x02: mode = "store and select"; break;
    case 0x82: mode = "store, pre-select and select"; break;
    default: mode = "download mode " + std::to_string(u[0]); break;
  }
  return "message " + OString(name).ToUtf8() + " (" + mode + ")";
}

// The message keeps its name zero-terminated: a document name holding a NUL would be cut short
// there, so MOB refuses it (other families make it "_" with the other control characters).
void CheckMobJob(const JobFile& job, const PrinterInfo&) {
  if (job.documentName.find('\0') != std::string::npos)
    throw HostError(job.path.string() + ": \"documentName\" holds a NUL character");
}

// A MOB clock offset holds years, months, hours and minutes in a byte each and days in 16 bits.
constexpr ClockOffsetLimits kClockOffsetLimits{255, 255, 65535, 255, 255};
// What the MOB protocol object downloads: a document of at least 49 bytes whose name ends within
// it and fits the 16-bit count of the printer's name lookup (65534 units and the zero unit).
bool CheckMobUnit(const Unit& u, std::string* why) {
  constexpr std::size_t kMinimumDocument = 49;
  constexpr std::size_t kMaximumNameUnits = 65534;
  auto fail = [why](const char* text) {
    if (why) *why = text;
    return false;
  };
  if (u.size() < kMinimumDocument) return fail("shorter than 49 bytes");
  const bool bigEndian = (u[2] & 0x80) != 0;
  for (std::size_t at = 3, units = 0; at + 2 <= u.size(); at += 2, ++units) {
    const unsigned c = bigEndian ? (u[at] << 8) | u[at + 1] : u[at] | (u[at + 1] << 8);
    if (c == 0) return true;
    if (units == kMaximumNameUnits) return fail("its name is longer than 65534 units");
  }
  return fail("its name does not end within it");
}

// The framework's texts of the information dialog.
constexpr std::pair<int, const char*> kInformationTexts[] = {
    {552, "Printer information"},
    {10402, "Nozzle size"},
    {10403, "Serial number"},
    {10404, "General"},
    {10405, "Printer"},
    {10406, "Make-up level"},
    {10407, "(not used)"},
    {10408, "Ink level"},
    {10409, "Hours remaining"},
    {10410, "(not used)"},
    {10411, "Active message store"},
    {10412, "(not used)"},
    {10413, "Next free message"},
};

// ---- the link: messages, failures ----

// Each message with the payload bytes that make its reply whole for the MOB protocol object (the
// serial number's reply is whole by its count, MobReplyWhole).
constexpr PacketMessage kMessages[] = {
    {intercomm0::kPrinterState, "printer state", 1},
    {intercomm0::kFaultList, "fault list", 1},
    {intercomm0::kSelectedMessage, "number of the selected message", 1},
    {intercomm0::kMessageName, "name of a message", 1},
    {intercomm0::kPrintCounters, "print counters", 1},
    {intercomm0::kFaultLevel, "level of a fault", 1},
    {intercomm0::kSerialNumber, "serial number", 1},
    {intercomm0::kNozzleSize, "nozzle size", 2},
    {intercomm0::kHoursRemaining, "hours remaining", 2},
    {intercomm0::kInkLevel, "ink level", 2},
    {intercomm0::kMakeupLevel, "make-up level", 2},
    {intercomm0::kActiveMessageStore, "active message store", 1},
    {intercomm0::kNextFreeMessage, "next free message number", 2},
    {intercomm0::kMessageNumberOfName, "message number of a name", 2},
    {intercomm0::kDeleteMessage, "delete a message", 0},
    {intercomm0::kDownloadMessage, "download a message", 2},
    {intercomm0::kPreSelect, "pre-select", 0},
    {intercomm0::kSelectMessage, "select a message", 0},
};

bool MobReplyWhole(std::uint32_t id, const std::uint8_t* payload, std::size_t length) {
  if (id == intercomm0::kSerialNumber) return length >= 1 && length >= 2u * payload[0] + 1;
  for (const PacketMessage& m : kMessages)
    if (m.id == id) return length >= m.wholeAt;
  return length >= 1;
}

// The MOB protocol object: the reply header within 5000 ms, its payload within 5000 ms of the
// header, at most 40960 payload bytes; no confirmation byte, and general responses carry codes it
// does not name.
constexpr PacketProtocol kProtocol{.messages = kMessages,
                                   .headerTimeoutMs = 5000,
                                   .payloadTimeoutMs = 5000,
                                   .replyCap = 40960,
                                   .replyWhole = MobReplyWhole};

std::string DescribeMobPacket(const std::vector<std::uint8_t>& p, bool request) {
  return DescribePacket(kProtocol, p, request);
}

// The MOB protocol object goes on after some failures (it selects a message whose download was
// refused), so the step's first exchange that shows a failure is the cause. When none does, the
// printer answered a step of the download in a way that ends it: no free message number.
std::string ExplainMobFailure(const std::vector<Exchange>& step) {
  for (const Exchange& x : step) {
    std::string why = ExplainPacketExchange(kProtocol, x);
    if (!why.empty()) return why;
  }
  const Exchange& last = step.back();
  if (last.request.size() >= kPacketHeader && last.reply.size() >= kPacketHeader + 2 &&
      last.request[0] == intercomm0::TypeOf(intercomm0::kNextFreeMessage) &&
      korvane::ReadBE16(last.request.data() + 2) == intercomm0::CommandOf(intercomm0::kNextFreeMessage) &&
      korvane::ReadBE16(last.reply.data() + kPacketHeader) == 0)
    return "no free message number (the printer's message store is full)";
  return ExplainPlainly(last);
}

// ---- status ----

constexpr std::uint8_t kReadReply = 5;
constexpr std::uint8_t kFunctionReply = 8;
constexpr std::size_t kFaultRecord = 16;
constexpr std::size_t kCountersEntry = 2067;

// The MOB status replies as the protocol object queued them (printer state, fault list with each
// fault's level written in, name of the selected message, its number, print counters), walked as
// the driver's parser walks them: the state, every fault with its level (those the driver has a
// status code for and those it has none for), the counters and the selected message.
void ReadMobStatus(const CommunicationLayer::StatusResponse& status, const std::vector<std::uint8_t>& reply,
                   StatusReport& report) {
  bool stateSeen = false, faultsSeen = false, numberSeen = false, nameSeen = false, countersSeen = false;
  bool countersRead = false;
  auto lost = [&](const std::string& what) { report.lost.push_back(what); };
  std::size_t pos = 0;
  while (reply.size() - pos >= kPacketHeader) {
    const std::uint8_t* e = reply.data() + pos;
    const std::size_t left = reply.size() - pos;
    const std::uint16_t command = korvane::ReadBE16(e + 2);
    bool* seen = command == intercomm0::CommandOf(intercomm0::kPrinterState)      ? &stateSeen
                 : command == intercomm0::CommandOf(intercomm0::kFaultList)        ? &faultsSeen
                 : command == intercomm0::CommandOf(intercomm0::kSelectedMessage)  ? &numberSeen
                 : command == intercomm0::CommandOf(intercomm0::kMessageName)      ? &nameSeen
                 : command == intercomm0::CommandOf(intercomm0::kPrintCounters)    ? &countersSeen
                                                                                   : nullptr;
    if (!seen) break;  // the parser's walk ends at a reply it does not know
    const bool faultList = command == intercomm0::CommandOf(intercomm0::kFaultList);
    const std::uint8_t type = faultList ? intercomm0::TypeOf(intercomm0::kFaultList) : 4;
    const std::string name = PacketMessageName(kProtocol, type, command);
    *seen = true;
    if (e[0] == kGeneralResponseType) {
      lost(name + ": refused with general response " + (left > kPacketHeader ? std::to_string(e[4]) : "?"));
      pos += left > kPacketHeader ? 5 : 4;
      continue;
    }
    if (e[0] != (faultList ? kFunctionReply : kReadReply)) {
      lost(name + ": a reply of type " + std::to_string(e[0]));
      pos += 4;
      continue;
    }
    std::size_t entry = 0;
    if (command == intercomm0::CommandOf(intercomm0::kPrinterState)) {
      entry = 8;
      if (left >= entry) report.state = std::to_string(korvane::ReadBE32(e + 4));
    } else if (faultList) {
      entry = 6;
      if (left >= entry) {
        const std::size_t count = e[5];
        if (left < kFaultRecord * count + 6) {
          lost(name + ": cut (" + std::to_string(count) + " faults in " + std::to_string(left) + " bytes)");
        } else {
          report.faultsRead = true;
          entry += kFaultRecord * count;
          for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* r = e + 6 + kFaultRecord * i;
            const unsigned number = korvane::ReadBE16(r);
            if (number != 0) report.faults.push_back({number, r[3], ""});  // the driver ignores number 0
          }
        }
      }
    } else if (command == intercomm0::CommandOf(intercomm0::kSelectedMessage)) {
      entry = 5;
    } else if (command == intercomm0::CommandOf(intercomm0::kMessageName)) {
      entry = 6;
      const std::size_t units = left >= entry ? korvane::ReadBE16(e + 4) : 0;
      if (units > 0 && 2 * units + 6 <= left) entry += 2 * units;
      else if (units > 0) lost(name + ": cut (" + std::to_string(units) + " units in " + std::to_string(left) + " bytes)");
    } else {
      entry = kCountersEntry;
    }
    if (left < entry) {
      lost(name + ": cut (" + std::to_string(left) + " of " + std::to_string(entry) + " bytes)");
      break;  // the parser's walk ends here too
    }
    countersRead = countersRead || command == intercomm0::CommandOf(intercomm0::kPrintCounters);
    pos += entry;
  }
  auto missing = [&](bool seen, std::uint32_t id) {
    if (!seen) lost("no reply to " + PacketMessageName(kProtocol, intercomm0::TypeOf(id), intercomm0::CommandOf(id)));
  };
  missing(stateSeen, intercomm0::kPrinterState);
  missing(faultsSeen, intercomm0::kFaultList);
  missing(numberSeen, intercomm0::kSelectedMessage);
  if (numberSeen) missing(nameSeen, intercomm0::kMessageName);
  missing(countersSeen, intercomm0::kPrintCounters);
  if (countersRead) {
    report.counters = {{"prints overall", status.OverallPrintCount},
                       {"prints of the selected job", status.SelectedJobPrintCount}};
  }
  report.job = status.CurrentSelectedJob.ToUtf8();
}

const RegisterFamily registration({
    .code = "MOB",
    .printModule = "Korvane_PrintModule_MOB.so",
    .configModule = "Korvane_ConfigModule_MOB.so",
    .hasProtocol = true,
    .describeUnit = DescribeMobUnit,
    .informationTexts = kInformationTexts,
    .informationAction = 15,
    .needsCurrentStock = true,
    .clockOffsetLimits = &kClockOffsetLimits,
    .checkJob = CheckMobJob,
    .describePacket = DescribeMobPacket,
    .explainFailure = ExplainMobFailure,
    .checkUnit = CheckMobUnit,
    .readStatus = ReadMobStatus,
    .setsClock = false,
});

}  // namespace
}  // namespace drvhost
