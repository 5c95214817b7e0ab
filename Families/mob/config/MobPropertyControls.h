// The five MOB print-ticket property controls. Each reads its field of the MOB job-configuration
// record when it initialises and writes it back when it commits.
#pragma once
#include "ExtPrintPropertyControl.h"

class extconfig;

// The stroke offsets' range: 0 to 1000 in steps of 1.
struct MOBLabelOffsetRanges {
  std::int32_t m_minimum = 0;
  std::int32_t m_maximum = 1000;
  std::int32_t m_step = 1;
};

// "DownloadOption": store the message and select it (0), or store it only (1).
class PropertyControl_PrintOption : public ExtPrintPropertyControl_DownloadOption<extconfig> {
public:
  PropertyControl_PrintOption();
  ~PropertyControl_PrintOption() override;

  static PropertyControl_PrintOption* Create();
};

// "StrokesForwardDirection": the message offset in the forward direction.
class PropertyControl_ForwardOffsetStrokes : public ExtPrintPropertyControl_Range, private MOBLabelOffsetRanges {
public:
  ~PropertyControl_ForwardOffsetStrokes() override;
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  void Initialize_Derived() override;
  void Commit_Derived() override;

  static PropertyControl_ForwardOffsetStrokes* Create();
};

// "StrokesReverseDirection": the message offset in the reverse direction.
class PropertyControl_ReverseOffsetStrokes : public ExtPrintPropertyControl_Range, private MOBLabelOffsetRanges {
public:
  ~PropertyControl_ReverseOffsetStrokes() override;
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  void Initialize_Derived() override;
  void Commit_Derived() override;

  static PropertyControl_ReverseOffsetStrokes* Create();
};

// "StrokesReverseMode": 0 or 1; not 0 makes the message's first settings group lead with 11.
class PropertyControl_ReverseMode : public ExtPrintPropertyControl_DropList {
public:
  ~PropertyControl_ReverseMode() override;
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  void Initialize_Derived() override;
  void Commit_Derived() override;

  static PropertyControl_ReverseMode* Create();
};

// "BatchCountReset": the pre-select command before the select.
class PropertyControl_BatchCountReset : public ExtPrintPropertyControl_CheckBox {
public:
  ~PropertyControl_BatchCountReset() override;
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  void Initialize_Derived() override;
  void Commit_Derived() override;

  static PropertyControl_BatchCountReset* Create();
};

// The MOB part of the control's record (null when the control has none).
extconfig* MobConfigOf(const PrintPropertyControl& control);
