// The TRV family in printer-emulator's table: its engine, the options of what the printer
// reports (TrvPrinterInfo.h) and the packet faults.
#include "EmulatedFamily.h"
#include "TrvEngine.h"
#include "TrvPrinterInfo.h"

namespace emu {
namespace {

// Connects the option and fault parsers of the TRV engine to the program's family table. It keeps
// nothing itself, so what an option sets lives with the engine it was applied to.
class TrvFamily : public EmulatedFamily {
public:
  std::string Code() const override { return "TRV"; }
  std::unique_ptr<EngineBase> MakeEngine() const override { return std::make_unique<TrvEngine>(); }

  // The names come from the list in TrvPrinterInfoOptions.cpp. A new option needs an entry there,
  // a branch in ApplyTrvPrinterInfoOption and a line in the usage text below.
  bool TakesOption(const std::string& option) const override { return IsTrvPrinterInfoOption(option); }
  bool ApplyOption(EngineBase& engine, const std::string& option, const std::string& value,
                   std::string* error) const override {
    // The cast is unchecked, so the engine must be one that MakeEngine of this family returned.
    // The parser sees only the printer information, not the engine.
    return ApplyTrvPrinterInfoOption(TrvPrinterInfoOf(static_cast<TrvEngine&>(engine)), option, value, error);
  }
  // The defaults in this text are written by hand and repeat the initial values in TrvPrinterInfo,
  // such as 1200 hours and levels 80 and 65; change both together.
  std::string OptionUsage() const override {
    return "status:\n"
           "  --state N                          the printer state (default 3)\n"
           "  --fault-entry NUMBER[:LEVEL]       an active fault, level 0 when not given; may repeat\n"
           "  --print-count OVERALL[:SELECTED]   the print counters\n"
           "  --job NAME                         the selected job's name (default: the selected label's)\n"
           "information:\n"
           "  --identity TEXT                    the identity as a text\n"
           "  --model-code N                     the identity as a model code (default 1)\n"
           "  --hours N                          hours remaining (default 1200)\n"
           "  --ink N  --solvent N  --ink-state N   levels and ink state (default 80, 65, 1)\n"
           "  --default-store NAME               the default label store (default \\[DefaultStore]\\Labels)\n"
           "  --label NAME                       a label listed in every store beside the stored ones; may repeat\n"
           "  --names-5041 A,B,...               the name list of message 5041\n"
           "  --names-11601 A,B,...              the name list of message 11601";
  }

  // The value is the CODE of general=CODE.
  bool ParseFault(const std::string& kind, unsigned long value, Fault& fault) const override {
    return PacketFault::Parse(kind, value, fault);
  }
  std::string FaultUsage() const override {
    return "general=CODE (a general response with that code) | wrongnumber | wrongcommand (a reply with another "
           "packet number or command)";
  }
};

// Must stay above the registration that takes it, because objects of one file are initialized in
// the order they are declared.
const TrvFamily kFamily;
const FamilyRegistration kRegistration{kFamily};

}  // namespace
}  // namespace emu
