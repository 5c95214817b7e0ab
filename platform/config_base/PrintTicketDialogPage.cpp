/*
 * Copies values between print property controls and dialog widgets in both directions.
 * InitializeDialogControl loads a widget from its control; CommitFromDialog reads the widget back,
 * clamps the value where the control has a range, stores it and calls the control's Commit. Both
 * find the control's kind by dynamic_cast and do nothing when it does not suit the widget.
 * CanCommit gates the way back, so while the control's factory has commits disabled, the control
 * keeps its value.
 */
#include "korvane/config_base/PrintTicketDialogPage.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "korvane/driver_core/Measurement.h"

// control must not be null; the callers have already ruled that out through their dynamic_cast.
void PrintTicketDialogPage::Follow(UControl& dialogControl, PrintPropertyControl* control) {
  dialogControl.Enable(control->IsEnabled());
  dialogControl.Show(control->IsVisible());
}

void PrintTicketDialogPage::InitializeDialogControl(URadioButton_Data<int>& group, PrintPropertyControl* control) {
  auto* options = dynamic_cast<PrintPropertyControl_Options*>(control);
  // The cast also yields null for a null control, so this one test covers a missing control and
  // one of the wrong kind.
  if (options == nullptr) return;
  ++initializes_;
  group.SetSelectedData(options->GetSelectedOption());
  group.Enable(control->IsEnabled());
}

void PrintTicketDialogPage::InitializeDialogControl(UCheckBox& box, PrintPropertyControl* control) {
  auto* check = dynamic_cast<PrintPropertyControl_CheckBox*>(control);
  if (check == nullptr) return;
  ++initializes_;
  box.SetCheck(check->m_checked ? 1 : 0);
  Follow(box, control);
}

void PrintTicketDialogPage::InitializeDialogControl(UComboBox& combo, PrintPropertyControl* control) {
  auto* options = dynamic_cast<PrintPropertyControl_Options*>(control);
  if (options == nullptr) return;
  ++initializes_;
  combo.ResetContent();
  const PrintPropertyOptionList& list = options->GetOptionList();
  for (int i = 0; i < list.GetCount(); ++i) combo.AddString(list.GetAt(i).text, list.GetAt(i).value);
  // The list index serves as the row number, so the combo must keep the rows in the order they
  // were added. A selected value that is missing from the list gives -1.
  combo.SetCurSel(list.Find(options->GetSelectedOption()));
  Follow(combo, control);
}

void PrintTicketDialogPage::InitializeDialogControl(UEdit& edit, PrintPropertyControl* control, bool) {
  if (auto* range = dynamic_cast<PrintPropertyControl_Range*>(control)) {
    edit.AddSpin(range->m_range.GetMinValue(), range->m_range.GetMaxValue());
    edit.SetInt(range->m_range.GetCurrentValue());
  } else if (auto* decimal = dynamic_cast<PrintPropertyControl_DecimalRange*>(control)) {
    // Two fixed decimals, so 2.5 is shown as 2.50.
    edit.SetText(Korvane::PrintTicketLib::XmlString().SetDouble(decimal->m_range.GetCurrentValue(), 2, true).GetText());
  } else if (auto* measurement = dynamic_cast<PrintPropertyControl_MeasurementBox*>(control)) {
    if (measurement->m_measurement.IsPlainNumber())
      edit.SetText(Korvane::PrintTicketLib::XmlString().SetDouble(measurement->m_measurement.GetValue(), 1, true).GetText());
    else
      edit.SetText(Measurement(measurement->m_measurement.GetMicrons()).Text(OString("0.2 mm")));
  } else {
    return;
  }
  ++initializes_;
  Follow(edit, control);
}

// A control without a factory may commit. skipped_ counts the refusals caused by disabled commits,
// not null controls.
bool PrintTicketDialogPage::CanCommit(PrintPropertyControl* control) {
  if (control == nullptr) return false;
  PrintPropertyControlFactory* group = control->GetFactory();
  if (group != nullptr && !group->AreCommitsEnabled()) {
    ++skipped_;
    return false;
  }
  return true;
}

