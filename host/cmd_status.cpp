// drvhost status --printer tcp://HOST:PORT --model FILE: runs one status exchange with the printer
// through the family's configuration module (communication interface and protocol object), as the
// framework's port monitor does, and prints what the printer said: its state, each fault with its
// level, the counters by name and the selected job; the raw status codes with --verbose.
#include <cstdio>
#include <memory>

#include <CLI/CLI.hpp>

#include "commands.h"
#include "config_module.h"
#include "korvane/config_base/PortMonitor.h"
#include "names.h"
#include "printer_model.h"

namespace drvhost {
namespace {

// What the family reads in the exchange; without a reading of its own, the parsed status.
StatusReport Read(const Family& family, const CommunicationLayer::StatusResponse& status,
                  const korvane::PortMonitor::StatusExchange& exchange) {
  // Combines two sources: the parsed status and the raw reply bytes. A family with its own reader
  // gets both and fills the report itself; otherwise only two counters and the selected job are
  // filled, and state and faults stay empty.
  StatusReport report;
  const std::vector<std::uint8_t> reply(exchange.reply.GetData(), exchange.reply.GetData() + exchange.reply.GetLength());
  if (family.readStatus) {
    family.readStatus(status, reply, report);
  } else {
    report.counters = {{"prints overall", status.OverallPrintCount},
                       {"prints of the selected job", status.SelectedJobPrintCount}};
    report.job = status.CurrentSelectedJob.ToUtf8();
  }
  // Makes an incomplete parse visible: with a reply of 120 bytes and 100 consumed, the report
  // gains a line about 20 unread bytes. It is added after anything the family's reader has already
  // put in the list.
  if (exchange.consumed < exchange.reply.GetLength())
    report.lost.push_back(std::to_string(exchange.reply.GetLength() - exchange.consumed) +
                          " reply bytes the status parser could not read");
  return report;
}

// Empty parts of the report are mostly left out, but a missing job is printed as "(none)". Text
// taken from the report goes through Printable, except for the counter names.
void PrintStatus(const Family& family, const CommunicationLayer::StatusResponse& status,
                 const StatusReport& report, bool verbose) {
  if (!report.state.empty()) std::printf("printer state: %s\n", Printable(report.state).c_str());
  if (family.readStatus) {
    // An empty fault list is not enough to print "none": faultsRead must also be set, so that
    // faults which could not be read are not reported as absent.
    if (report.faultsRead && report.faults.empty()) std::printf("faults: none\n");
    for (const StatusReport::Fault& f : report.faults)
      std::printf("fault %u, level %u%s%s\n", f.number, f.level, f.text.empty() ? "" : ": ",
                  Printable(f.text).c_str());
  }
  for (const auto& [name, value] : report.counters)
    std::printf("%s: %llu\n", name.c_str(), static_cast<unsigned long long>(value));
  std::printf("selected job: %s\n", report.job.empty() ? "(none)" : Printable(report.job).c_str());
  for (const std::string& what : report.lost) std::printf("not read: %s\n", Printable(what).c_str());
  // Without a family reader the raw codes are shown even when --verbose is off, since no state or
  // fault lines were printed above. Each code is padded to eight hex digits, so 0x2A appears as
  // 0x0000002A.
  if (verbose || !family.readStatus) {
    std::printf("status codes:");
    if (status.GetStatusCodes().empty()) std::printf(" none");
    for (DWORD code : status.GetStatusCodes()) std::printf(" 0x%08X", static_cast<unsigned>(code));
    std::printf("\n");
    // An optional hook: families that leave it unset print just the codes.
    if (family.printStatusExtras) family.printStatusExtras(status);
  }
}

struct StatusOptions {
  std::string printer;
  std::string model;
};

// Resolves the printer's description, loads the module and opens the link, in that order, so a bad
// address or model file ends the command before the printer is contacted.
int RunStatus(const StatusOptions& options, const GlobalOptions& global) {
  const PrinterAddress printer = ParsePrinterAddress(options.printer);
  const PrinterSetup setup = ResolvePrinter("status", options.model);
  auto module = ConfigModule::Load(*setup.family, global.moduleDir);
  auto port = OpenLink(*setup.family, printer, global.verbose);
  // The monitor gets a plain pointer to the port, which is declared first and therefore destroyed
  // after it.
  korvane::PortMonitor monitor(setup.info, port.get());
  if (!monitor.IsReady()) throw HostError(module->Path() + ": " + monitor.Error().ToUtf8());
  CommunicationLayer::StatusResponse status;
  korvane::PortMonitor::StatusExchange exchange;
  // The exchange fills both the parsed status and the record of raw bytes that Read compares. The
  // result is kept while the port is flushed, so the flush happens on failure too, before Explain
  // is asked for the reason.
  const bool ok = monitor.ExchangeStatus(status, &exchange);
  port->Flush();
  if (!ok) throw HostError("printer " + printer.text + " gave no status: " + port->Explain());
  const StatusReport report = Read(*setup.family, status, exchange);
  if (global.verbose)
    std::printf("printer %s: %ld status bytes, %u read\n", printer.text.c_str(), exchange.reply.GetLength(),
                static_cast<unsigned>(exchange.consumed));
  PrintStatus(*setup.family, status, report, global.verbose);
  return 0;
}

// CLI11 writes the parsed values into the strings of the options object later, so the returned
// function shares ownership of it. The global options are held by reference and must outlive that
// function.
std::function<int()> SetupStatus(CLI::App& command, const GlobalOptions& global) {
  auto options = std::make_shared<StatusOptions>();
  command.add_option("--printer", options->printer, "the printer")->type_name("tcp://HOST:PORT")->required();
  command.add_option("--model", options->model, "the printer's model file; it names the family")->type_name("FILE");
  return [options, &global] { return RunStatus(*options, global); };
}

const RegisterCommand registration("status", "one status exchange with a printer (a silent printer: 20 s, then it gives up)",
                                   &SetupStatus);

}  // namespace
}  // namespace drvhost
