// drvhost status --printer tcp://HOST:PORT --model FILE: runs one status exchange with the printer
// through the family's configuration module (communication interface and protocol object), as the
// framework's port monitor does, and prints the status codes, what the family reads in them, the
// print counts and the selected job.
#include <cstdio>
#include <memory>

#include <CLI/CLI.hpp>

#include "commands.h"
#include "config_module.h"
#include "korvane/config_base/PortMonitor.h"
#include "printer_model.h"

namespace drvhost {
namespace {

void PrintStatus(const Family& family, const CommunicationLayer::StatusResponse& status) {
  std::printf("status codes:");
  if (status.GetStatusCodes().empty()) std::printf(" none");
  for (DWORD code : status.GetStatusCodes()) std::printf(" 0x%08X", static_cast<unsigned>(code));
  std::printf("\n");
  if (family.printStatusExtras) family.printStatusExtras(status);
  std::printf("print count: %u overall, %u for the selected job\n", static_cast<unsigned>(status.OverallPrintCount),
              static_cast<unsigned>(status.SelectedJobPrintCount));
  std::printf("selected job: %s\n",
              status.CurrentSelectedJob.IsEmpty() ? "(none)" : status.CurrentSelectedJob.ToUtf8().c_str());
}

struct StatusOptions {
  std::string printer;
  std::string model;
};

int RunStatus(const StatusOptions& options, const GlobalOptions& global) {
  const PrinterAddress printer = ParsePrinterAddress(options.printer);
  const PrinterSetup setup = ResolvePrinter("status", options.model);
  auto module = ConfigModule::Load(*setup.family, global.moduleDir);
  auto port = ConnectPrinter(printer);
  korvane::PortMonitor monitor(setup.info, port.get());
  if (!monitor.IsReady()) throw HostError(module->Path() + ": " + monitor.Error().ToUtf8());
  CommunicationLayer::StatusResponse status;
  korvane::PortMonitor::StatusExchange exchange;
  if (!monitor.ExchangeStatus(status, &exchange))
    throw HostError("printer " + printer.text + " gave no status: " + monitor.LastFailure().ToUtf8());
  std::printf("printer %s: %ld status bytes, %u read\n", printer.text.c_str(), exchange.reply.GetLength(),
              static_cast<unsigned>(exchange.consumed));
  PrintStatus(*setup.family, status);
  return 0;
}

std::function<int()> SetupStatus(CLI::App& command, const GlobalOptions& global) {
  auto options = std::make_shared<StatusOptions>();
  command.add_option("--printer", options->printer, "the printer")->type_name("tcp://HOST:PORT")->required();
  command.add_option("--model", options->model, "the printer's model file; it names the family")->type_name("FILE");
  return [options, &global] { return RunStatus(*options, global); };
}

const RegisterCommand registration("status", "one status exchange with a printer", &SetupStatus);

}  // namespace
}  // namespace drvhost
