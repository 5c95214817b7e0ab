/*
 * Controls that connect the print-ticket framework to the job configuration and to the slots of
 * the online settings block. Initialize_Derived loads a control from its slot, dividing by the
 * scale, and Commit_Derived clamps the entry and multiplies it back into the same slot. The limits
 * of a slot are in control units, so clamping has to come before scaling. Without an online
 * configuration the settings controls show zeros and commit nothing.
 */
#include "ThpPropertyControls.h"

#include <cmath>

#include "extconfig.h"
#include "extui.h"
#include "korvane/config_base/UControls.h"

namespace {

// A float taken to an int: truncated or rounded half away from zero, saturated at the int range.
int Saturated(double v) {
  // NaN and values outside the int range are dealt with before the cast, since converting them to
  // int is undefined behaviour. The lowest int is written as a subtraction because 2147483648 does
  // not fit an int literal.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}
int Truncated(float v) { return Saturated(std::trunc(static_cast<double>(v))); }
// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3, whereas Truncated turns -2.7 into
// -2.
int Rounded(double v) { return Saturated(std::round(v)); }

// Printer units per control unit; a scale of 0 counts as 1 both ways, so it never wipes a value.
double Scale(const SettingSlot& s) { return s.scale != 0 ? s.scale : 1.0; }
// With a scale of 10, a stored 150 is shown as 15, and committing 15 stores 150 again.
double Shown(const SettingSlot& s) { return static_cast<double>(s.value) / Scale(s); }

// The slot indexes SettingTable directly, so it must be a valid row. The measurement boxes pass
// false and leave EditFlags as it was.
void SettingConfiguration(PrintPropertyControlConfig& config, const ThpSettingControl& what, bool withEditFlags) {
  ConfigureControl(config, SettingTable[what.slot].key, what.nameId, what.descriptionId);
  config.DisplayType = 8;
  config.IsUserVisible = true;
  if (withEditFlags) config.EditFlags = 8;
}

}  // namespace

// Returns a pointer into the live settings block, not a copy, so a commit through it changes the
// block itself. Callers have to handle null.
SettingSlot* ThpControlSlot(ExtPrintPropertyControl& control, std::size_t slot) {
  return control.m_onlineConfig != nullptr && slot < SettingCount ? &control.m_onlineConfig->m_parameters.slots[slot]
                                                                   : nullptr;
}

// ---- PrintOption ----

PropertyControl_PrintOption::~PropertyControl_PrintOption() = default;

void PropertyControl_PrintOption::GetControlConfiguration(PrintPropertyControlConfig& config) {
  ConfigureControl(config, "PrintOption", 10401, 10403);
}

void PropertyControl_PrintOption::Initialize_Derived() {
  AddListItem(ULocale::GetString(10434), 0);
  AddListItem(ULocale::GetString(10435), 1);
  auto* config = static_cast<extconfig*>(DriverObjects().GetConfig());
  // Any nonzero PrintOption selects item 1, and a missing configuration selects item 0. The items
  // are added first so that the selection has something to refer to.
  SetSelectedOption(config != nullptr && config->PrintOption != 0 ? 1 : 0);
}

void PropertyControl_PrintOption::Commit_Derived() {
  auto* config = static_cast<extconfig*>(DriverObjects().GetConfig());
  if (config != nullptr) config->PrintOption = GetSelectedOption() != 0 ? 1 : 0;
}

PropertyControl_PrintOption* PropertyControl_PrintOption::Create() { return new PropertyControl_PrintOption; }

// ---- range ----

void ThpSettingRange::GetControlConfiguration(PrintPropertyControlConfig& config) {
  SettingConfiguration(config, what_, true);
}

void ThpSettingRange::Initialize_Derived() {
  const SettingSlot* s = ThpControlSlot(*this, what_.slot);
  // Limits are used as they stand and only the value is divided by the scale. A maximum of 9.9 is
  // offered as 9, the last whole number within it.
  SetRange(m_range, s ? Truncated(s->minimum) : 0, s ? Truncated(s->maximum) : 0, 1, s ? Rounded(Shown(*s)) : 0);
}

// Repeats the whole set-up, limits as well as value, so the control shows what its slot holds now.
void ThpSettingRange::Initialize_OnlineConfig() { Initialize_Derived(); }

void ThpSettingRange::Commit_Derived() {
  SettingSlot* s = ThpControlSlot(*this, what_.slot);
  if (s == nullptr) return;
  int v = m_range.GetCurrentValue();
  // An entry beyond a limit takes the truncated limit, the same number that Initialize_Derived
  // offered. With a maximum of 20 and a scale of 10, an entry of 25 becomes 20 and is stored as
  // 200.
  if (s->minimum > static_cast<float>(v)) v = Truncated(s->minimum);
  if (static_cast<float>(v) > s->maximum) v = Truncated(s->maximum);
  s->value = static_cast<float>(v * Scale(*s));
}

// ---- decimal range ----

void ThpSettingDecimal::GetControlConfiguration(PrintPropertyControlConfig& config) {
  SettingConfiguration(config, what_, true);
}

void ThpSettingDecimal::Initialize_Derived() {
  const SettingSlot* s = ThpControlSlot(*this, what_.slot);
  SetRange(m_range, s ? s->minimum : 0, s ? s->maximum : 0, 0.1, s ? Shown(*s) : 0);
}

void ThpSettingDecimal::Initialize_OnlineConfig() { Initialize_Derived(); }

void ThpSettingDecimal::Commit_Derived() {
  SettingSlot* s = ThpControlSlot(*this, what_.slot);
  if (s == nullptr) return;
  float v = static_cast<float>(m_range.GetCurrentValue());
  // std::fmax returns its other argument when one is NaN, so a NaN entry ends up as the minimum.
  // With a maximum of 12.5 and a scale of 10, an entry of 13 is stored as 125.
  v = std::fmax(s->minimum, v);
  v = std::fmin(s->maximum, v);
  s->value = static_cast<float>(v * Scale(*s));
}

// ---- measurement box ----

void ThpSettingMeasurement::GetControlConfiguration(PrintPropertyControlConfig& config) {
  SettingConfiguration(config, what_, false);
}

// The limits and the value are both given in control units, as in the range controls; only the
// value is divided by the scale.
void ThpSettingMeasurement::Initialize_Derived() {
  const SettingSlot* s = ThpControlSlot(*this, what_.slot);
  m_measurement.SetInternalMeasurementType(4);
  m_measurement.ValueRange().SetMinValue(s ? s->minimum : 0);
  m_measurement.ValueRange().SetMaxValue(s ? s->maximum : 0);
  m_measurement.SetValue(s ? Shown(*s) : 0);
}

void ThpSettingMeasurement::Initialize_OnlineConfig() { Initialize_Derived(); }

void ThpSettingMeasurement::Commit_Derived() {
  SettingSlot* s = ThpControlSlot(*this, what_.slot);
  if (s == nullptr) return;
  float v = static_cast<float>(m_measurement.GetValue());
  v = std::fmax(s->minimum, v);
  v = std::fmin(s->maximum, v);
  // With a maximum of 10 and a scale of 10, an entry of 12 is stored as 100, and the box is then
  // set back to 10.
  s->value = static_cast<float>(v * Scale(*s));
  // The control shows the value as stored (clamped).
  if (Shown(*s) != m_measurement.GetValue()) m_measurement.SetValue(Shown(*s));
}

// ---- the fifteen settings controls ----

#define THP_SETTING_CONTROL(NAME, KIND, SLOT, NAME_ID, DESCRIPTION_ID)      \
  NAME::NAME() : KIND(ThpSettingControl{SLOT, NAME_ID, DESCRIPTION_ID}) {}  \
  NAME::~NAME() = default;                                                  \
  NAME* NAME::Create() { return new NAME; }

// Slots run from 0 to 14, each used once, in the order of the fields on the configuration pages.
// The slot decides which value is edited and which table key is used, so a wrong number would edit
// another setting. The kind must be the base class given in the header, because the constructor
// initialises it by name.
THP_SETTING_CONTROL(PropertyControl_PrintSpeed, ThpSettingRange, 0, 10405, 10407)
THP_SETTING_CONTROL(PropertyControl_HeadPressure, ThpSettingDecimal, 1, 10412, 10407)
THP_SETTING_CONTROL(PropertyControl_Contrast, ThpSettingRange, 2, 10409, 10436)
THP_SETTING_CONTROL(PropertyControl_Preheat, ThpSettingRange, 3, 10411, 10436)
THP_SETTING_CONTROL(PropertyControl_Economy, ThpSettingRange, 4, 10414, 10416)
THP_SETTING_CONTROL(PropertyControl_RetructionOffset, ThpSettingMeasurement, 5, 10420, 10416)
THP_SETTING_CONTROL(PropertyControl_ColumnWidth, ThpSettingRange, 6, 10433, 10437)
THP_SETTING_CONTROL(PropertyControl_NumberOfColumns, ThpSettingRange, 7, 10418, 10437)
THP_SETTING_CONTROL(PropertyControl_XOffset, ThpSettingMeasurement, 8, 10426, 10422)
THP_SETTING_CONTROL(PropertyControl_YOffset, ThpSettingMeasurement, 9, 10427, 10422)
THP_SETTING_CONTROL(PropertyControl_HeadPositionOffset, ThpSettingMeasurement, 10, 10428, 10422)
THP_SETTING_CONTROL(PropertyControl_Delay, ThpSettingRange, 11, 10429, 10438)
THP_SETTING_CONTROL(PropertyControl_HeadDown, ThpSettingRange, 12, 10430, 10423)
THP_SETTING_CONTROL(PropertyControl_HeadUp, ThpSettingRange, 13, 10431, 10423)
THP_SETTING_CONTROL(PropertyControl_CurrentAdjust, ThpSettingRange, 14, 10432, 10423)

#undef THP_SETTING_CONTROL
