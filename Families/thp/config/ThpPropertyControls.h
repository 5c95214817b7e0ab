// The sixteen THP print-ticket controls: PrintOption over the job configuration, and one control
// per online setting over its slot of the settings block (shown in control units, value / scale;
// stored in printer units, value × scale).
#pragma once
#include <cstddef>

#include "ExtPrintPropertyControl.h"
#include "ThpOnlineConfig.h"

class PropertyControl_PrintOption : public ExtPrintPropertyControl_Radio {
public:
  ~PropertyControl_PrintOption() override;
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  void Initialize_Derived() override;
  void Commit_Derived() override;
  static PropertyControl_PrintOption* Create();
};

// What a settings control is: its slot and its two locale texts.
struct ThpSettingControl {
  std::size_t slot;
  int nameId;
  int descriptionId;
};

// The slot a settings control edits; null without an online configuration.
SettingSlot* ThpControlSlot(ExtPrintPropertyControl& control, std::size_t slot);

// A range control over a slot (integers: limits truncated, the shown value rounded).
class ThpSettingRange : public ExtPrintPropertyControl_Range {
public:
  explicit ThpSettingRange(const ThpSettingControl& what) : what_(what) {}
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  void Initialize_Derived() override;
  void Initialize_OnlineConfig() override;
  void Commit_Derived() override;

private:
  ThpSettingControl what_;
};

// A decimal range control over a slot (step 0.1).
class ThpSettingDecimal : public ExtPrintPropertyControl_DecimalRange {
public:
  explicit ThpSettingDecimal(const ThpSettingControl& what) : what_(what) {}
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  void Initialize_Derived() override;
  void Initialize_OnlineConfig() override;
  void Commit_Derived() override;

private:
  ThpSettingControl what_;
};

// A measurement box over a slot: a plain number in the setting's units (measurement type 4).
class ThpSettingMeasurement : public ExtPrintPropertyControl_MeasurementBox {
public:
  explicit ThpSettingMeasurement(const ThpSettingControl& what) : what_(what) {}
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  void Initialize_Derived() override;
  void Initialize_OnlineConfig() override;
  void Commit_Derived() override;

private:
  ThpSettingControl what_;
};

#define THP_SETTING_CONTROL(NAME, KIND)                  \
  class NAME : public KIND {                             \
  public:                                                \
    NAME();                                              \
    ~NAME() override;                                    \
    static NAME* Create();                               \
  };

THP_SETTING_CONTROL(PropertyControl_PrintSpeed, ThpSettingRange)
THP_SETTING_CONTROL(PropertyControl_HeadPressure, ThpSettingDecimal)
THP_SETTING_CONTROL(PropertyControl_Contrast, ThpSettingRange)
THP_SETTING_CONTROL(PropertyControl_Preheat, ThpSettingRange)
THP_SETTING_CONTROL(PropertyControl_Economy, ThpSettingRange)
THP_SETTING_CONTROL(PropertyControl_RetructionOffset, ThpSettingMeasurement)
THP_SETTING_CONTROL(PropertyControl_ColumnWidth, ThpSettingRange)
THP_SETTING_CONTROL(PropertyControl_NumberOfColumns, ThpSettingRange)
THP_SETTING_CONTROL(PropertyControl_XOffset, ThpSettingMeasurement)
THP_SETTING_CONTROL(PropertyControl_YOffset, ThpSettingMeasurement)
THP_SETTING_CONTROL(PropertyControl_HeadPositionOffset, ThpSettingMeasurement)
THP_SETTING_CONTROL(PropertyControl_Delay, ThpSettingRange)
THP_SETTING_CONTROL(PropertyControl_HeadDown, ThpSettingRange)
THP_SETTING_CONTROL(PropertyControl_HeadUp, ThpSettingRange)
THP_SETTING_CONTROL(PropertyControl_CurrentAdjust, ThpSettingRange)

#undef THP_SETTING_CONTROL
