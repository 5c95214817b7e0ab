// The emulator's options for what the TRV printer reports.
#include <sstream>

#include "EmulatedFamily.h"
#include "TrvPrinterInfo.h"

namespace emu {

namespace {

// "A:B" or "A" (B then stays as given).
bool Pair(const std::string& text, unsigned long max, unsigned long& a, unsigned long& b) {
  // "7:1" sets a to 7 and b to 1, while "7" leaves b alone, so the caller puts the default in b
  // beforehand. When the second part is bad, a may already be changed; use the two only after a
  // true result.
  const auto colon = text.find(':');
  if (colon == std::string::npos) return ParseDecimal(text, max, a);
  return ParseDecimal(text.substr(0, colon), max, a) && ParseDecimal(text.substr(colon + 1), max, b);
}

// Empty items are dropped, so "A,,B," gives A and B, and an empty text gives an empty list. Spaces
// are kept as part of a name.
std::vector<std::string> List(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) out.push_back(item);
  return out;
}

// Each name here needs its branch in ApplyTrvPrinterInfoOption, or it is accepted as an option and
// then refused as unknown.
const char* const kOptions[] = {"--state", "--fault-entry", "--print-count", "--job", "--identity",
                                "--model-code", "--hours", "--ink", "--solvent", "--ink-state",
                                "--default-store", "--label", "--names-5041", "--names-11601"};

}  // namespace

bool IsTrvPrinterInfoOption(const std::string& option) {
  for (const char* o : kOptions)
    if (option == o) return true;
  return false;
}

// Numbers are parsed into a and b and copied to info only when valid, so a bad value changes
// nothing. The limits match the width of each field, which keeps the narrowing casts exact.
bool ApplyTrvPrinterInfoOption(TrvPrinterInfo& info, const std::string& option, const std::string& value,
                               std::string* error) {
  unsigned long a = 0, b = 0;
  bool ok = true;
  if (option == "--state") {
    ok = ParseDecimal(value, 0xFFFFFFFFul, a);
    if (ok) info.state = static_cast<std::uint32_t>(a);
  } else if (option == "--fault-entry") {
    ok = Pair(value, 0xFFFF, a, b);
    if (ok) info.faults.push_back({static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b)});
  } else if (option == "--print-count") {
    // Starts from the current count so that leaving out SELECTED keeps it: with 5 stored, "12"
    // gives 12 and 5, and "12:8" gives 12 and 8.
    b = info.selectedJobPrintCount;
    ok = Pair(value, 0xFFFFFFFFul, a, b);
    if (ok) {
      info.overallPrintCount = static_cast<std::uint32_t>(a);
      info.selectedJobPrintCount = static_cast<std::uint32_t>(b);
    }
  } else if (option == "--job") {
    info.selectedJob = value;
  } else if (option == "--identity") {
    info.identityText = value;
  } else if (option == "--model-code") {
    ok = ParseDecimal(value, 255, a);
    if (ok) {
      info.modelCode = static_cast<std::uint8_t>(a);
      // A set text takes precedence in the identity reply, so it must be cleared for the model
      // code to show. Of --identity and --model-code, the last one given wins.
      info.identityText.reset();
    }
  } else if (option == "--hours") {
    ok = ParseDecimal(value, 0xFFFF, a);
    if (ok) info.hoursRemaining = static_cast<std::uint16_t>(a);
  } else if (option == "--ink" || option == "--solvent" || option == "--ink-state") {
    ok = ParseDecimal(value, 255, a);
    std::uint8_t& field = option == "--ink" ? info.inkLevel : option == "--solvent" ? info.solventLevel : info.inkState;
    if (ok) field = static_cast<std::uint8_t>(a);
  } else if (option == "--default-store") {
    info.defaultStore = value;
  } else if (option == "--label") {
    info.extraLabels.push_back(value);
  } else if (option == "--names-5041") {
    // Replaces the whole list, where --label adds to its list.
    info.names5041 = List(value);
  } else if (option == "--names-11601") {
    info.names11601 = List(value);
  } else {
    if (error) *error = "unknown option " + option;
    return false;
  }
  if (!ok && error) {
    const char* expected = option == "--fault-entry"   ? " (expected NUMBER[:LEVEL])"
                           : option == "--print-count" ? " (expected OVERALL[:SELECTED])"
                                                       : " (expected a number)";
    *error = "bad value '" + value + "' for " + option + expected;
  }
  return ok;
}

}  // namespace emu
