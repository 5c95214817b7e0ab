// The LZR family in printer-emulator's table: the laser marker engine, the values it reports and
// its own faults.
#include "EmulatedFamily.h"
#include "LzrEngine.h"

namespace emu {
namespace {

// Connects the command line to LzrEngine: the options set its printer values and echo, and fault
// texts become Fault records that LzrEngine::Reply later carries out.
class LzrFamily : public EmulatedFamily {
public:
  std::string Code() const override { return "LZR"; }
  std::unique_ptr<EngineBase> MakeEngine() const override { return std::make_unique<LzrEngine>(); }

  bool TakesOption(const std::string& option) const override {
    // Must list the same names as the branches of ApplyOption, which refuses a name it has no
    // branch for.
    static const char* const kOptions[] = {"--echo", "--state", "--error", "--message", "--version",
                                           "--printer-id", "--serial-controller", "--serial-laser",
                                           "--serial-scanner", "--mark-mode", "--overall-prints"};
    for (const char* o : kOptions)
      if (option == o) return true;
    return false;
  }
  bool ApplyOption(EngineBase& base, const std::string& option, const std::string& value,
                   std::string* error) const override {
    // The cast is unchecked: base must be an engine made by this family's MakeEngine.
    auto& engine = static_cast<LzrEngine&>(base);
    LzrPrinterInfo& p = engine.printer;
    unsigned long number = 0;
    // Parses value into number, with max as the upper limit. Each branch assigns only after
    // success, so a bad value leaves the engine as it was. The caller may pass a null error.
    auto decimal = [&](unsigned long max) {
      if (ParseDecimal(value, max, number)) return true;
      if (error) *error = "bad value '" + value + "' for " + option;
      return false;
    };
    if (option == "--echo") {
      if (!decimal(1)) return false;
      engine.echo = number == 1;
    } else if (option == "--state") {
      // One digit at most, because GETSTATUS puts the state at a fixed index and a second digit
      // would shift the error number behind it.
      if (!decimal(9)) return false;
      p.state = static_cast<int>(number);
    } else if (option == "--error") {
      if (!decimal(0xFFFFFFFFul)) return false;
      p.error = number;
    } else if (option == "--overall-prints") {
      // Sets only the starting value; each MARK START adds to it. The limit fits an unsigned long
      // even where that type has 32 bits.
      if (!decimal(0xFFFFFFFFul)) return false;
      p.overallPrints = number;
    } else if (option == "--message") {
      p.message = value;
    } else if (option == "--version") {
      p.version = value;
    } else if (option == "--printer-id") {
      p.printerId = value;
    } else if (option == "--serial-controller") {
      p.serialController = value;
    } else if (option == "--serial-laser") {
      p.serialLaser = value;
    } else if (option == "--serial-scanner") {
      p.serialScanner = value;
    } else if (option == "--mark-mode") {
      p.markMode = value;
    } else {
      if (error) *error = "unknown option " + option;
      return false;
    }
    return true;
  }
  std::string OptionUsage() const override {
    return "[--echo 0|1] [--state DIGIT] [--error N] [--message TEXT] [--overall-prints N]\n"
           "[--version TEXT] [--printer-id TEXT] [--serial-controller TEXT] [--serial-laser TEXT]\n"
           "[--serial-scanner TEXT] [--mark-mode TEXT]\n"
           "fault targets: @WORD (UPLOADBINARY, SETXML, SAVEPROJECT, LOADPROJECT, MARK, GETSTATUS, ...)";
  }

  bool ParseCommand(const std::string& word, std::uint32_t& command) const override {
    return ParseLzrCommand(word, command);
  }
  // Only "error" and "overlong" use value; the other kinds ignore it. An unknown kind returns
  // false and leaves fault untouched.
  bool ParseFault(const std::string& kind, unsigned long value, Fault& fault) const override {
    if (kind == "error") {
      fault.kind = static_cast<Fault::Kind>(LzrFault::Error);
      // The code keeps the low byte alone, so it ranges from 0 to 255.
      fault.code = static_cast<std::uint8_t>(value & 0xFF);
    } else if (kind == "closemidline") {
      fault.kind = static_cast<Fault::Kind>(LzrFault::CloseMidLine);
    } else if (kind == "nolineend") {
      fault.kind = static_cast<Fault::Kind>(LzrFault::NoLineEnd);
    } else if (kind == "lonecr") {
      fault.kind = static_cast<Fault::Kind>(LzrFault::LoneCR);
    } else if (kind == "overlong") {
      fault.kind = static_cast<Fault::Kind>(LzrFault::OverLong);
      // Zero selects 70000, which is above the 65536 bytes from which a reply line is too long to
      // read. Smaller values give a long line that still fits.
      fault.pieceSize = value == 0 ? 70000 : static_cast<std::uint32_t>(value);
    } else if (kind == "doubleecho") {
      fault.kind = static_cast<Fault::Kind>(LzrFault::DoubleEcho);
    } else {
      return false;
    }
    return true;
  }
  std::string FaultUsage() const override {
    return "error=CODE | closemidline | nolineend | lonecr | overlong[=BYTES] | doubleecho";
  }
};

// Must stand before kRegistration: objects in one file are constructed in the order of their
// definition, and the registration is handed this one. Other files cannot name either object, so
// the family becomes known through the registration's constructor.
const LzrFamily kFamily;
const FamilyRegistration kRegistration{kFamily};

}  // namespace
}  // namespace emu
