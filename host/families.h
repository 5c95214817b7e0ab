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
