// drvhost status --printer tcp://HOST:PORT: runs one status exchange with a TRV printer through
// the configuration module's communication interface and protocol object, as the framework's port
// monitor does, and prints the status codes, the print counts and the selected job.
#include <cstdio>

#include "commands.h"
#include "config_module.h"
#include "korvane/config_base/PortMonitor.h"

namespace drvhost {
namespace {

void PrintStatus(const CommunicationLayer::StatusResponse& status) {
  std::printf("status codes:");
  if (status.GetStatusCodes().empty()) std::printf(" none");
  for (DWORD code : status.GetStatusCodes()) std::printf(" 0x%08X", static_cast<unsigned>(code));
  std::printf("\n");
  // Faults the driver has no code of its own for are reported with their number and level.
  for (DWORD code : status.GetStatusCodes()) {
    const DWORD kind = code & 0xFF000000u;
    if (kind == 0xA1000000u || kind == 0xA2000000u)
      std::printf("  fault %u, level %u\n", static_cast<unsigned>(code & 0xFFFFu), kind == 0xA1000000u ? 0u : 1u);
  }
  std::printf("print count: %u overall, %u for the selected job\n", static_cast<unsigned>(status.OverallPrintCount),
              static_cast<unsigned>(status.SelectedJobPrintCount));
  std::printf("selected job: %s\n",
              status.CurrentSelectedJob.IsEmpty() ? "(none)" : status.CurrentSelectedJob.ToUtf8().c_str());
}

int RunStatus(CommandArgs& args) {
  std::string printer;
  if (!TakeOption(args.args, "--printer", printer)) throw HostError("status needs --printer tcp://HOST:PORT");
  RejectUnknownOptions(args.args);
  if (!args.args.empty()) throw HostError("status takes no argument '" + args.args[0] + "'");

  auto module = ConfigModule::Load("TRV", args.moduleDir);
  auto port = ConnectPrinter(printer);
  korvane::PortMonitor monitor(FamilyPrinterInfo("TRV"), port.get());
  if (!monitor.IsReady()) throw HostError(module->Path() + ": " + monitor.Error().ToUtf8());
  CommunicationLayer::StatusResponse status;
  korvane::PortMonitor::StatusExchange exchange;
  if (!monitor.ExchangeStatus(status, &exchange))
    throw HostError("printer " + printer + " gave no status: " + monitor.LastFailure().ToUtf8());
  std::printf("printer %s: %ld status bytes, %u read\n", printer.c_str(), exchange.reply.GetLength(),
              static_cast<unsigned>(exchange.consumed));
  PrintStatus(status);
  return 0;
}

RegisterCommand registerStatus("status", "--printer tcp://HOST:PORT", RunStatus);

}  // namespace
}  // namespace drvhost
