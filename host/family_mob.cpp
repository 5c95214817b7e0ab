// The MOB family in drvhost: its modules and the unit of its job data, one binary message
// document per job, named by its message name and download mode.
#include <string>

#include "commands.h"
#include "families.h"
#include "job_file.h"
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

const RegisterFamily registration({
    .code = "MOB",
    .printModule = "Korvane_PrintModule_MOB.so",
    .configModule = "Korvane_ConfigModule_MOB.so",
    .hasProtocol = true,
    .describeUnit = DescribeMobUnit,
    .informationTexts = {},
    .informationAction = 0,
    .printStatusExtras = nullptr,
    .needsCurrentStock = true,
    .clockOffsetLimits = &kClockOffsetLimits,
    .checkJob = CheckMobJob,
});

}  // namespace
}  // namespace drvhost
