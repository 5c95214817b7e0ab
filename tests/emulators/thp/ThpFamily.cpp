// The THP family in printer-emulator's table: its engine, what the printer reports (--status,
// --status-text, --setting) and the THP faults.
#include <charconv>

#include "EmulatedFamily.h"
#include "ThpEngine.h"

namespace emu {
namespace {

// Holds no state of its own: the methods are const and change only the engine passed to them, so
// one constant object serves every engine it makes.
class ThpFamily : public EmulatedFamily {
public:
  std::string Code() const override { return "THP"; }
  std::unique_ptr<EngineBase> MakeEngine() const override { return std::make_unique<ThpEngine>(); }

  bool TakesOption(const std::string& option) const override {
    return option == "--status" || option == "--status-text" || option == "--setting";
  }
  // Options other than the first two are read as --setting, so ask TakesOption before calling
  // this. A refused value leaves the engine unchanged.
  bool ApplyOption(EngineBase& base, const std::string& option, const std::string& value,
                   std::string* error) const override {
    // The cast is unchecked: base must be an engine that this family's MakeEngine built.
    auto& engine = static_cast<ThpEngine&>(base);
    if (option == "--status") {
      unsigned long n = 0;
      if (!ParseDecimal(value, 4294967295ul, n)) return Fail(error, "bad --status " + value);
      engine.statusNumber = static_cast<std::uint32_t>(n);
      return true;
    }
    if (option == "--status-text") {
      engine.statusText = value;
      return true;
    }
    // --setting ID=VALUE, in printer units.
    const auto eq = value.find('=');
    unsigned long id = 0;
    double v = 0;
    // The npos test comes first, so a value without '=' is refused before it is split.
    if (eq == std::string::npos || !ParseDecimal(value.substr(0, eq), 65535, id))
      return Fail(error, "bad --setting " + value + " (expected ID=VALUE)");
    const std::string number = value.substr(eq + 1);
    const auto r = std::from_chars(number.data(), number.data() + number.size(), v);
    // The number must be used up to its last character: "3.5x" stops at the x and is refused. The
    // id must exist already, because operator[] below would otherwise add a new setting for it.
    if (r.ec != std::errc() || r.ptr != number.data() + number.size() || engine.settings.count(static_cast<int>(id)) == 0)
      return Fail(error, "bad --setting " + value + " (a known id and a number)");
    // Only the value changes; minimum, maximum and scale stay as they were.
    engine.settings[static_cast<int>(id)].value = static_cast<float>(v);
    return true;
  }
  std::string OptionUsage() const override {
    return "[--status N] [--status-text TEXT] [--setting ID=VALUE]...\n"
           "fault commands: a settings request by its setting id, 1 status, 2 design";
  }

  // The number given with a fault is ignored, as neither kind needs one. An unknown kind leaves
  // fault untouched.
  bool ParseFault(const std::string& kind, unsigned long, Fault& fault) const override {
    if (kind == "noetb") fault.kind = ThpFault::NoEtb;
    else if (kind == "otherid") fault.kind = ThpFault::OtherId;
    else return false;
    return true;
  }
  std::string FaultUsage() const override { return "noetb | otherid"; }

private:
  static bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
  }
};

const ThpFamily kFamily;
const FamilyRegistration kRegistration{kFamily};

}  // namespace
}  // namespace emu
