/*
 * Connects the TRV print-ticket controls to the fields of extconfig. For the controls implemented
 * here, GetControlConfiguration sets up the control, Initialize_Derived loads the record's value
 * and Commit_Derived stores it; without a record, neither of the last two transfers a value. The
 * scaling controls find each other through m_controls, and influence runs one way: the check box
 * decides whether the stroke pitch is offered.
 */
#include "TrvPropertyControls.h"

#include "extconfig.h"
#include "extui.h"
#include "korvane/config_base/UControls.h"

extconfig* TrvConfigOf(const PrintPropertyControl& control) { return ExtConfigOf<extconfig>(control); }

// --- DownloadOption ---

PropertyControl_PrintOption::PropertyControl_PrintOption()
    : ExtPrintPropertyControl_DownloadOption({10416, 10417, 10418, 10419}) {}

PropertyControl_PrintOption::~PropertyControl_PrintOption() = default;

PropertyControl_PrintOption* PropertyControl_PrintOption::Create() { return new PropertyControl_PrintOption; }

// --- BatchCountReset ---

PropertyControl_BatchCountReset::~PropertyControl_BatchCountReset() = default;

PropertyControl_BatchCountReset* PropertyControl_BatchCountReset::Create() {
  return new PropertyControl_BatchCountReset;
}

void PropertyControl_BatchCountReset::GetControlConfiguration(PrintPropertyControlConfig& config) {
  ConfigureControl(config, "BatchCountReset", 10420, 10421);
}

void PropertyControl_BatchCountReset::Initialize_Derived() {
  // Without a record m_checked keeps the value it had.
  if (const extconfig* config = TrvConfigOf(*this)) m_checked = config->IsBatchCountReset();
}

void PropertyControl_BatchCountReset::Commit_Derived() {
  extconfig* config = TrvConfigOf(*this);
  if (config == nullptr) return;
  // Only the one bit changes: flags 6 become 7 when checked, and 7 become 6 when not.
  if (m_checked)
    config->Flags |= extconfig::kFlagBatchCountReset;
  else
    config->Flags &= ~extconfig::kFlagBatchCountReset;
}

// --- UseDefaultScaling ---

PropertyControl_UseDefaultScaling::~PropertyControl_UseDefaultScaling() = default;

PropertyControl_UseDefaultScaling* PropertyControl_UseDefaultScaling::Create() {
  return new PropertyControl_UseDefaultScaling;
}

void PropertyControl_UseDefaultScaling::GetControlConfiguration(PrintPropertyControlConfig& config) {
  ConfigureControl(config, "UseDefaultScaling", 10423, 10422);
}

void PropertyControl_UseDefaultScaling::Initialize_Derived() {
  // A nonzero value of any size counts as checked; the commit then stores exactly 1 or 0.
  if (const extconfig* config = TrvConfigOf(*this)) m_checked = config->UseDefaultScaling != 0;
  UpdateControl();
}

void PropertyControl_UseDefaultScaling::Commit_Derived() {
  if (extconfig* config = TrvConfigOf(*this)) config->UseDefaultScaling = m_checked ? 1 : 0;
  UpdateControl();
}

void PropertyControl_UseDefaultScaling::UpdateControl() {
  // Either pointer may be null, and then nothing happens. The pitch control also updates itself
  // when it initialises, so the two agree whichever comes first.
  if (m_controls != nullptr && m_controls->m_scalingMillimetersPerStroke != nullptr)
    m_controls->m_scalingMillimetersPerStroke->UpdateControl();
}

// --- ScalingMillimetersPerStroke ---

PropertyControl_ScalingMillimetersPerStroke::~PropertyControl_ScalingMillimetersPerStroke() = default;

PropertyControl_ScalingMillimetersPerStroke* PropertyControl_ScalingMillimetersPerStroke::Create() {
  return new PropertyControl_ScalingMillimetersPerStroke;
}

void PropertyControl_ScalingMillimetersPerStroke::GetControlConfiguration(PrintPropertyControlConfig& config) {
  ConfigureControl(config, "ScalingMillimetersPerStroke", 10424, 10422);
}

void PropertyControl_ScalingMillimetersPerStroke::Initialize_Derived() {
  const PrinterModel* model = DriverObjects().GetModel();
  // Limits and default depend on the model, the step of 0.1 does not. All of them are set before
  // the record's value is put into the range.
  m_range.SetMaxValue(GetPrintHeadStrokePitchMaximum(model));
  m_range.SetMinValue(GetPrintHeadStrokePitchMinimum(model));
  m_range.SetStepValue(0.1);
  m_range.SetDefaultValue(GetPrintHeadStrokePitchDefault(model));
  if (const extconfig* config = TrvConfigOf(*this)) m_range.SetCurrentValue(config->ScalingMillimetersPerStroke);
  UpdateControl();
}

void PropertyControl_ScalingMillimetersPerStroke::Commit_Derived() {
  // Stored even while the control is hidden, so ticking default scaling does not discard the pitch
  // in the record.
  if (extconfig* config = TrvConfigOf(*this)) config->ScalingMillimetersPerStroke = m_range.GetCurrentValue();
}

void PropertyControl_ScalingMillimetersPerStroke::UpdateControl() {
  const PropertyControl_UseDefaultScaling* useDefault =
      m_controls != nullptr ? m_controls->m_useDefaultScaling : nullptr;
  // With no default-scaling control to ask, the pitch is offered.
  const bool offered = useDefault == nullptr || !useDefault->IsChecked();
  SetIsEnabled(offered);
  SetIsVisible(offered);
}
