/*
 * Applies a job's settings to the print-ticket controls of a family's configuration module and
 * keeps the resulting record alive. Apply loads the module, creates and initialises its
 * user-interface object for a printer, then turns each JSON value into print-ticket text with
 * ValueText and gives it to the matching control. The module, printer and user-interface object
 * are held in State, which the returned AppliedSettings owns, so Record can be read for as long as
 * that object lives.
 */
#include "job_settings.h"

#include <charconv>
#include <cmath>

#include "commands.h"
#include "config_module.h"

#include "korvane/config_base/Printers.h"
#include "korvane/config_base/PrintPropertyControl.h"
#include "korvane/config_base/prtui.h"
#include "korvane/driver_core/Measurement.h"

namespace drvhost {

struct AppliedSettings::State {
  std::unique_ptr<ConfigModule> module;  // unloaded last
  HANDLE printer = nullptr;
  void (*destroyUi)(prtui**) = nullptr;
  prtui* ui = nullptr;

  // The order matters: the user-interface object was initialised with the printer, so it goes
  // first. destroyUi points into the module, which is released only after this body, when the
  // members are destroyed. The null tests let a State that Apply abandoned halfway be cleaned up
  // too.
  ~State() {
    if (ui != nullptr && destroyUi != nullptr) destroyUi(&ui);
    if (printer != nullptr) korvane::config::RemovePrinter(printer);
  }
};

namespace {

using nlohmann::json;

// Without a precision, to_chars gives the shortest text that reads back as the same double, with a
// point whatever the locale: 0.1 gives "0.1" and 2.0 gives "2". That form fits in 32 characters
// for any double, so the result needs no error check.
std::string Number(double value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The print-ticket text of a setting's value for its control, checked against what the control
// accepts. Throws HostError naming the key.
std::string ValueText(PrintPropertyControl& control, const std::string& key, const json& value,
                      const std::string& where) {
  // `where` is put directly before "settings: " in the message, so it must bring its own
  // separator.
  const std::string name = "\"" + key + "\"";
  auto fail = [&](const std::string& what) -> void { throw HostError(where + "settings: " + name + " " + what); };
  const std::string shown = value.dump();

  if (auto* options = dynamic_cast<PrintPropertyControl_Options*>(&control)) {
    const PrintPropertyOptionList& list = options->GetOptionList();
    // An option may also be named by its text (a parameter set by its name).
    if (value.is_string()) {
      // The names are gathered while searching, so after a miss the message can list them all. The
      // match is exact, the first option with that text wins, and the option's number is returned,
      // not its text.
      std::string names;
      for (int i = 0; i < list.GetCount(); ++i) {
        const std::string text = list.GetAt(i).text.ToUtf8();
        if (text == value.get<std::string>()) return std::to_string(list.GetAt(i).value);
        names += (i ? ", \"" : "\"") + text + "\"";
      }
      std::string numbers;
      for (int i = 0; i < list.GetCount(); ++i) numbers += (i ? ", " : "") + std::to_string(list.GetAt(i).value);
      fail("must be an integer (one of " + numbers + ") or the name of an option (" + names + "), not " + shown);
    }
    std::string allowed;
    for (int i = 0; i < list.GetCount(); ++i) allowed += (i ? ", " : "") + std::to_string(list.GetAt(i).value);
    if (!value.is_number_integer()) fail("must be an integer, one of " + allowed);
    const long long number = value.get<long long>();
    // The range test must come before the cast: 4294967297 would narrow to 1 and could match an
    // option that was never asked for.
    if (number < INT32_MIN || number > INT32_MAX || list.Find(static_cast<int>(number)) < 0)
      fail(shown + " is out of range (one of " + allowed + ")");
    return std::to_string(number);
  }
  if (dynamic_cast<PrintPropertyControl_CheckBox*>(&control) != nullptr) {
    // Both spellings give the same ticket text: true and 1 become "1", false and 0 become "0". A
    // value written 1.0 is a floating-point number in JSON and is refused.
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (!value.is_number_integer()) fail("must be true, false, 1 or 0");
    const long long number = value.get<long long>();
    if (number != 0 && number != 1) fail(shown + " is out of range (true, false, 1 or 0)");
    return std::to_string(number);
  }
  if (auto* range = dynamic_cast<PrintPropertyControl_Range*>(&control)) {
    // A whole number written as 5.0 is refused as well, since the parser stores it as floating
    // point.
    if (!value.is_number_integer()) fail("must be an integer");
    const long long number = value.get<long long>();
    const auto& limits = range->m_range;
    if (number < limits.GetMinValue() || number > limits.GetMaxValue())
      fail(shown + " is out of range (" + std::to_string(limits.GetMinValue()) + " to " +
           std::to_string(limits.GetMaxValue()) + ")");
    return std::to_string(number);
  }
  if (auto* decimal = dynamic_cast<PrintPropertyControl_DecimalRange*>(&control)) {
    // Integers are welcome here: 3 is read as a double and comes out as "3".
    if (!value.is_number()) fail("must be a number");
    const double number = value.get<double>();
    const auto& limits = decimal->m_range;
    if (!std::isfinite(number) || !limits.IsInRange(number))
      fail(shown + " is out of range (" + Number(limits.GetMinValue()) + " to " + Number(limits.GetMaxValue()) + ")");
    return Number(number);
  }
  // A measurement box can hold a bare number or a length. This branch takes the bare numbers and
  // must stay ahead of the next one, which accepts every measurement box and demands a string.
  if (auto* measurement = dynamic_cast<PrintPropertyControl_MeasurementBox*>(&control);
      measurement != nullptr && measurement->m_measurement.IsPlainNumber()) {
    if (!value.is_number()) fail("must be a number");
    const double number = value.get<double>();
    const auto& limits = measurement->m_measurement.ValueRange();
    if (!std::isfinite(number) || !limits.IsInRange(number))
      fail(shown + " is out of range (" + Number(limits.GetMinValue()) + " to " + Number(limits.GetMaxValue()) + ")");
    return Number(number);
  }
  if (auto* measurement = dynamic_cast<PrintPropertyControl_MeasurementBox*>(&control)) {
    if (!value.is_string()) fail("must be a length such as \"0.25 mm\"");
    Measurement length;
    if (!Measurement::Parse(OString::FromUtf8(value.get<std::string>()), length))
      fail("must be a length such as \"0.25 mm\", not " + shown);
    const auto& limits = measurement->m_measurement.Range();
    // The limits are in microns, so "0.25 mm" is compared as 250. The parsed length serves only
    // for this check; the text returned is the user's own, unit included.
    if (!limits.IsInRange(length.Microns()))
      fail(shown + " is out of range (" + std::to_string(limits.GetMinValue()) + " to " +
           std::to_string(limits.GetMaxValue()) + " um)");
    return value.get<std::string>();
  }
  fail("is not a setting drvhost can apply");
  // Reached by no input, since fail throws, but the lambda is not marked as non-returning and the
  // function needs a return value.
  return {};
}

}  // namespace

// Gives other files the same conversion and checks as Apply, without a module being loaded or a
// value being applied.
std::string PrintTicketValueText(PrintPropertyControl& control, const std::string& key, const nlohmann::json& value,
                                 const std::string& where) {
  return ValueText(control, key, value, where);
}

AppliedSettings::AppliedSettings(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here because destroying the unique_ptr needs the complete State, which only this file
// has.
AppliedSettings::~AppliedSettings() = default;

// Do not use the pointer after this object is gone: its destruction also destroys the
// user-interface object that handed it out.
const prtconfig* AppliedSettings::Record() const { return state_->ui != nullptr ? state_->ui->GetConfig() : nullptr; }

std::unique_ptr<AppliedSettings> AppliedSettings::Apply(const json& settings, const Family& family,
                                                        const PrinterInfo& info, const std::string& moduleDir,
                                                        const std::string& where) {
  // Everything acquired from here on goes straight into `state`, so an exception at any later step
  // releases what exists so far.
  auto state = std::make_unique<State>();
  state->module = ConfigModule::Load(family, moduleDir);
  auto* create = state->module->Export<prtui*()>("CreatePrinterUiData");
  // Fetched before create() runs, so that State can destroy the object from the moment it exists.
  state->destroyUi = state->module->Export<void(prtui**)>("DestroyPrinterUiData");

  // The framework's user-interface object for the job's printer, set up as for a printer that is
  // opened: initialised for the printer, which registers its print-ticket controls.
  ApplyFamilyTexts(family);
  state->printer = korvane::config::AddPrinter(info, OString("FILE"));
  state->ui = create();
  // The tests rely on their order: init registers the controls, so the factory is asked for only
  // after init has succeeded. A failure still destroys the object through State.
  if (state->ui == nullptr || !state->ui->init(state->printer, nullptr, 0, 0) ||
      state->ui->GetControlFactory() == nullptr || state->ui->GetConfig() == nullptr)
    throw HostError(state->module->Path() + " made no print-ticket controls for the printer");
  PrintPropertyControlFactory& factory = *state->ui->GetControlFactory();

  // The JSON library keeps object keys sorted, so settings are applied in alphabetical order, not
  // in the order of the file. One bad setting throws and discards the whole state; the caller
  // never gets a partly applied result.
  for (auto it = settings.begin(); it != settings.end(); ++it) {
    const std::string& key = it.key();
    PrintPropertyControl* control = factory.GetProperty(OString::FromUtf8(key));
    // The framework's own media control chooses among the model's stocks; it is not a setting.
    if (control == nullptr || key == "MediaSize")
      throw HostError(where + "settings: unknown key \"" + key + "\" (no print-ticket control of the " + family.code +
                      " configuration module has it)");
    // The predicate is optional: a family that leaves it unset has no key refused here.
    if (family.isPrinterSetting && family.isPrinterSetting(key))
      throw HostError(where + "settings: \"" + key + "\" is a printer setting, not one of the job; write it with drvhost settings");
    const std::string text = ValueText(*control, key, it.value(), where);
    // The control has the last word: it may still turn down a text that passed ValueText.
    if (!factory.ApplyPrintTicketValue(OString::FromUtf8(key), OString::FromUtf8(text)))
      throw HostError(where + "settings: \"" + key + "\" " + it.value().dump() + " was not taken by its control");
  }
  return std::unique_ptr<AppliedSettings>(new AppliedSettings(std::move(state)));
}

}  // namespace drvhost
