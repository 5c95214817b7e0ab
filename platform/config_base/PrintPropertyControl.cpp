/*
 * Keeps print settings as a list of controls owned by a factory and applies print ticket values to
 * them by key. Adopt takes a control over, hands it the shared ui, model and config pointers, asks
 * it for its configuration and then fills it through Initialize. ApplyPrintTicketValue later finds
 * the control by key, converts the text to that control's kind of value, stores it and calls
 * Commit. Derived controls plug in through hooks that do nothing by default.
 */
#include "korvane/config_base/PrintPropertyControl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "korvane/config_base/prtui.h"
#include "korvane/driver_core/Measurement.h"
#include "korvane/driver_core/PrinterModel.h"

PrintPropertyControl::~PrintPropertyControl() = default;
void PrintPropertyControl::GetControlConfiguration(PrintPropertyControlConfig&) {}
void PrintPropertyControl::Initialize_Derived() {}
void PrintPropertyControl::Initialize_OnlineConfig() {}
void PrintPropertyControl::Commit_Derived() {}
void PrintPropertyControl::UpdateControl() {}
// A reset runs the initialization again, so Initialize_Derived must bear being called more than
// once.
void PrintPropertyControl::ResetControl() { Initialize(); }
void PrintPropertyControl::BindDriverObjects() {}

void PrintPropertyControl::Initialize() {
  ++initializes_;
  Initialize_Derived();
}

void PrintPropertyControl::Commit() {
  ++commits_;
  Commit_Derived();
}

void PrintPropertyControl::Attach(PrintPropertyControlFactory* factory, prtui* ui, PrinterModel* model,
                                  prtconfig* config) {
  factory_ = factory;
  ui_ = ui;
  model_ = model;
  config_ = config;
}

void PrintPropertyControl::SetConfiguration(const PrintPropertyControlConfig& configuration) {
  configuration_ = configuration;
  key_ = configuration.Key.GetText();
}

// Returns the index of the first option with this value, or -1 when there is none.
int PrintPropertyOptionList::Find(int value) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].value == value) return static_cast<int>(i);
  }
  return -1;
}

PrintPropertyControl_Radio::~PrintPropertyControl_Radio() = default;
PrintPropertyControl_DropList::~PrintPropertyControl_DropList() = default;
PrintPropertyControl_CheckBox::~PrintPropertyControl_CheckBox() = default;
PrintPropertyControl_Range::~PrintPropertyControl_Range() = default;
PrintPropertyControl_DecimalRange::~PrintPropertyControl_DecimalRange() = default;
PrintPropertyControl_MeasurementBox::~PrintPropertyControl_MeasurementBox() = default;
PrintPropertyControlGroup::~PrintPropertyControlGroup() = default;

void PrintPropertyControl_Options::Initialize() {
  // The old entries go first, since a second run of Initialize_Derived would otherwise add the new
  // ones beside them.
  options_.Clear();
  PrintPropertyControl::Initialize();
}

void PropertyControl_PageMediaSize::GetControlConfiguration(PrintPropertyControlConfig& config) {
  config.Key = Korvane::PrintTicketLib::XmlString("MediaSize");
}

void PropertyControl_PageMediaSize::Initialize_Derived() {
  prtui* ui = GetPrtUi();
  if (ui == nullptr) return;
  bool selected = false;
  for (const auto& stock : ui->GetStocks().GetValidStocks()) {
    if (checkStocks_) {
      Korvane::PrintTicketLib::PropertyBag bag;
      bag.SetInt(OString("stockID"), stock->GetFormID());
      // A refused stock is skipped before the selection is made, so the default is the first
      // allowed stock: if the first of three is refused, the second is selected.
      if (!ui->IsPrintTicketStockAllowed(bag)) continue;
    }
    AddListItem(stock->GetName(), stock->GetFormID());
    if (!selected) {
      SetSelectedOption(stock->GetFormID());
      selected = true;
    }
  }
}

PrintPropertyControlFactory::PrintPropertyControlFactory(prtui* ui, PrinterModel* model, prtconfig* config)
    : ui_(ui), model_(model), config_(config) {
  Adopt(new PropertyControl_PageMediaSize);
}

PrinterRegistry* PrintPropertyControlFactory::GetPrinterRegistry() const {
  // Built on first need and then kept. While the model is null or its registry is empty nothing is
  // cached, so a later call tries again. The factory keeps ownership of the result.
  if (!registry_ && model_ != nullptr && !model_->GetRegistry().IsEmpty())
    registry_ = std::make_unique<PrinterRegistry>(model_->GetRegistry());
  return registry_.get();
}

