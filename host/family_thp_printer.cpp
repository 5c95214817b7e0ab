// The THP family's printer link in drvhost: after a page's unit that ends in the status request
// the printer's reply is read from the port and its state shown, and drvhost info reads the
// fifteen settings through the configuration module's user-interface object.
#include "family_thp_printer.h"

#include <cstdio>
#include <string>

#include "commands.h"
#include "config_module.h"
#include "korvane/config_base/PortMonitor.h"
#include "korvane/config_base/Printers.h"
#include "korvane/config_base/QueryRoute.h"
#include "korvane/config_base/UControls.h"
#include "korvane/config_base/prtui.h"

namespace drvhost {
namespace {

// What every THP page's second unit ends with: SOH "RequestStatus=" STX ETX ETB, a line end.
bool EndsInStatusRequest(const Unit& unit) {
  static const std::string kRequest = "\x01RequestStatus=\x02\x03\x17";
  std::string tail(unit.end() - static_cast<std::ptrdiff_t>(std::min(unit.size(), kRequest.size() + 2)), unit.end());
  if (tail.size() >= 2 && tail.compare(tail.size() - 2, 2, "\r\n") == 0) tail.resize(tail.size() - 2);
  return tail.size() >= kRequest.size() && tail.compare(tail.size() - kRequest.size(), kRequest.size(), kRequest) == 0;
}

std::string Codes(const CommunicationLayer::StatusResponse& status) {
  std::string out;
  char buffer[16];
  for (DWORD code : status.GetStatusCodes()) {
    std::snprintf(buffer, sizeof buffer, " 0x%08X", static_cast<unsigned>(code));
    out += buffer;
  }
  return out.empty() ? " none" : out;
}

// The settings the printer is asked for, in the order of the module's table, with the locale
// text that names each query.
struct SettingName {
  int label;
  int id;
  const char* key;
};
constexpr SettingName kSettings[] = {
    {10404, 25, "PrintSpeed"},      {10406, 235, "HeadPreassure"},    {10408, 60, "Contrast"},
    {10410, 121, "Preheat"},        {10413, 83, "Economy"},           {10415, 94, "RetractionOffset"},
    {10574, 229, "ColumnWidth"},    {10575, 228, "NumberOfColumns"},  {10417, 58, "XOffset"},
    {10419, 93, "YOffset"},         {10421, 245, "HeadPositionOffset"}, {10424, 119, "Delay"},
    {10576, 86, "HeadDown"},        {10577, 85, "HeadUp"},            {10578, 95, "CurrentAdjust"},
};

// "value 100, 50 to 1000, scale 1" from a reply SOH "SettingsById=" id, value, x, scale, min, max ETB.
std::string ShowReply(const OBuffer<BYTE>& reply) {
  std::string text(reply.GetData(), reply.GetData() + reply.GetSize());
  const auto eq = text.find('=');
  const auto etb = text.rfind('\x17');
  if (eq == std::string::npos || etb == std::string::npos || etb < eq) return "(unreadable reply)";
  std::vector<std::string> f(1);
  for (char c : text.substr(eq + 1, etb - eq - 1)) {
    if (c == ',') f.emplace_back();
    else f.back() += c;
  }
  if (f.size() < 6) return "(unreadable reply)";
  return f[1] + " (" + f[4] + " to " + f[5] + ", scale " + f[3] + ")";
}

}  // namespace

std::string ReadThpPageStatus(const Unit& unit, std::size_t index, korvane::IPort& port, const PrinterInfo& info) {
  if (!EndsInStatusRequest(unit)) return {};
  const std::string page = "page " + std::to_string(index / 2 + 1);
  korvane::PortMonitor monitor(info, &port);
  if (!monitor.IsReady()) return monitor.Error().ToUtf8();
  CommunicationLayer::StatusResponse status;
  if (!monitor.ReadStatusReply(status)) return page + " gave no status: " + monitor.LastFailure().ToUtf8();
  std::printf("%s: printer state, status codes:%s\n", page.c_str(), Codes(status).c_str());
  return {};
}

int ShowThpSettings(const PrinterInfo& info, const PrinterAddress& printer, const std::string& moduleDir) {
  auto module = ConfigModule::Load(*FindFamily("THP"), moduleDir);
  auto* open = module->Export<prtui*(HANDLE)>("DAL_Printer_Open");
  auto* destroy = module->Export<void(prtui**)>("DestroyPrinterUiData");
  auto port = ConnectPrinter(printer);
  korvane::PortMonitor monitor(info, port.get());
  if (!monitor.IsReady()) throw HostError(module->Path() + ": " + monitor.Error().ToUtf8());
  korvane::QuerySession* session = korvane::QueryRoute::Attach(info.PrinterName, &monitor);
  HANDLE handle = korvane::config::AddPrinter(info, "TCP/IP");
  prtui* ui = open(handle);
  const int loaded = ui != nullptr ? ui->LoadOnlineConfiguration(nullptr, 0) : 3;
  std::vector<std::string> lines;
  for (const SettingName& s : kSettings) {
    OBuffer<BYTE> reply;
    session->QueryResponseBinary(ULocale::GetString(s.label), reply);
    lines.push_back(std::string("  ") + s.key + " (" + std::to_string(s.id) + "): " + ShowReply(reply));
  }
  destroy(&ui);
  korvane::config::RemovePrinter(handle);
  const std::string failure = monitor.LastFailure().ToUtf8();
  korvane::QueryRoute::Detach(info.PrinterName);
  if (loaded != 1)
    throw HostError("printer " + printer.text + " gave no settings" + (failure.empty() ? std::string(" (a reply was unusable)") : ": " + failure));
  std::printf("printer %s settings:\n", printer.text.c_str());
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace drvhost
