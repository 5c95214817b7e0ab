// drvhost setclock --printer tcp://HOST:PORT [--time "YYYY-MM-DD HH:MM:SS"]: sets the TRV
// printer's clock through the protocol object's "setclock" driver command (local time by default).
#include <cstdio>

#include "commands.h"
#include "config_module.h"
#include "korvane/win32.h"

namespace drvhost {
namespace {

bool ParseTime(const std::string& text, SYSTEMTIME& t) {
  unsigned y, mo, d, h, mi, s;
  char tail;
  if (std::sscanf(text.c_str(), "%4u-%2u-%2u %2u:%2u:%2u%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return false;
  t = SYSTEMTIME{WORD(y), WORD(mo), 0, WORD(d), WORD(h), WORD(mi), WORD(s), 0};
  return true;
}

int RunSetClock(CommandArgs& args) {
  std::string printer;
  std::string when;
  if (!TakeOption(args.args, "--printer", printer)) throw HostError("setclock needs --printer tcp://HOST:PORT");
  const bool given = TakeOption(args.args, "--time", when);
  RejectUnknownOptions(args.args);
  if (!args.args.empty()) throw HostError("setclock takes no argument '" + args.args[0] + "'");
  SYSTEMTIME time{};
  if (given) {
    if (!ParseTime(when, time)) throw HostError("bad --time '" + when + "' (expected YYYY-MM-DD HH:MM:SS)");
  } else {
    GetLocalTime(&time);
  }

  auto module = ConfigModule::Load("TRV", args.moduleDir);
  auto port = ConnectPrinter(printer);
  const PrinterInfo info = FamilyPrinterInfo("TRV");
  auto protocol = module->MakeProtocol(*port, info);
  const std::uint32_t done = protocol->SendDriverCommand("setclock", &time, sizeof time, nullptr);
  if (done != 1) {
    throw HostError("printer " + printer + " did not confirm the clock" +
                    (port->IsOpen() ? "" : " (the connection was closed)"));
  }
  std::printf("printer clock set to %04u-%02u-%02u %02u:%02u:%02u\n", time.wYear, time.wMonth, time.wDay, time.wHour,
              time.wMinute, time.wSecond);
  return 0;
}

RegisterCommand registerSetClock("setclock", "--printer tcp://HOST:PORT [--time \"YYYY-MM-DD HH:MM:SS\"]",
                                 RunSetClock);

}  // namespace
}  // namespace drvhost
