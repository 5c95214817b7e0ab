// The four TRV print-ticket property controls. Each reads its field of the TRV job-configuration
// record when it initialises and writes it back when it commits; the two scaling controls keep
// each other in step (the stroke pitch is offered only while the printer's own is not used).
#pragma once
#include "ExtPrintPropertyControl.h"

class extconfig;

// "DownloadOption": store the label and select it (0), or store it only (1).
class PropertyControl_PrintOption : public ExtPrintPropertyControl_DownloadOption<extconfig> {
public:
  PropertyControl_PrintOption();
  ~PropertyControl_PrintOption() override;

  static PropertyControl_PrintOption* Create();
};

// "BatchCountReset": bit 0 of the record's flags word; the other bits are left alone.
class PropertyControl_BatchCountReset : public ExtPrintPropertyControl_CheckBox {
public:
  ~PropertyControl_BatchCountReset() override;
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  void Initialize_Derived() override;
  void Commit_Derived() override;

  static PropertyControl_BatchCountReset* Create();
};

// "UseDefaultScaling": the printer's own stroke pitch (checked) or the one of the scaling control.
class PropertyControl_UseDefaultScaling : public ExtPrintPropertyControl_CheckBox {
public:
  ~PropertyControl_UseDefaultScaling() override;
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  void Initialize_Derived() override;
  void Commit_Derived() override;
  // Brings the scaling control in line with this one.
  void UpdateControl() override;

  static PropertyControl_UseDefaultScaling* Create();
};

// "ScalingMillimetersPerStroke": the stroke pitch in millimetres, within the model's limits.
class PropertyControl_ScalingMillimetersPerStroke : public ExtPrintPropertyControl_DecimalRange {
public:
  ~PropertyControl_ScalingMillimetersPerStroke() override;
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  void Initialize_Derived() override;
  void Commit_Derived() override;
  // Enabled and visible exactly while the default-scaling control is not checked.
  void UpdateControl() override;

  static PropertyControl_ScalingMillimetersPerStroke* Create();
};

// The TRV part of the control's record (null when the control has none).
extconfig* TrvConfigOf(const PrintPropertyControl& control);