bool PrintTicketDialogPage::CommitFromDialog(URadioButton_Data<int>& group, PrintPropertyControl* control) {
  auto* options = dynamic_cast<PrintPropertyControl_Options*>(control);
  if (options == nullptr || !CanCommit(control)) return false;
  int value = 0;
  // The value is read into a local first, so a failed read leaves the control as it was.
  if (!group.GetSelectedData(value)) return false;
  options->SetSelectedOption(value);
  control->Commit();
  ++commits_;
  return true;
}

bool PrintTicketDialogPage::CommitFromDialog(UCheckBox& box, PrintPropertyControl* control) {
  auto* check = dynamic_cast<PrintPropertyControl_CheckBox*>(control);
  if (check == nullptr || !CanCommit(control)) return false;
  check->m_checked = box.GetCheck() != 0;
  control->Commit();
  ++commits_;
  return true;
}

bool PrintTicketDialogPage::CommitFromDialog(UComboBox& combo, PrintPropertyControl* control) {
  auto* options = dynamic_cast<PrintPropertyControl_Options*>(control);
  if (options == nullptr || !CanCommit(control)) return false;
  int index = combo.GetCurSel();
  if (index < 0) return false;
  // The item data is the option value that InitializeDialogControl stored with the row, so no
  // lookup by text is needed.
  options->SetSelectedOption(static_cast<int>(combo.GetItemData(index)));
  control->Commit();
  ++commits_;
  return true;
}

bool PrintTicketDialogPage::CommitFromDialog(UEdit& edit, PrintPropertyControl* control) {
  if (control == nullptr) return false;
  if (auto* range = dynamic_cast<PrintPropertyControl_Range*>(control)) {
    if (!CanCommit(control)) return false;
    std::string text = edit.GetText().ToUtf8();
    long value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Only the start of the text must be a number, so "12 pages" gives 12. A number too big for
    // long is refused here, while one that merely exceeds int is clamped below.
    if (result.ec != std::errc() || text.empty()) return false;
    if (value < INT32_MIN) value = INT32_MIN;
    if (value > INT32_MAX) value = INT32_MAX;
    range->m_range.SetCurrentValue(range->m_range.Clamp(static_cast<int>(value)));
  } else if (auto* decimal = dynamic_cast<PrintPropertyControl_DecimalRange*>(control)) {
    if (!CanCommit(control)) return false;
    // NaN as the fallback marks unreadable text, since a number such as 0 could be a real entry.
    double value = Korvane::PrintTicketLib::XmlString(edit.GetText()).GetDouble(std::nan(""));
    if (std::isnan(value)) return false;
    decimal->m_range.SetCurrentValue(decimal->m_range.Clamp(value));
  } else if (auto* measurement = dynamic_cast<PrintPropertyControl_MeasurementBox*>(control);
             measurement != nullptr && measurement->m_measurement.IsPlainNumber()) {
    if (!CanCommit(control)) return false;
    double value = Korvane::PrintTicketLib::XmlString(edit.GetText()).GetDouble(std::nan(""));
    if (std::isnan(value)) return false;
    // Uses the value and its range to match the GetValue that filled the edit; the length branch
    // below works in microns instead.
    measurement->m_measurement.SetValue(measurement->m_measurement.ValueRange().Clamp(value));
  } else if (auto* measurement = dynamic_cast<PrintPropertyControl_MeasurementBox*>(control)) {
    if (!CanCommit(control)) return false;
    Measurement length;
    OString text = edit.GetText();
    text.Trim();
    // Text that does not parse as typed gets a second try with a unit added, so a bare 12 can be
    // read as "12 mm".
    if (!Measurement::Parse(text, length) && !Measurement::Parse(text + " mm", length)) return false;
    measurement->m_measurement.SetMicrons(measurement->m_measurement.Range().Clamp(length.Microns()));
  } else {
    return false;
  }
  // A branch that gets here has stored a value; the refusals have returned already and are not
  // counted in commits_.
  control->Commit();
  ++commits_;
  return true;
}

void PrintTicketDialogPage::DisableCommits(PrintPropertyControlGroup* group) {
  if (group != nullptr) group->DisableCommits();
}

void PrintTicketDialogPage::EnableCommits(PrintPropertyControlGroup* group) {
  if (group != nullptr) group->EnableCommits();
}
