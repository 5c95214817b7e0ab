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

struct Exchange;       // traffic.h

// The kind of value a model-file key takes (docs/model-format.md).
enum class ModelKeyKind { Integer, Length, Boolean, Text };
struct ModelKey {
  const char* name;
  ModelKeyKind kind;
};
struct StatusReport;   // below
struct JobCounter;     // below
struct LostReply;      // below

using Unit = std::vector<std::uint8_t>;

struct ClockOffsetLimits {
  long years, months, days, hours, minutes;
};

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
  std::span<const std::pair<int, const char*>> informationTexts = {};
  int informationAction = 0;
  // Lines drvhost status prints after the status codes for what the family's codes carry
  // (for example faults the driver has no code of its own for); may be null.
  void (*printStatusExtras)(const CommunicationLayer::StatusResponse& status) = nullptr;
  // Whether a job needs the model to build its current stock (MOB: the message names the
  // stock's raster file); drvhost print refuses the job, naming the stock, when it cannot.
  bool needsCurrentStock = false;
  // The largest clock offsets the family's printer holds (negative offsets are refused too);
  // null: the framework's own range. Seconds are not limited here.
  const ClockOffsetLimits* clockOffsetLimits = nullptr;
  // Refusals of the family's own, before a job is rendered: what its print module would have to
  // change or could not write (HostError naming the file and the place); may be null.
  void (*checkJob)(const JobFile& job, const PrinterInfo& model) = nullptr;

  // The fields below are optional; a family that leaves one null gets drvhost's plain behaviour.

  // A packet of the family's protocol in a few words, for --verbose and the waiting notice
  // ("4/4010 printer state, packet 3, 4 bytes"). Plain: its length.
  std::string (*describePacket)(const std::vector<std::uint8_t>& bytes, bool request) = nullptr;
  // Why a step (a unit sent, a status exchange) failed, in a few words, read from its exchanges in
  // order, the latest last: "no reply within 5000 ms", "refused with general response 4
  // (WRITE_NOT_ALLOWED)", "wrong packet number ...", "the printer closed the connection", "reply
  // malformed ...". Plain: ExplainPlainly (traffic.h) of the latest.
  std::string (*explainFailure)(const std::vector<Exchange>& step) = nullptr;
  // Whether bytes are a unit of the family's job data; false with the reason. drvhost send checks
  // every unit with it before it connects. Plain: every unit is taken.
  bool (*checkUnit)(const Unit& unit, std::string* why) = nullptr;
  // What a status exchange says, read from the parsed status and the raw reply bytes (every reply
  // in the order received). Plain: the status codes, counters and job of the parsed status.
  void (*readStatus)(const CommunicationLayer::StatusResponse& status, const std::vector<std::uint8_t>& reply,
                     StatusReport& report) = nullptr;
  // A counter of the job file that the family's printer cannot carry as asked: the warning line
  // (without "drvhost: "), or "" when it carries it.
  std::string (*counterWarning)(const JobCounter& counter) = nullptr;
  // The replies of the information dialog's requests that were lost (none came, refused, cut,
  // malformed), read from every exchange of drvhost info, so that a lost reply is never shown as
  // an empty list or a zero. Plain: nothing is known to be lost.
  void (*checkInformation)(const std::vector<Exchange>& exchanges, std::vector<LostReply>& lost) = nullptr;
  // The family's keys of the model file's [Model] section with the kind of value each takes;
  // drvhost print refuses a model whose value is not of its kind.
  std::span<const ModelKey> modelKeys = {};
  // Whether the family's printers have a clock drvhost setclock can set.
  bool setsClock = true;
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

// What drvhost status prints, as the family reads it.
struct StatusReport {
  std::string state;  // the printer state, "4 (status code 21)"; empty when the reply had none
  struct Fault {
    unsigned number = 0;
    unsigned level = 0;
    std::string text;
  };
  std::vector<Fault> faults;
  bool faultsRead = false;  // the reply carried a fault list
  std::vector<std::pair<std::string, std::uint64_t>> counters;  // by name, in order
  std::string job;                                              // UTF-8; empty: none selected
  std::vector<std::string> lost;  // parts of the reply that were missing, cut or unreadable
};

// A reply drvhost info could not read, and where the dialog shows what it would have carried:
// the line of that label in the tab of that title (framework text ids of informationTexts).
struct LostReply {
  std::string what;  // "4/1003 labels of a store"
  std::string why;   // "reply longer than 40960 bytes"
  int tabTextId = 0;
  int lineTextId = 0;
};

// A counter as the job file gives it, for the family's counterWarning.
struct JobCounter {
  std::string where;     // "page 1, drawing call 2"
  std::string alphabet;  // "decimal" when the job names none
  bool hasEndValue = false;
};

struct RegisterFamily {
  explicit RegisterFamily(const Family& family);
};

// The framework's texts by id that a family's pages and controls show (for example the name of
// an option a setting may name), registered from the family's file beside its RegisterFamily and
// set by ApplyFamilyTexts before the family's user-interface object is made.
struct RegisterFamilyTexts {
  RegisterFamilyTexts(const char* code, std::span<const std::pair<int, const char*>> texts);
};
void ApplyFamilyTexts(const Family& family);

// The family of that code (upper case), or nullptr.
const Family* FindFamily(const std::string& code);
// The registered family codes, comma-separated, in the order of the table (for messages).
std::string FamilyCodes();

// What a unit of the family's job data is; "data" when the family names none.
std::string DescribeUnit(const Family& family, const Unit& unit);

}  // namespace drvhost