PrintPropertyControlFactory::~PrintPropertyControlFactory() {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) delete *it;
}

PrintPropertyControl* PrintPropertyControlFactory::GetProperty(const OString& key) const {
  // Searches from the newest, so a control adopted later under the same key hides an earlier one,
  // such as the MediaSize control from the constructor.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if ((*it)->GetKey() == key) return *it;
  }
  return nullptr;
}

void PrintPropertyControlFactory::RunOnlineConfiguration() {
  for (PrintPropertyControl* control : controls_) control->Initialize_OnlineConfig();
}

// Takes ownership of control, which must come from new and must not be adopted twice, because the
// destructor deletes each list entry. Null is ignored.
void PrintPropertyControlFactory::Adopt(PrintPropertyControl* control) {
  if (control == nullptr) return;
  controls_.push_back(control);
  // The pointers and driver objects must be in place before Initialize, as a control may fill
  // itself from them there.
  control->Attach(this, ui_, model_, config_);
  control->DriverObjects().SetPrtUi(ui_);
  control->BindDriverObjects();
  PrintPropertyControlConfig configuration;
  control->GetControlConfiguration(configuration);
  control->SetConfiguration(configuration);
  control->Initialize();
}

bool PrintPropertyControlFactory::Delete(PrintPropertyControl* control) {
  auto it = std::find(controls_.begin(), controls_.end(), control);
  // A pointer that is not in the list is left alone, so a control owned elsewhere is not deleted.
  if (it == controls_.end()) return false;
  controls_.erase(it);
  delete control;
  return true;
}

namespace {

// The whole text must be the number: "12mm" fails because result.ptr stops at the m. Empty text, a
// leading plus and a value too big for long fail as well.
bool ParseLong(const std::string& text, long& value) {
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// A finite decimal number: "nan" and "inf" are not values a print ticket can carry.
bool ParseDouble(const std::string& text, double& value) {
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value);
}

}  // namespace

// Returns false, with the control neither changed nor committed, for an unknown key or text that
// does not suit the control. A number that is not among the options is refused, while one outside
// a range is clamped.
bool PrintPropertyControlFactory::ApplyPrintTicketValue(const OString& key, const OString& value) {
  PrintPropertyControl* control = GetProperty(key);
  if (control == nullptr) return false;
  OString trimmed = value;
  trimmed.Trim();
  std::string text = trimmed.ToUtf8();
  if (auto* options = dynamic_cast<PrintPropertyControl_Options*>(control)) {
    long number = 0;
    // A number beyond the option values' type is no option, not the one its low bits name.
    if (!ParseLong(text, number) || number < INT32_MIN || number > INT32_MAX ||
        options->GetOptionList().Find(static_cast<int>(number)) < 0)
      return false;
    options->SetSelectedOption(static_cast<int>(number));
  } else if (auto* box = dynamic_cast<PrintPropertyControl_CheckBox*>(control)) {
    long number = 0;
    if (text == "true" || text == "false") {
      number = text == "true" ? 1 : 0;
    } else if (!ParseLong(text, number)) {
      return false;
    }
    box->m_checked = number != 0;
  } else if (auto* range = dynamic_cast<PrintPropertyControl_Range*>(control)) {
    long number = 0;
    if (!ParseLong(text, number)) return false;
    // Clamped to int before the cast, then to the control's range. With a 64-bit long, 4294967298
    // becomes 2147483647 first; a bare cast would turn it into 2.
    range->m_range.SetCurrentValue(range->m_range.Clamp(static_cast<int>(std::clamp<long>(number, INT32_MIN, INT32_MAX))));
  } else if (auto* decimal = dynamic_cast<PrintPropertyControl_DecimalRange*>(control)) {
    double number = 0;
    if (!ParseDouble(text, number)) return false;
    decimal->m_range.SetCurrentValue(decimal->m_range.Clamp(number));
  } else if (auto* measurement = dynamic_cast<PrintPropertyControl_MeasurementBox*>(control)) {
    Measurement length;
    if (!Measurement::Parse(trimmed, length)) return false;
    measurement->m_measurement.SetMicrons(measurement->m_measurement.Range().Clamp(length.Microns()));
  } else {
    return false;
  }
  control->Commit();
  return true;
}
