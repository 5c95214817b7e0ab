// drvhost setclock --printer tcp://HOST:PORT --model FILE [--time "YYYY-MM-DD HH:MM:SS"]: sets the
// printer's clock through the protocol object's "setclock" driver command (local time by default).
#include <cstdio>
#include <memory>

#include <CLI/CLI.hpp>

#include "commands.h"
#include "config_module.h"
#include "korvane/win32.h"
#include "names.h"
#include "printer_model.h"

namespace drvhost {
namespace {

// Six conversions must succeed and no seventh: the final %c catches trailing text, so "2030-01-02
// 03:04:05x" yields 7 and is refused, as is a date without a time. The caller's t is assigned only
// once every check has passed.
bool ParseTime(const std::string& text, SYSTEMTIME& t) {
  unsigned y, mo, d, h, mi, s;
  char tail;
  if (std::sscanf(text.c_str(), "%4u-%2u-%2u %2u:%2u:%2u%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return false;
  // The days of that month: "2030-02-31" is no date.
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The month check above keeps mo - 1 within the table. For 2024-02-29 the limit is 28 + 1, so it
  // passes; 1900 is divisible by 100 but not by 400, so its February ends at 28.
  if (d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return false;
  // SYSTEMTIME puts the day of the week between month and day, so the third value is that field;
  // the last is milliseconds.
  t = SYSTEMTIME{WORD(y), WORD(mo), 0, WORD(d), WORD(h), WORD(mi), WORD(s), 0};
  return true;
}

struct SetClockOptions {
  std::string printer;
  std::string model;
  std::string time;
  // Points to the --time option itself, so that an empty --time "" is parsed and refused instead
  // of falling back to the local time.
  const CLI::Option* timeGiven = nullptr;
};

// The address and the time are checked before the module is loaded and the link opened, so a
// mistyped argument ends the command early.
int RunSetClock(const SetClockOptions& options, const GlobalOptions& global) {
  const PrinterAddress printer = ParsePrinterAddress(options.printer);
  SYSTEMTIME time{};
  if (options.timeGiven->count() > 0) {
    if (!ParseTime(options.time, time))
      throw HostError("bad --time '" + Printable(options.time) + "' (expected a date and time that exist, YYYY-MM-DD HH:MM:SS)");
  } else {
    GetLocalTime(&time);
  }
  const PrinterSetup setup = ResolvePrinter("setclock", options.model);
  if (!setup.family->setsClock)
    throw HostError("family " + std::string(setup.family->code) + " has no clock command: its printers' clocks cannot be set");
  auto module = ConfigModule::Load(*setup.family, global.moduleDir);
  auto port = OpenLink(*setup.family, printer, global.verbose);
  auto protocol = module->MakeProtocol(*port, setup.info);
  // The structure goes over as raw bytes with its size. Only a result of 1 counts as confirmed,
  // and the flush comes before that test so that it happens on failure too.
  const std::uint32_t done = protocol->SendDriverCommand("setclock", &time, sizeof time, nullptr);
  port->Flush();
  if (done != 1) throw HostError("printer " + printer.text + " did not confirm the clock: " + port->Explain());
  std::printf("printer clock set to %04u-%02u-%02u %02u:%02u:%02u\n", time.wYear, time.wMonth, time.wDay, time.wHour,
              time.wMinute, time.wSecond);
  return 0;
}

std::function<int()> SetupSetClock(CLI::App& command, const GlobalOptions& global) {
  auto options = std::make_shared<SetClockOptions>();
  command.add_option("--printer", options->printer, "the printer")->type_name("tcp://HOST:PORT")->required();
  command.add_option("--model", options->model, "the printer's model file; it names the family")->type_name("FILE");
  options->timeGiven = command.add_option("--time", options->time, "the time to set (default: the local time now)")
                           ->type_name("\"YYYY-MM-DD HH:MM:SS\"");
  return [options, &global] { return RunSetClock(*options, global); };
}

const RegisterCommand registration("setclock", "set a printer's clock (a silent printer: 5 s, then it gives up)",
                                   &SetupSetClock);

}  // namespace
}  // namespace drvhost
