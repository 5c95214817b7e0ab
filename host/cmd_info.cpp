// drvhost info --printer tcp://HOST:PORT --model FILE: opens the family's printer-information
// dialog as the framework does (the user-interface object's printer action, headless) with its
// queries routed to the printer, and prints the dialog's tabs.

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "commands.h"
#include "config_module.h"
#include "korvane/config_base/PortMonitor.h"
#include "korvane/config_base/Printers.h"
#include "korvane/config_base/QueryRoute.h"
#include "korvane/config_base/UControls.h"
#include "korvane/config_base/Window.h"
#include "korvane/config_base/prtpage.h"
#include "korvane/config_base/prtui.h"
#include "names.h"
#include "printer_model.h"
#include "traffic.h"

namespace drvhost {
namespace {

// What the modal runner takes out of the dialog while it is alive. RunInfo judges and prints it
// after the page, the user-interface object and the printer are gone, so the tabs are held here by
// value. If no ppInformation page appears, both flags stay false.
struct Captured {
  bool opened = false;
  bool refreshed = false;
  std::vector<ppInformation::Tab> tabs;
};

// An id without a text gives an empty string, never null, so callers can compare the result or
// build a string from it directly.
const char* TextOf(const Family& family, int id) {
  for (const auto& [textId, text] : family.informationTexts)
    if (textId == id) return text;
  return "";
}

// The tabs as the dialog filled them, except that a line standing for a reply that was lost says
// so (never an empty list or a zero in its place); lost replies without such a line follow.
void PrintTabs(const Family& family, const std::vector<ppInformation::Tab>& tabs, const std::vector<LostReply>& lost) {
  // One flag per lost reply; those that no line stood for are still false after the loop and are
  // printed at the end.
  std::vector<bool> shown(lost.size(), false);
  for (const ppInformation::Tab& tab : tabs) {
    const std::string title = tab.title.ToUtf8();
    std::printf("[%s] %s\n", Printable(title).c_str(), Printable(tab.header.ToUtf8()).c_str());
    for (const ppInformation::Line& line : tab.lines) {
      const std::string label = line.label.ToUtf8();
      std::string replaced;
      for (std::size_t i = 0; i < lost.size(); ++i) {
        // Captured tabs hold only text, so a lost reply finds its line by comparing the family's
        // texts for its two ids with the tab title and the line label. Both must match.
        if (title != TextOf(family, lost[i].tabTextId) || label != TextOf(family, lost[i].lineTextId)) continue;
        // Several lost replies can share one line; their reasons are joined, as in "a: x; b: y".
        replaced += (replaced.empty() ? "" : "; ") + lost[i].what + ": " + lost[i].why;
        shown[i] = true;
      }
      if (!replaced.empty()) {
        // A label in parentheses without a value is itself a placeholder, so it is replaced whole:
        // "(none)" becomes "(not read: ...)". Another label, such as "Ink", stays in front: "Ink:
        // (not read: ...)".
        if (line.value.IsEmpty() && label.size() > 1 && label.front() == '(')
          std::printf("  (not read: %s)\n", Printable(replaced).c_str());
        else
          std::printf("  %s: (not read: %s)\n", Printable(label).c_str(), Printable(replaced).c_str());
      } else if (line.value.IsEmpty()) {
        std::printf("  %s\n", Printable(label).c_str());
      } else {
        std::printf("  %s: %s\n", Printable(label).c_str(), Printable(line.value.ToUtf8()).c_str());
      }
    }
  }
  for (std::size_t i = 0; i < lost.size(); ++i)
    if (!shown[i]) std::printf("not read: %s: %s\n", Printable(lost[i].what).c_str(), Printable(lost[i].why).c_str());
}

struct InfoOptions {
  std::string printer;
  std::string model;
};

// Checks made before the route is attached may throw at once. From there on, the outcome of the
// dialog is only recorded, and is turned into errors after everything has been taken down again.
int RunInfo(const InfoOptions& options, const GlobalOptions& global) {
  const PrinterAddress printer = ParsePrinterAddress(options.printer);
  const PrinterSetup setup = ResolvePrinter("info", options.model);
  const Family& family = *setup.family;
  // A family with its own function needs neither the module nor the dialog, so nothing below runs
  // for it.
  if (family.showInformation) return family.showInformation(setup.info, printer, global.moduleDir);
  if (family.informationAction == 0) throw HostError("family " + std::string(family.code) + " has no printer-information dialog");
  auto module = ConfigModule::Load(family, global.moduleDir);
  auto* open = module->Export<prtui*(HANDLE)>("DAL_Printer_Open");
  auto* destroy = module->Export<void(prtui**)>("DestroyPrinterUiData");
  auto port = OpenLink(family, printer, global.verbose);

  // The port monitor and the query route of the printer, then the printer itself.
  const PrinterInfo& info = setup.info;
  korvane::PortMonitor monitor(info, port.get());
  if (!monitor.IsReady()) throw HostError(module->Path() + ": " + monitor.Error().ToUtf8());
  for (const auto& [id, text] : family.informationTexts) ULocale::SetString(id, text);
  // The route is keyed by printer name and holds a pointer to the local monitor. It is attached
  // before the printer is opened and detached before the monitor goes out of scope.
  korvane::QueryRoute::Attach(info.PrinterName, &monitor);
  HANDLE handle = korvane::config::AddPrinter(info, "TCP/IP");

  Captured captured;
  prtui* ui = open(handle);
  FakeWindow owner;
  owner.key = "drvhost";
  owner.ui = ui;
  prtpage::Create(&owner, new prtpage());
  // Runs in place of a visible dialog. The page exists only between WM_INITDIALOG and WM_DESTROY,
  // so its result and tabs are read between the two.
  auto previous = korvane::ui::SetModalRunner([&captured](FakeWindow& dialog) -> INT_PTR {
    dialog.Send(WM_INITDIALOG, 0, 0);
    if (auto* page = dynamic_cast<ppInformation*>(dialog.page)) {
      captured.opened = true;
      captured.refreshed = page->GetLastRefreshResult();
      captured.tabs = page->GetTabs();
    }
    dialog.Send(WM_DESTROY, 0, 0);
    return IDOK;
  });
  // A null ui counts as unsupported, and the failure is thrown only after the teardown below.
  const bool supported = ui && ui->PrinterActionSupported(owner.page, family.informationAction) != 0;
  if (supported) ui->PrinterAction(owner.page, family.informationAction);
  // The runner refers to the local captured, so it must not stay installed after this function.
  korvane::ui::SetModalRunner(std::move(previous));
  prtpage::WinProc(&owner, WM_DESTROY, 0, 0);
  destroy(&ui);
  korvane::config::RemovePrinter(handle);
  korvane::QueryRoute::Detach(info.PrinterName);

  if (!supported) throw HostError(module->Path() + " offers no printer-information action");
  if (!captured.opened) throw HostError("the printer-information dialog did not open");
  if (!captured.refreshed)
    throw HostError("printer " + printer.text + " gave no information: " + monitor.LastFailure().ToUtf8());
  port->Flush();
  std::vector<LostReply> lost;
  const std::vector<Exchange> exchanges = port->History();
  // A family without a check leaves lost empty and its tabs print as captured. With 9 exchanges, 9
  // lost replies are an error, while 8 still print the tabs with the gaps marked.
  if (family.checkInformation) family.checkInformation(exchanges, lost);
  // Nothing could be read: a failure, not a dialog of empty lists.
  if (!lost.empty() && lost.size() >= exchanges.size())
    throw HostError("printer " + printer.text + " gave no information: " + Printable(lost.front().what) + ": " +
                    Printable(lost.front().why));
  std::printf("printer %s:\n", printer.text.c_str());
  PrintTabs(family, captured.tabs, lost);
  return 0;
}

std::function<int()> SetupInfo(CLI::App& command, const GlobalOptions& global) {
  // The parser writes into these fields after this function has returned, so the returned callable
  // shares ownership of them. global is held by reference and must outlive the callable.
  auto options = std::make_shared<InfoOptions>();
  command.add_option("--printer", options->printer, "the printer")->type_name("tcp://HOST:PORT")->required();
  command.add_option("--model", options->model, "the printer's model file; it names the family")->type_name("FILE");
  return [options, &global] { return RunInfo(*options, global); };
}

const RegisterCommand registration("info",
                                   "the printer-information dialog's tabs, read from a printer (a silent printer: 30 s, "
                                   "then it gives up)",
                                   &SetupInfo);

}  // namespace
}  // namespace drvhost
