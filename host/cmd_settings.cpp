// drvhost settings --model FILE --printer tcp://HOST:PORT KEY=VALUE...: writes a printer's own
// settings as the framework's configuration sheet does. The settings are read from the printer
// first (when that fails nothing is written, so defaults never overwrite the printer), each value
// is applied through the print-ticket control of its key, then all of them are written back and
// the registry copy is saved; what was written is printed.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "commands.h"
#include "config_module.h"
#include "job_settings.h"
#include "korvane/config_base/PortMonitor.h"
#include "korvane/config_base/PrintPropertyControl.h"
#include "korvane/config_base/Printers.h"
#include "korvane/config_base/QueryRoute.h"
#include "korvane/config_base/prtui.h"
#include "korvane/driver_core/Debug.h"
#include "printer_model.h"
#include "settings_arguments.h"

namespace drvhost {

// Splits each argument at its first '=', so "A=B=C" gives key A with value "B=C", and "A=" gives
// an empty value. The order of the arguments is kept, and it is the order in which RunSettings
// applies them.
std::vector<std::pair<std::string, std::string>> ParseSettingArguments(const std::vector<std::string>& arguments) {
  std::vector<std::pair<std::string, std::string>> out;
  std::map<std::string, bool> seen;
  for (const std::string& a : arguments) {
    const auto eq = a.find('=');
    if (eq == std::string::npos) throw HostError("settings: '" + a + "' is not KEY=VALUE");
    const std::string key = a.substr(0, eq);
    if (key.empty()) throw HostError("settings: '" + a + "' has no key");
    // Looking up a new key inserts it as false, so the test passes the first time and throws on
    // the second.
    if (seen[key]) throw HostError("settings: \"" + key + "\" is given twice");
    seen[key] = true;
    out.emplace_back(key, a.substr(eq + 1));
  }
  if (out.empty()) throw HostError("settings: no KEY=VALUE given");
  return out;
}

namespace {

struct SettingsOptions {
  std::string printer;
  std::string model;
  std::vector<std::string> values;
};

// A value as the job format would give it: a JSON number, true or false, or else the text.
nlohmann::json AsJson(const std::string& text) {
  // Text such as 12 or true becomes a typed value. Text that fails to parse, such as 007, and
  // valid JSON of another kind, such as null or [1], falls through and is returned unchanged as a
  // string.
  try {
    nlohmann::json j = nlohmann::json::parse(text);
    if (j.is_number() || j.is_boolean()) return j;
  } catch (const nlohmann::json::exception&) {
  }
  return text;
}

// Works in three stages: check all arguments, attach the printer to the module's surroundings,
// then load, change and commit inside one try block. Whatever is attached is detached on both ways
// out.
int RunSettings(const SettingsOptions& options, const GlobalOptions& global) {
  const auto values = ParseSettingArguments(options.values);
  const PrinterAddress printer = ParsePrinterAddress(options.printer);
  const PrinterSetup setup = ResolvePrinter("settings", options.model);
  const Family& family = *setup.family;
  // An unset isPrinterSetting means the family has no settings to write. Each key is then tested
  // before the module is loaded, so one bad key stops the whole command without contacting the
  // printer.
  if (!family.isPrinterSetting) throw HostError("family " + std::string(family.code) + " has no printer settings");
  for (const auto& [key, value] : values)
    if (!family.isPrinterSetting(key))
      throw HostError("settings: \"" + key + "\" is not a printer setting of the " + family.code + " family");
  auto module = ConfigModule::Load(family, global.moduleDir);
  auto* open = module->Export<prtui*(HANDLE)>("DAL_Printer_Open");
  auto* destroy = module->Export<void(prtui**)>("DestroyPrinterUiData");
  auto port = ConnectPrinter(printer);
  const PrinterInfo& info = setup.info;
  korvane::PortMonitor monitor(info, port.get());
  if (!monitor.IsReady()) throw HostError(module->Path() + ": " + monitor.Error().ToUtf8());

  // The module's diagnostics say when writing or saving failed.
  std::string diagnostics;
  // The sink refers to local variables, so the previous one must be put back before this function
  // returns. The text is collected even without --verbose, because the outcome of the commit is
  // judged from it below.
  auto previous = korvane::SetDebugSink([&](const OString& text) {
    diagnostics += text.ToUtf8();
    if (global.verbose) std::fprintf(stderr, "%s", text.ToUtf8().c_str());
  });
  // The monitor is attached under the printer's name and the handle made before the module's open
  // call, which needs that handle. The session is kept to read back the requests recorded on it.
  korvane::QuerySession* session = korvane::QueryRoute::Attach(info.PrinterName, &monitor);
  HANDLE handle = korvane::config::AddPrinter(info, "TCP/IP");
  prtui* ui = open(handle);
  std::string failure;
  std::vector<std::string> written;
  try {
    if (ui == nullptr || ui->GetControlFactory() == nullptr) throw HostError(module->Path() + " made no controls");
    // Anything but 1 leaves through the catch block before a control is touched or the commit is
    // reached.
    if (ui->LoadOnlineConfiguration(nullptr, 0) != 1)
      throw HostError("printer " + printer.text + " gave no settings: " +
                      (monitor.LastFailure().IsEmpty() ? std::string("a reply was unusable") : monitor.LastFailure().ToUtf8()) +
                      "; nothing written");
    PrintPropertyControlFactory& factory = *ui->GetControlFactory();
    for (const auto& [key, value] : values) {
      PrintPropertyControl* control = factory.GetProperty(OString::FromUtf8(key));
      if (control == nullptr) throw HostError("settings: unknown key \"" + key + "\"");
      const std::string text = PrintTicketValueText(*control, key, AsJson(value), "");
      if (!factory.ApplyPrintTicketValue(OString::FromUtf8(key), OString::FromUtf8(text)))
        throw HostError("settings: \"" + key + "\" " + value + " was not taken by its control");
    }
    // Reached only when every value was taken by its control: if the third of three is refused,
    // the first two are not committed either.
    ui->CommitPrintTicketPrinterConfiguration(nullptr);
    // Turns each recorded request into a printable line by dropping bytes outside 0x20 to 0x7E: 02
    // 41 42 03 becomes "AB". The lines are copied here because the session is not used after the
    // detach.
    for (const auto& r : session->Requests()) {
      std::string line;
      for (BYTE b : r.bytes)
        if (b >= 0x20 && b < 0x7F) line += static_cast<char>(b);
      written.push_back(line);
    }
    // The commit's result is not returned here, so failure is recognised by the method names in
    // the diagnostics. A failed write is looked for first and hides a failed save. The message is
    // stored, not thrown, so that the normal teardown and the list of written lines come before
    // it.
    if (diagnostics.find("WriteSettingsToPrinter") != std::string::npos)
      failure = "writing the settings to printer " + printer.text + " failed: " + monitor.LastFailure().ToUtf8();
    else if (diagnostics.find("SaveSettingsToRegistry") != std::string::npos)
      failure = "the settings were written but could not be saved in the printer's registry" +
                (info.Registry.IsEmpty() ? std::string(" (the model file names no [Printer] Registry)") : std::string());
  } catch (...) {
    // Teardown runs in the reverse order of the setup: the module's object goes before its handle,
    // the handle before the route, and the debug sink last, so messages during teardown still
    // reach it. The exception then continues unchanged.
    destroy(&ui);
    korvane::config::RemovePrinter(handle);
    korvane::QueryRoute::Detach(info.PrinterName);
    korvane::SetDebugSink(previous);
    throw;
  }
  destroy(&ui);
  korvane::config::RemovePrinter(handle);
  korvane::QueryRoute::Detach(info.PrinterName);
  korvane::SetDebugSink(previous);
  for (const std::string& line : written) std::printf("wrote %s\n", line.c_str());
  // Thrown after the lines are printed, so the user sees which requests were recorded even when
  // the command fails.
  if (!failure.empty()) throw HostError(failure);
  std::printf("%zu settings written to %s and saved\n", written.size(), printer.text.c_str());
  return 0;
}

// VALUES is not marked as required; an empty list is reported by ParseSettingArguments with its
// own message.
std::function<int()> SetupSettings(CLI::App& command, const GlobalOptions& global) {
  auto options = std::make_shared<SettingsOptions>();
  command.add_option("--printer", options->printer, "the printer")->type_name("tcp://HOST:PORT")->required();
  command.add_option("--model", options->model, "the printer's model file; it names the family")->type_name("FILE");
  command.add_option("VALUES", options->values, "settings to write")->type_name("KEY=VALUE");
  return [options, &global] { return RunSettings(*options, global); };
}

const RegisterCommand registration("settings", "write a printer's own settings (read, changed, written, saved)",
                                   &SetupSettings);

}  // namespace
}  // namespace drvhost
