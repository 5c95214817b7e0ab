// printer-emulator's family table. Each family registers one EmulatedFamily from its own folder:
//
//   namespace { const MyFamily kFamily; const emu::FamilyRegistration kRegistration{kFamily}; }
//
// It makes the family's engine, takes the family's own options (each takes one value) and the
// family's own kinds of --fault RULE.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "EngineBase.h"

namespace emu {

class EmulatedFamily {
public:
  virtual ~EmulatedFamily() = default;
  virtual std::string Code() const = 0;  // the --family value, e.g. "TRV"
  virtual std::unique_ptr<EngineBase> MakeEngine() const = 0;

  // Whether the option is one of the family's; each takes one value.
  virtual bool TakesOption(const std::string& /*option*/) const { return false; }
  // Applies an option to an engine of this family; false with a reason for a bad value.
  virtual bool ApplyOption(EngineBase& /*engine*/, const std::string& option, const std::string& /*value*/,
                           std::string* error) const {
    if (error) *error = "unknown option " + option;
    return false;
  }
  // Usage lines of the family's options; empty when it has none.
  virtual std::string OptionUsage() const { return {}; }

  // A fault kind of the family's own (kind as in the rule, value 0 when the rule has none); false
  // when the family does not know it.
  virtual bool ParseFault(const std::string& /*kind*/, unsigned long /*value*/, Fault& /*fault*/) const {
    return false;
  }
  // The family's own kinds for the usage text, e.g. "general=CODE | wrongnumber".
  virtual std::string FaultUsage() const { return {}; }
  // A fault target named by a word of the family's ("@SAVEPROJECT"); false when the family names
  // its commands by number only.
  virtual bool ParseCommand(const std::string& /*word*/, std::uint32_t& /*command*/) const { return false; }
};

// Adds a family to the table for the life of the program; the family object must outlive it.
class FamilyRegistration {
public:
  explicit FamilyRegistration(const EmulatedFamily& family);
};

// The registered family of that code; nullptr when there is none.
const EmulatedFamily* FindFamily(const std::string& code);
// Every registered family, by code.
std::vector<const EmulatedFamily*> Families();

// A decimal number of one to ten digits, at most max, for the emulator's options; false (out
// untouched) for anything else.
bool ParseDecimal(const std::string& text, unsigned long max, unsigned long& out);

}  // namespace emu
