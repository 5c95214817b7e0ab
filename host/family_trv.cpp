// The TRV family in drvhost: its modules, the units of its job data (Intercomm5 packets and
// file units), its printer-information dialog and the faults its status codes carry.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <tinyxml2.h>

#include "families.h"
#include "packet_traffic.h"
#include "korvane/config_base/StatusResponse.h"
#include "korvane/driver_core/ByteOrder.h"

#include "../Families/trv/shared/Intercomm5Packets.h"

namespace drvhost {
namespace {

// A file unit: a little-endian length, the zero-terminated header XML, the content.
bool DescribeFileUnit(const Unit& u, std::string& out) {
  if (u.size() < 4) return false;
  const std::size_t n = korvane::ReadLE32(u.data());
  if (n < 2 || n > u.size() - 4 || u[4 + n - 1] != 0) return false;
  tinyxml2::XMLDocument doc;
  if (doc.Parse(reinterpret_cast<const char*>(u.data() + 4), n - 1) != tinyxml2::XML_SUCCESS) return false;
  const tinyxml2::XMLElement* root = doc.FirstChildElement("intercomm_file_header");
  if (!root) return false;
  auto text = [&](const char* name) -> std::string {
    const tinyxml2::XMLElement* e = root->FirstChildElement(name);
    return e && e->GetText() ? e->GetText() : "";
  };
  const std::string type = text("content_type");
  const std::string name = text("file_name");
  if (type == "1") out = "label file " + name;
  else if (type == "5") out = "image file " + name;
  else out = "file " + name + " (content type " + type + ")";
  return true;
}

// A file unit, or one of the two Intercomm5 packets the job data carry: pre-select and select
// (the label's path and name).
std::string DescribeTrvUnit(const Unit& u) {
  std::string out;
  if (DescribeFileUnit(u, out)) return out;
  if (intercomm5::IsPreSelectPacket(u.data(), u.size())) return "pre-select";
  std::string fileName;
  if (intercomm5::ParseSelectLabelPacket(u.data(), u.size(), nullptr, &fileName)) return "select " + fileName;
  return "data";
}


// ---- the link: messages, failures ----

constexpr PacketMessage kMessages[] = {
    {intercomm5::kLabelNames, "labels of a store"},
    {intercomm5::kSelectedJob, "selected job"},
    {intercomm5::kPrintCounters, "print counters"},
    {intercomm5::kDefaultLabelStore, "default label store"},
    {intercomm5::kPrinterIdentity, "printer identity"},
    {intercomm5::kFaultList, "fault list"},
    {intercomm5::kPrinterState, "printer state"},
    {intercomm5::kNameList5041, "name list 5041"},
    {intercomm5::kInkLevel, "ink level"},
    {intercomm5::kSolventLevel, "solvent level"},
    {intercomm5::kInkState, "ink state"},
    {intercomm5::kHoursRemaining, "hours remaining"},
    {intercomm5::kNameList11601, "name list 11601"},
    {intercomm5::kSetClock, "set clock"},
    {intercomm5::kSelectLabel, "select label"},
    {intercomm5::kFileTransfer, "file transfer"},
    {intercomm5::kPreSelect, "pre-select"},
};

// The reply codes of a general response.
const char* GeneralResponseText(std::uint8_t code) {
  static const char* const kTexts[] = {
      "WRITE_SUCCESS",        "PROPERTYNOT_SUPPORTED", "READ_ONLY",    "WRITE_ERROR",
      "WRITE_NOT_ALLOWED",    "FUNCTION_SUCCESS",      "FUNCTION_NOT_SUPPORTED", "FUNCTION_ERROR",
      "ILLEGAL_MESSAGE_TYPE", "READ_ERROR",            "READ_SUCCESS", "SERVER_TIMEOUT",
      "FEATURE_KEY_REQUIRED", "UNKNOWN_ERROR"};
  return code < std::size(kTexts) ? kTexts[code] : "Reply Type Not Recognized";
}

// The TRV protocol object: the reply header within 5000 ms, its payload within 5000 ms of the
// header, at most 40960 payload bytes; payload byte 0 confirms (0) or refuses the request.
constexpr std::size_t kReplyCap = 40960;
constexpr PacketProtocol kProtocol{.messages = kMessages,
                                   .headerTimeoutMs = 5000,
                                   .payloadTimeoutMs = 5000,
                                   .replyCap = kReplyCap,
                                   .generalResponseText = GeneralResponseText,
                                   .confirmationByte = true};

std::string MessageName(std::uint8_t type, std::uint16_t command) { return PacketMessageName(kProtocol, type, command); }

std::string DescribeTrvPacket(const std::vector<std::uint8_t>& p, bool request) {
  return DescribePacket(kProtocol, p, request);
}

// A reply the protocol object did not take although it looks whole and confirmed: its payload
// was still coming when the time ran out.
std::string ExplainTrvExchange(const Exchange& x) {
  std::string why = ExplainPacketExchange(kProtocol, x);
  if (!why.empty()) return why;
  if (x.closed) return "the printer closed the connection";
  return "reply not complete within " + std::to_string(kProtocol.payloadTimeoutMs) + " ms";
}

// The TRV protocol object stops at the first exchange that fails: the step's latest.
std::string ExplainTrvFailure(const std::vector<Exchange>& step) { return ExplainTrvExchange(step.back()); }

// ---- information replies ----

// Where the information dialog shows each reply: its tab and line (text ids of kInformationTexts).
struct InformationRow {
  std::uint32_t id;
  int tab, line;
};
constexpr InformationRow kInformationRows[] = {
    {intercomm5::kPrinterIdentity, 10400, 10401}, {intercomm5::kHoursRemaining, 10400, 10402},
    {intercomm5::kInkLevel, 10400, 10403},        {intercomm5::kSolventLevel, 10400, 10404},
    {intercomm5::kInkState, 10400, 10405},        {intercomm5::kDefaultLabelStore, 10409, 10408},
    {intercomm5::kNameList5041, 556, 10406},      {intercomm5::kNameList11601, 10415, 10407},
    {intercomm5::kLabelNames, 10409, 10408},
};

// Whether a payload holds the whole reply to id, by the reply's layout.
bool PayloadWhole(std::uint32_t id, const std::uint8_t* p, std::size_t n) {
  auto be32 = [&](std::size_t at) -> std::uint64_t { return korvane::ReadBE32(p + at); };
  switch (id) {
    case intercomm5::kLabelNames:
    case intercomm5::kNameList5041:
    case intercomm5::kNameList11601: {
      if (n < 4) return false;
      std::uint64_t at = 4;
      for (std::uint64_t i = 0, count = be32(0); i < count; ++i) {
        if (at + 4 > n) return false;
        at += 4 + be32(at);
        if (at > n) return false;
      }
      return true;
    }
    case intercomm5::kDefaultLabelStore:
      return n >= 4 && n >= 4 + be32(0);
    case intercomm5::kPrinterIdentity:
      return n >= 1 && (p[0] != 0 || n == 1 || (n >= 4 && n >= 4 + be32(0)));
    case intercomm5::kHoursRemaining:
      return n >= 2;
    default:
      return n >= 1;
  }
}

void CheckTrvInformation(const std::vector<Exchange>& exchanges, std::vector<LostReply>& lost) {
  for (const InformationRow& row : kInformationRows) {
    const Exchange* x = nullptr;
    for (const Exchange& e : exchanges)
      if (e.request.size() >= 4 && intercomm5::IdOfHeader(e.request.data()) == row.id) x = &e;
    if (!x) continue;  // not asked (the labels of a store whose name did not come)
    LostReply l{MessageName(intercomm5::TypeOf(row.id), intercomm5::CommandOf(row.id)), "", row.tab, row.line};
    const std::vector<std::uint8_t>& r = x->reply;
    const bool headerMatches = r.size() >= 4 && r[1] == x->request[1] &&
                               korvane::ReadBE16(r.data() + 2) == intercomm5::CommandOf(row.id) &&
                               (r[0] == intercomm5::kGeneralResponse || r[0] == intercomm5::TypeOf(row.id) + 1);
    const std::size_t length = r.size() >= 4 ? r.size() - 4 : 0;
    if (!headerMatches) {
      l.why = ExplainTrvExchange(*x);
    } else if (length > kReplyCap) {
      l.why = "reply of " + std::to_string(length) + " bytes, longer than the " + std::to_string(kReplyCap) +
              " bytes a reply may have";
    } else if (r[0] == intercomm5::kGeneralResponse) {
      l.why = length ? "refused with general response " + std::to_string(r[4]) + " (" + GeneralResponseText(r[4]) + ")"
                     : "refused with a general response";
    } else if (!PayloadWhole(row.id, r.data() + 4, length)) {
      l.why = x->closed ? "the printer closed the connection within the reply"
                        : "reply not complete (" + std::to_string(length) + " bytes came)";
    } else {
      continue;
    }
    lost.push_back(std::move(l));
  }
}

// ---- units before they are sent ----

// A unit of the TRV job data: a file unit whose header reads and whose content is whole (label
// XML that parses, a bitmap of the length it says), or a pre-select or select packet.
bool CheckTrvUnit(const Unit& u, std::string* why) {
  std::string described;
  if (intercomm5::IsPreSelectPacket(u.data(), u.size())) return true;
  if (intercomm5::ParseSelectLabelPacket(u.data(), u.size(), nullptr, nullptr)) return true;
  if (!DescribeFileUnit(u, described)) {
    *why = u.size() < 4 ? "too short" : "neither a file unit nor a select packet";
    return false;
  }
  const std::size_t n = korvane::ReadLE32(u.data());
  const std::uint8_t* content = u.data() + 4 + n;
  const std::size_t length = u.size() - 4 - n;
  tinyxml2::XMLDocument header;
  header.Parse(reinterpret_cast<const char*>(u.data() + 4), n - 1);
  const tinyxml2::XMLElement* type = header.FirstChildElement()->FirstChildElement("content_type");
  const std::string kind = type && type->GetText() ? type->GetText() : "";
  if (length == 0) {
    *why = described + " has no content";
    return false;
  }
  if (kind == "1") {
    tinyxml2::XMLDocument label;
    if (label.Parse(reinterpret_cast<const char*>(content), length) != tinyxml2::XML_SUCCESS) {
      *why = described + " is cut or damaged: its label XML does not parse";
      return false;
    }
  } else if (kind == "5") {
    if (length < 6 || content[0] != 'B' || content[1] != 'M' || korvane::ReadLE32(content + 2) != length) {
      *why = described + " is cut or damaged: not a bitmap of its own length";
      return false;
    }
  }
  return true;
}

// ---- status ----

constexpr std::uint8_t kReadReply = 5;

// The TRV status replies, read as they came: the printer state, every fault with its level (also
// those the driver has no status code for), the counters and the selected job.
void ReadTrvStatus(const CommunicationLayer::StatusResponse& status, const std::vector<std::uint8_t>& reply,
                   StatusReport& report) {
  bool stateSeen = false, faultsSeen = false, countersSeen = false, jobSeen = false;
  std::size_t pos = 0;
  auto lost = [&](const std::string& what) { report.lost.push_back(what); };
  while (reply.size() - pos >= 4) {
    const std::uint8_t* e = reply.data() + pos;
    const std::size_t left = reply.size() - pos;
    const std::uint16_t command = korvane::ReadBE16(e + 2);
    const std::string name = MessageName(4, command);
    if (e[0] == intercomm5::kGeneralResponse) {
      lost(name + ": refused with general response " + (left > 4 ? std::to_string(e[4]) : "?"));
      if (command == intercomm5::CommandOf(intercomm5::kPrinterState)) stateSeen = true;
      if (command == intercomm5::CommandOf(intercomm5::kPrintCounters)) countersSeen = true;
      if (command == intercomm5::CommandOf(intercomm5::kSelectedJob)) jobSeen = true;
      if (command == intercomm5::CommandOf(intercomm5::kFaultList)) faultsSeen = true;
      pos += left > 4 ? 5 : 4;
      continue;
    }
    if (e[0] != kReadReply) break;
    if (command == intercomm5::CommandOf(intercomm5::kPrinterState)) {
      if (left < 8) break;
      stateSeen = true;
      const std::uint32_t state = korvane::ReadBE32(e + 4);
      report.state = std::to_string(state);
      pos += 8;
    } else if (command == intercomm5::CommandOf(intercomm5::kFaultList)) {
      if (left < 5) break;
      const std::size_t count = e[4];
      if (left < 5 + 17 * count) break;
      report.faultsRead = faultsSeen = true;
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* r = e + 5 + 17 * i;
        StatusReport::Fault f;
        f.number = korvane::ReadBE16(r);
        f.level = korvane::ReadBE16(r + 15);
        report.faults.push_back(f);
      }
      pos += 5 + 17 * count;
    } else if (command == intercomm5::CommandOf(intercomm5::kPrintCounters)) {
      if (left < 24) break;
      countersSeen = true;
      pos += 24;
    } else if (command == intercomm5::CommandOf(intercomm5::kSelectedJob)) {
      jobSeen = true;
      break;  // the last reply of the four
    } else {
      break;
    }
  }
  if (!stateSeen) lost("no reply to 4/4010 printer state");
  if (!faultsSeen) lost("no reply to 4/4000 fault list");
  if (!countersSeen) lost("no reply to 4/1028 print counters");
  if (!jobSeen) lost("no reply to 4/1015 selected job");
  if (countersSeen) {
    report.counters = {{"prints overall", status.OverallPrintCount},
                       {"prints of the selected job", status.SelectedJobPrintCount}};
  }
  report.job = status.CurrentSelectedJob.ToUtf8();
}

// ---- job file ----

// The TRV label carries decimal and letter counters with their format; any other alphabet gets a
// counter without format parameters, and an end value is not carried at all.
std::string TrvCounterWarning(const JobCounter& c) {
  std::string out;
  if (c.alphabet != "decimal" && c.alphabet != "letters")
    out = "the TRV label carries the alphabet \"" + c.alphabet + "\" as a counter without format parameters";
  if (c.hasEndValue) out += std::string(out.empty() ? "" : "; ") + "TRV printers ignore \"endValue\"";
  return out.empty() ? out : c.where + ": " + out;
}

// The framework's texts of the information dialog.
constexpr std::pair<int, const char*> kInformationTexts[] = {
    {552, "Printer information"},
    {556, "Name list 5041"},
    {10400, "General"},
    {10401, "Printer ID"},
    {10402, "Hours remaining"},
    {10403, "Ink level"},
    {10404, "Solvent level"},
    {10405, "Ink state"},
    {10406, "(no names)"},
    {10407, "(no names)"},
    {10408, "(no labels)"},
    {10409, "Stored labels"},
    {10410, "Printer"},
    {10411, "Names of message 5041"},
    {10412, "Names of message 11601"},
    {10413, "Labels of the default store"},
    {10414, "Default label store"},
    {10415, "Name list 11601"},
};

constexpr ModelKey kTrvModelKeys[] = {
    {"~PrintHeadStrokePitch.Minimum", ModelKeyKind::Length},
    {"~PrintHeadStrokePitch.Maximum", ModelKeyKind::Length},
    {"~PrintHeadStrokePitch.Default", ModelKeyKind::Length},
};

const RegisterFamily registration({
    .code = "TRV",
    .printModule = "Korvane_PrintModule_TRV.so",
    .configModule = "Korvane_ConfigModule_TRV.so",
    .hasProtocol = true,
    .describeUnit = DescribeTrvUnit,
    .informationTexts = kInformationTexts,
    .informationAction = 15,
    .printStatusExtras = nullptr,
    .describePacket = DescribeTrvPacket,
    .explainFailure = ExplainTrvFailure,
    .checkUnit = CheckTrvUnit,
    .readStatus = ReadTrvStatus,
    .counterWarning = TrvCounterWarning,
    .checkInformation = CheckTrvInformation,
    .modelKeys = kTrvModelKeys,
});

}  // namespace
}  // namespace drvhost
