// The TRV family in printer-emulator's table: its engine, the options of what the printer
// reports (TrvPrinterInfo.h) and the packet faults.
#include "EmulatedFamily.h"
#include "TrvEngine.h"
#include "TrvPrinterInfo.h"

namespace emu {
namespace {

class TrvFamily : public EmulatedFamily {
public:
  std::string Code() const override { return "TRV"; }
  std::unique_ptr<EngineBase> MakeEngine() const override { return std::make_unique<TrvEngine>(); }

  bool TakesOption(const std::string& option) const override { return IsTrvPrinterInfoOption(option); }
  bool ApplyOption(EngineBase& engine, const std::string& option, const std::string& value,
                   std::string* error) const override {
    return ApplyTrvPrinterInfoOption(TrvPrinterInfoOf(static_cast<TrvEngine&>(engine)), option, value, error);
  }
  std::string OptionUsage() const override {
    return "[--state N] [--fault-entry NUMBER[:LEVEL]]... [--print-count OVERALL[:SELECTED]] [--job NAME]\n"
           "[--identity TEXT] [--model-code N] [--hours N] [--ink N] [--solvent N] [--ink-state N]\n"
           "[--default-store NAME] [--label NAME]... [--names-5041 A,B,...] [--names-11601 A,B,...]";
  }

  bool ParseFault(const std::string& kind, unsigned long value, Fault& fault) const override {
    if (kind == "general") {
      fault.kind = PacketFault::GeneralResponse;
      fault.code = static_cast<std::uint8_t>(value & 0xFF);
    } else if (kind == "wrongnumber") {
      fault.kind = PacketFault::WrongNumber;
    } else if (kind == "wrongcommand") {
      fault.kind = PacketFault::WrongCommand;
    } else {
      return false;
    }
    return true;
  }
  std::string FaultUsage() const override { return "general=CODE | wrongnumber | wrongcommand"; }
};

const TrvFamily kFamily;
const FamilyRegistration kRegistration{kFamily};

}  // namespace
}  // namespace emu
