/*
 * Moves values between five print-ticket controls and one shared extconfig record.
 * GetControlConfiguration names a control, Initialize_Derived loads its field into the control's
 * state, and Commit_Derived writes that state back, narrowed to the field's width. The record is
 * looked up afresh for each of these copies. When there is none, the commits here do nothing.
 */
#include "MobPropertyControls.h"

#include "extconfig.h"
#include "extui.h"
#include "korvane/config_base/UControls.h"

// Can answer null, so every caller below tests the pointer before using it.
extconfig* MobConfigOf(const PrintPropertyControl& control) { return ExtConfigOf<extconfig>(control); }

// --- DownloadOption ---

PropertyControl_PrintOption::PropertyControl_PrintOption()
    : ExtPrintPropertyControl_DownloadOption({10400, 10401, 10422, 10423}) {}
PropertyControl_PrintOption::~PropertyControl_PrintOption() = default;
PropertyControl_PrintOption* PropertyControl_PrintOption::Create() { return new PropertyControl_PrintOption; }

// --- StrokesForwardDirection ---

PropertyControl_ForwardOffsetStrokes::~PropertyControl_ForwardOffsetStrokes() = default;
PropertyControl_ForwardOffsetStrokes* PropertyControl_ForwardOffsetStrokes::Create() {
  return new PropertyControl_ForwardOffsetStrokes;
}

void PropertyControl_ForwardOffsetStrokes::GetControlConfiguration(PrintPropertyControlConfig& config) {
  ConfigureControl(config, "StrokesForwardDirection", 10418, 10401);
}

void PropertyControl_ForwardOffsetStrokes::Initialize_Derived() {
  const extconfig* config = MobConfigOf(*this);
  // The limits come from the private base MOBLabelOffsetRanges: 0 to 1000 in steps of 1. Without a
  // record the range still gets its limits and starts at 0.
  SetRange(m_range, m_minimum, m_maximum, m_step, config ? config->StrokesForwardDirection : 0);
}

void PropertyControl_ForwardOffsetStrokes::Commit_Derived() {
  // The mask keeps the low 16 bits to match the field. A value within the range, at most 1000
  // (0x3E8), passes unchanged.
  if (extconfig* config = MobConfigOf(*this))
    config->StrokesForwardDirection = static_cast<std::uint16_t>(m_range.GetCurrentValue() & 0xFFFF);
}

// --- StrokesReverseDirection ---

PropertyControl_ReverseOffsetStrokes::~PropertyControl_ReverseOffsetStrokes() = default;
PropertyControl_ReverseOffsetStrokes* PropertyControl_ReverseOffsetStrokes::Create() {
  return new PropertyControl_ReverseOffsetStrokes;
}

void PropertyControl_ReverseOffsetStrokes::GetControlConfiguration(PrintPropertyControlConfig& config) {
  ConfigureControl(config, "StrokesReverseDirection", 10419, 10401);
}

void PropertyControl_ReverseOffsetStrokes::Initialize_Derived() {
  const extconfig* config = MobConfigOf(*this);
  // Uses its own inherited copy of the limits, so changing them in one stroke control's object
  // does not affect the other.
  SetRange(m_range, m_minimum, m_maximum, m_step, config ? config->StrokesReverseDirection : 0);
}

void PropertyControl_ReverseOffsetStrokes::Commit_Derived() {
  if (extconfig* config = MobConfigOf(*this))
    config->StrokesReverseDirection = static_cast<std::uint16_t>(m_range.GetCurrentValue() & 0xFFFF);
}

// --- StrokesReverseMode ---

PropertyControl_ReverseMode::~PropertyControl_ReverseMode() = default;
PropertyControl_ReverseMode* PropertyControl_ReverseMode::Create() { return new PropertyControl_ReverseMode; }

void PropertyControl_ReverseMode::GetControlConfiguration(PrintPropertyControlConfig& config) {
  ConfigureControl(config, "StrokesReverseMode", 10420, 10401);
}

void PropertyControl_ReverseMode::Initialize_Derived() {
  // The items go in before the selection so that the stored value has an entry to match. The
  // second argument, 0 or 1, is what the record holds; the first is only the text.
  AddListItem(ULocale::GetString(10424), 0);
  AddListItem(ULocale::GetString(10425), 1);
  if (const extconfig* config = MobConfigOf(*this)) SetSelectedOption(config->StrokesReverseMode);
}

void PropertyControl_ReverseMode::Commit_Derived() {
  if (extconfig* config = MobConfigOf(*this))
    config->StrokesReverseMode = static_cast<std::uint8_t>(GetSelectedOption() & 0xFF);
}

// --- BatchCountReset ---

PropertyControl_BatchCountReset::~PropertyControl_BatchCountReset() = default;
PropertyControl_BatchCountReset* PropertyControl_BatchCountReset::Create() {
  return new PropertyControl_BatchCountReset;
}

void PropertyControl_BatchCountReset::GetControlConfiguration(PrintPropertyControlConfig& config) {
  ConfigureControl(config, "BatchCountReset", 10416, 10417);
}

void PropertyControl_BatchCountReset::Initialize_Derived() {
  // Any non-zero field shows as checked, and the commit writes 1 for it: a stored 5 comes back as
  // 1.
  if (const extconfig* config = MobConfigOf(*this)) m_checked = config->BatchCountReset != 0;
}

void PropertyControl_BatchCountReset::Commit_Derived() {
  if (extconfig* config = MobConfigOf(*this)) config->BatchCountReset = m_checked ? 1 : 0;
}
