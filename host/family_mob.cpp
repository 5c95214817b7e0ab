// The MOB family in drvhost: its modules and the unit of its job data, one binary message
// document per job, named by its message name and download mode, its printer-information dialog and
// the faults its status codes carry.
#include <cstdio>
#include <string>
#include <utility>

#include "commands.h"
#include "families.h"
#include "job_file.h"
#include "korvane/config_base/StatusResponse.h"
#include "korvane/driver_core/OString.h"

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

// Faults the driver has no code of its own for are reported with their number and level (MOB:
// 0xA2... is level 1, 0xA1... level 2).
void PrintMobStatusExtras(const CommunicationLayer::StatusResponse& status) {
  for (DWORD code : status.GetStatusCodes()) {
    const DWORD kind = code & 0xFF000000u;
    if (kind == 0xA1000000u || kind == 0xA2000000u)
      std::printf("  fault %u, level %u\n", static_cast<unsigned>(code & 0xFFFFu), kind == 0xA2000000u ? 1u : 2u);
  }
}

const RegisterFamily registration({
    .code = "MOB",
    .printModule = "Korvane_PrintModule_MOB.so",
    .configModule = "Korvane_ConfigModule_MOB.so",
    .hasProtocol = true,
    .describeUnit = DescribeMobUnit,
    .informationTexts = kInformationTexts,
    .informationAction = 15,
    .printStatusExtras = PrintMobStatusExtras,
    .needsCurrentStock = true,
    .clockOffsetLimits = &kClockOffsetLimits,
    .checkJob = CheckMobJob,
    .checkUnit = CheckMobUnit,
    .setsClock = false,
});

}  // namespace
}  // namespace drvhost
