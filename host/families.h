// drvhost's family table. Each family lives in a family_<fam>.cpp of its own and adds itself to
// the table with a static RegisterFamily object, as commands do; commands look a family up by
// its code and never name one.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace CommunicationLayer {
class StatusResponse;
}
struct PrinterInfo;

namespace korvane {
class IPort;
}

namespace drvhost {
struct JobFile;
struct PrinterAddress;
}

namespace drvhost {

using Unit = std::vector<std::uint8_t>;

struct Family {
  const char* code;          // the family code: the job file's "family", the model file's [Printer] Family
  const char* printModule;   // module file names, looked for as ModuleCandidates says
  const char* configModule;
  // Whether the configuration module makes a protocol object ("CONFIG_<code>:ProtocolInterface")
  // that units are sent through; without one, units go to the port as they are.
  bool hasProtocol = true;
  // What a unit of the family's job data is, from its bytes ("label file NAME", ...); "data"
  // when it is nothing the family names.
  std::string (*describeUnit)(const Unit& unit) = nullptr;
  // The printer-information dialog: the framework's texts by id, set before it opens, and the
  // user-interface object's printer action that opens it (0: the family has no such dialog).
  std::span<const std::pair<int, const char*>> informationTexts;
  int informationAction = 0;
  // Lines drvhost status prints after the status codes for what the family's codes carry
  // (for example faults the driver has no code of its own for); may be null.
  void (*printStatusExtras)(const CommunicationLayer::StatusResponse& status) = nullptr;
  // Refusals of the family's own, before a job is rendered: what its print module would have to
  // change or could not write (HostError naming the file and the place); may be null.
  void (*checkJob)(const JobFile& job, const PrinterInfo& model) = nullptr;
  // For a family without a protocol object: what a unit just sent asks of the printer, read from
  // the port (index: the unit's place in the job, from 0). A failure line ends the send ("" when
  // fine); may be null.
  std::string (*afterUnitSent)(const Unit& unit, std::size_t index, korvane::IPort& port,
                               const PrinterInfo& info) = nullptr;
  // drvhost info for a family that shows its printer's settings instead of an information
  // dialog; answers the exit status (HostError on failure); may be null.
  int (*showInformation)(const PrinterInfo& info, const PrinterAddress& printer, const std::string& moduleDir) = nullptr;
  // Whether a print-ticket key is one of the printer's own settings, which a job cannot carry
  // (they are written with drvhost settings); may be null.
  bool (*isPrinterSetting)(const std::string& key) = nullptr;
};

struct RegisterFamily {
  explicit RegisterFamily(const Family& family);
};

// The family of that code (upper case), or nullptr.
const Family* FindFamily(const std::string& code);
// The registered family codes, comma-separated, in the order of the table (for messages).
std::string FamilyCodes();

// What a unit of the family's job data is; "data" when the family names none.
std::string DescribeUnit(const Family& family, const Unit& unit);

}  // namespace drvhost
