#include "MobPropertyControls.h"

#include "extconfig.h"
#include "extui.h"
#include "korvane/config_base/UControls.h"

using Korvane::PrintTicketLib::XmlString;

namespace {

void Configure(PrintPropertyControlConfig& config, const char* key, int nameId, int descriptionId) {
  config.Key = XmlString(key);
  config.NameId = nameId;
  config.DescriptionId = descriptionId;
}

void SetRange(Korvane::PrintTicketLib::PrintTicketRange_Base<int>& range, const MOBLabelOffsetRanges& limits,
              int current) {
  range.SetMinValue(limits.m_minimum);
  range.SetMaxValue(limits.m_maximum);
  range.SetStepValue(limits.m_step);
  range.SetCurrentValue(current);
}

}  // namespace

extconfig* MobConfigOf(const PrintPropertyControl& control) {
  return static_cast<extconfig*>(control.DriverObjects().GetConfig());
}

// --- DownloadOption ---

PropertyControl_PrintOption::~PropertyControl_PrintOption() = default;
PropertyControl_PrintOption* PropertyControl_PrintOption::Create() { return new PropertyControl_PrintOption; }

void PropertyControl_PrintOption::GetControlConfiguration(PrintPropertyControlConfig& config) {
  Configure(config, "DownloadOption", 10400, 10401);
}

void PropertyControl_PrintOption::Initialize_Derived() {
  AddListItem(ULocale::GetString(10422), 1);
  AddListItem(ULocale::GetString(10423), 0);
  if (const extconfig* config = MobConfigOf(*this)) SetSelectedOption(config->DownloadOption);
}

void PropertyControl_PrintOption::Commit_Derived() {
  if (extconfig* config = MobConfigOf(*this)) config->DownloadOption = static_cast<std::uint16_t>(GetSelectedOption());
}

// --- StrokesForwardDirection ---

PropertyControl_ForwardOffsetStrokes::~PropertyControl_ForwardOffsetStrokes() = default;
PropertyControl_ForwardOffsetStrokes* PropertyControl_ForwardOffsetStrokes::Create() {
  return new PropertyControl_ForwardOffsetStrokes;
}

void PropertyControl_ForwardOffsetStrokes::GetControlConfiguration(PrintPropertyControlConfig& config) {
  Configure(config, "StrokesForwardDirection", 10418, 10401);
}

void PropertyControl_ForwardOffsetStrokes::Initialize_Derived() {
  const extconfig* config = MobConfigOf(*this);
  SetRange(m_range, *this, config ? config->StrokesForwardDirection : 0);
}

void PropertyControl_ForwardOffsetStrokes::Commit_Derived() {
  if (extconfig* config = MobConfigOf(*this))
    config->StrokesForwardDirection = static_cast<std::uint16_t>(m_range.GetCurrentValue() & 0xFFFF);
}

// --- StrokesReverseDirection ---

PropertyControl_ReverseOffsetStrokes::~PropertyControl_ReverseOffsetStrokes() = default;
PropertyControl_ReverseOffsetStrokes* PropertyControl_ReverseOffsetStrokes::Create() {
  return new PropertyControl_ReverseOffsetStrokes;
}

void PropertyControl_ReverseOffsetStrokes::GetControlConfiguration(PrintPropertyControlConfig& config) {
  Configure(config, "StrokesReverseDirection", 10419, 10401);
}

void PropertyControl_ReverseOffsetStrokes::Initialize_Derived() {
  const extconfig* config = MobConfigOf(*this);
  SetRange(m_range, *this, config ? config->StrokesReverseDirection : 0);
}

void PropertyControl_ReverseOffsetStrokes::Commit_Derived() {
  if (extconfig* config = MobConfigOf(*this))
    config->StrokesReverseDirection = static_cast<std::uint16_t>(m_range.GetCurrentValue() & 0xFFFF);
}

// --- StrokesReverseMode ---

PropertyControl_ReverseMode::~PropertyControl_ReverseMode() = default;
PropertyControl_ReverseMode* PropertyControl_ReverseMode::Create() { return new PropertyControl_ReverseMode; }

void PropertyControl_ReverseMode::GetControlConfiguration(PrintPropertyControlConfig& config) {
  Configure(config, "StrokesReverseMode", 10420, 10401);
}

void PropertyControl_ReverseMode::Initialize_Derived() {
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
  Configure(config, "BatchCountReset", 10416, 10417);
}

void PropertyControl_BatchCountReset::Initialize_Derived() {
  if (const extconfig* config = MobConfigOf(*this)) m_checked = config->BatchCountReset != 0;
}

void PropertyControl_BatchCountReset::Commit_Derived() {
  if (extconfig* config = MobConfigOf(*this)) config->BatchCountReset = m_checked ? 1 : 0;
}
