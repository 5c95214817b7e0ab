// drvhost info --printer tcp://HOST:PORT: opens the TRV printer-information dialog as the framework
// does (the user-interface object's printer action 15, headless) with its queries routed to the
// printer, and prints the dialog's tabs: identity, hours and levels, the stored labels and the
// printer's two further name lists.

#include <cstdio>
#include <utility>
#include <vector>

#include "commands.h"
#include "config_module.h"
#include "korvane/config_base/PortMonitor.h"
#include "korvane/config_base/Printers.h"
#include "korvane/config_base/QueryRoute.h"
#include "korvane/config_base/UControls.h"
#include "korvane/config_base/Window.h"
#include "korvane/config_base/prtpage.h"
#include "korvane/config_base/prtui.h"

namespace drvhost {
namespace {

constexpr int kInformationAction = 15;

// The framework's texts of the information dialog.
const std::pair<int, const char*> kTexts[] = {
    {552, "Printer information"},
    {556, "Name list 5041"},
    {10400, "General"},
    {10401, "Printer ID"},
    {10402, "Hours remaining"},
    {10403, "Ink level"},
    {10404, "Solvent level"},
    {10405, "Ink state"},
    {10406, "(no names)"},
    {10407, "(no names)"},
    {10408, "(no labels)"},
    {10409, "Stored labels"},
    {10410, "Printer"},
    {10411, "Names of message 5041"},
    {10412, "Names of message 11601"},
    {10413, "Labels of the default store"},
    {10414, "Default label store"},
    {10415, "Name list 11601"},
};

// A symbol of the already loaded module.
template <typename Fn>
Fn Export(const ConfigModule& module, const char* name) {
  void* symbol = module.Symbol(name);
  if (!symbol) throw HostError(module.Path() + " exports no " + name);
  return reinterpret_cast<Fn>(symbol);
}

struct Captured {
  bool opened = false;
  bool refreshed = false;
  std::vector<ppInformation::Tab> tabs;
};

void PrintTabs(const std::vector<ppInformation::Tab>& tabs) {
  for (const ppInformation::Tab& tab : tabs) {
    std::printf("[%s] %s\n", tab.title.ToUtf8().c_str(), tab.header.ToUtf8().c_str());
    for (const ppInformation::Line& line : tab.lines) {
      if (line.value.IsEmpty())
        std::printf("  %s\n", line.label.ToUtf8().c_str());
      else
        std::printf("  %s: %s\n", line.label.ToUtf8().c_str(), line.value.ToUtf8().c_str());
    }
  }
}

int RunInfo(CommandArgs& args) {
  std::string printer;
  if (!TakeOption(args.args, "--printer", printer)) throw HostError("info needs --printer tcp://HOST:PORT");
  RejectUnknownOptions(args.args);
  if (!args.args.empty()) throw HostError("info takes no argument '" + args.args[0] + "'");

  auto module = ConfigModule::Load("TRV", args.moduleDir);
  using OpenFn = prtui* (*)(HANDLE);
  using DestroyFn = void (*)(prtui**);
  auto open = Export<OpenFn>(*module, "DAL_Printer_Open");
  auto destroy = Export<DestroyFn>(*module, "DestroyPrinterUiData");
  auto port = ConnectPrinter(printer);

  // The port monitor and the query route of the printer, then the printer itself.
  const PrinterInfo info = FamilyPrinterInfo("TRV");
  korvane::PortMonitor monitor(info, port.get());
  if (!monitor.IsReady()) throw HostError(module->Path() + ": " + monitor.Error().ToUtf8());
  for (const auto& [id, text] : kTexts) ULocale::SetString(id, text);
  korvane::QueryRoute::Attach(info.PrinterName, &monitor);
  HANDLE handle = korvane::config::AddPrinter(info, "TCP/IP");

  Captured captured;
  prtui* ui = open(handle);
  FakeWindow owner;
  owner.key = "drvhost";
  owner.ui = ui;
  prtpage::Create(&owner, new prtpage());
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
  const bool supported = ui && ui->PrinterActionSupported(owner.page, kInformationAction) != 0;
  if (supported) ui->PrinterAction(owner.page, kInformationAction);
  korvane::ui::SetModalRunner(std::move(previous));
  prtpage::WinProc(&owner, WM_DESTROY, 0, 0);
  destroy(&ui);
  korvane::config::RemovePrinter(handle);
  korvane::QueryRoute::Detach(info.PrinterName);

  if (!supported) throw HostError(module->Path() + " offers no printer-information action");
  if (!captured.opened) throw HostError("the printer-information dialog did not open");
  if (!captured.refreshed)
    throw HostError("printer " + printer + " gave no information: " + monitor.LastFailure().ToUtf8());
  std::printf("printer %s:\n", printer.c_str());
  PrintTabs(captured.tabs);
  return 0;
}

RegisterCommand registerInfo("info", "--printer tcp://HOST:PORT", RunInfo);

}  // namespace
}  // namespace drvhost
