// The MOB family in printer-emulator's table: its engine, the options of what the printer
// reports and the packet faults.
#include <sstream>

#include "EmulatedFamily.h"
#include "MobEngine.h"

namespace emu {
namespace {

// The option names IsMobPrinterInfoOption looks up. A new option needs an entry here and a branch
// that applies it, or the command line refuses it. --store-size is on the list but is applied in
// MobFamily::ApplyOption, because it sets a field of the engine and not of MobPrinterInfo.
const char* const kOptions[] = {"--state", "--fault-entry", "--no-fault-levels", "--print-count", "--message-count",
                                "--selected", "--serial", "--nozzle-code", "--hours", "--ink", "--makeup",
                                "--active-store", "--unsupported", "--store-size"};

// "A:B" or "A" (B then stays as given).
bool Pair(const std::string& text, unsigned long maxA, unsigned long maxB, unsigned long& a, unsigned long& b) {
  // "17:2" gives a = 17 and b = 2. "17" leaves b alone, so callers set it beforehand. b is parsed
  // only when the first half is good.
  const auto colon = text.find(':');
  if (colon == std::string::npos) return ParseDecimal(text, maxA, a);
  return ParseDecimal(text.substr(0, colon), maxA, a) && ParseDecimal(text.substr(colon + 1), maxB, b);
}

// Takes 0x or 0X and one to eight digits (3 to 10 characters), so the value fits 32 bits. out is
// written only on success.
bool Hex(const std::string& text, unsigned long& out) {
  if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
  unsigned long value = 0;
  for (std::size_t i = 2; i < text.size(); ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return false;
    // For "0x1F" the value goes 0, then 1, then 1 * 16 + 15 = 31.
    value = value * 16 + static_cast<unsigned long>(digit);
  }
  out = value;
  return true;
}

class MobFamily : public EmulatedFamily {
public:
  std::string Code() const override { return "MOB"; }
  std::unique_ptr<EngineBase> MakeEngine() const override { return std::make_unique<MobEngine>(); }

  bool TakesOption(const std::string& option) const override { return IsMobPrinterInfoOption(option); }
  bool ApplyOption(EngineBase& engine, const std::string& option, const std::string& value,
                   std::string* error) const override {
    // The cast is unchecked: the engine must come from this family's MakeEngine, as it does in
    // main.
    auto& mob = static_cast<MobEngine&>(engine);
    if (option == "--store-size") {
      unsigned long n = 0;
      if (!ParseDecimal(value, 255, n)) {
        if (error) *error = "bad value '" + value + "' for " + option;
        return false;
      }
      mob.storeSize = static_cast<std::uint16_t>(n);
      return true;
    }
    // The other options change mob.info, which the status handlers read anew for each request.
    return ApplyMobPrinterInfoOption(mob.info, option, value, error);
  }
  std::string OptionUsage() const override {
    // Lines are parted by a line feed with none at the end; UsageText splits the text there and
    // indents each line.
    return "[--state N] [--fault-entry NUMBER[:LEVEL]]... [--no-fault-levels 1] [--print-count OVERALL]\n"
           "[--message-count NUMBER:COUNT]... [--selected NUMBER] [--serial TEXT] [--nozzle-code N] [--hours N]\n"
           "[--ink N] [--makeup N] [--active-store N] [--unsupported 0xIDENTIFIER]... [--store-size N]";
  }

  bool ParseFault(const std::string& kind, unsigned long value, Fault& fault) const override {
    // Reached only for kinds that the general list in printer_emulator.cpp does not know.
    return PacketFault::Parse(kind, value, fault);
  }
  std::string FaultUsage() const override { return "general=CODE | wrongnumber | wrongcommand"; }
};

const MobFamily kFamily;
// Objects of one file are initialised in order, so kFamily has to stand before the registration
// built from it.
const FamilyRegistration kRegistration{kFamily};

}  // namespace

bool IsMobPrinterInfoOption(const std::string& option) {
  for (const char* o : kOptions)
    if (option == o) return true;
  return false;
}

// Parses the value into a and b and writes the field only when that worked, so a bad value changes
// nothing in info. error may be null.
bool ApplyMobPrinterInfoOption(MobPrinterInfo& info, const std::string& option, const std::string& value,
                               std::string* error) {
  unsigned long a = 0, b = 0;
  bool ok = true;
  if (option == "--state") {
    ok = ParseDecimal(value, 0xFFFFFFFFul, a);
    if (ok) info.state = static_cast<std::uint32_t>(a);
  } else if (option == "--fault-entry") {
    // Repeats add entries, duplicates included. Without a level b is still 0, so "17" is fault 17
    // at level 0.
    ok = Pair(value, 0xFFFF, 255, a, b);
    if (ok) info.faults.push_back({static_cast<std::uint16_t>(a), static_cast<std::uint8_t>(b)});
  } else if (option == "--no-fault-levels") {
    // The value is not looked at: --no-fault-levels 0 turns the levels off as well.
    info.faultLevels = false;
  } else if (option == "--print-count") {
    ok = ParseDecimal(value, 0xFFFFFFFFul, a);
    if (ok) info.overallPrintCount = static_cast<std::uint32_t>(a);
  } else if (option == "--message-count") {
    // The colon is required here, since a number without a count says nothing. A repeat for the
    // same number replaces the count. The limit of 255 keeps each entry inside the Counters reply.
    ok = value.find(':') != std::string::npos && Pair(value, 255, 0xFFFFFFFFul, a, b);
    if (ok) info.printCounts[static_cast<std::uint16_t>(a)] = static_cast<std::uint32_t>(b);
  } else if (option == "--selected") {
    // Once set, this number is reported in place of the engine's own selection.
    ok = ParseDecimal(value, 255, a);
    if (ok) info.selectedNumber = static_cast<std::uint16_t>(a);
  } else if (option == "--serial") {
    info.serialNumber = value;
  } else if (option == "--nozzle-code" || option == "--active-store") {
    ok = ParseDecimal(value, 255, a);
    if (ok) (option == "--nozzle-code" ? info.nozzleCode : info.activeStore) = static_cast<std::uint8_t>(a);
  } else if (option == "--hours" || option == "--ink" || option == "--makeup") {
    ok = ParseDecimal(value, 0xFFFF, a);
    // The target is picked before the check but written only when the value parsed.
    std::uint16_t& field = option == "--hours" ? info.hoursRemaining : option == "--ink" ? info.inkLevel : info.makeupLevel;
    if (ok) field = static_cast<std::uint16_t>(a);
  } else if (option == "--unsupported") {
    ok = Hex(value, a);
    if (ok) info.unsupported.push_back(static_cast<std::uint32_t>(a));
  } else {
    // Returns here because ok is still true and would report success below.
    if (error) *error = "unknown option " + option;
    return false;
  }
  if (!ok && error) *error = "bad value '" + value + "' for " + option;
  return ok;
}

}  // namespace emu
