// The family layer of the print-ticket property controls: a mix-in pointing at the control table
// and the PrintTicketDialogPage of the control's extui, and one intermediate class per control
// kind that binds it (BindDriverObjects). Family controls derive from one of the six kinds.
#pragma once
#include "ConfigModuleFamily.h"
#include "korvane/config_base/PrintPropertyControl.h"

class ExtPrintPropertyControl {
public:
  // Points the mix-in at the extui's parts (all null for another object).
  void BindExtUi(prtui* ui);

  ExtPropertyControls* m_controls = nullptr;
  PrintTicketDialogPage* m_dialogPage = nullptr;
  ExtOnlineConfig* m_onlineConfig = nullptr;
};

// Sets the control's driver objects (configuration and model) and its mix-in.
void BindExtDriverObjects(PrintPropertyControl& control, ExtPrintPropertyControl& mixin);

class ExtPrintPropertyControl_Radio : public PrintPropertyControl_Radio, public ExtPrintPropertyControl {
public:
  ~ExtPrintPropertyControl_Radio() override;
  void BindDriverObjects() override;
};

class ExtPrintPropertyControl_CheckBox : public PrintPropertyControl_CheckBox, public ExtPrintPropertyControl {
public:
  ~ExtPrintPropertyControl_CheckBox() override;
  void BindDriverObjects() override;
};

class ExtPrintPropertyControl_DropList : public PrintPropertyControl_DropList, public ExtPrintPropertyControl {
public:
  ~ExtPrintPropertyControl_DropList() override;
  void BindDriverObjects() override;
};

class ExtPrintPropertyControl_Range : public PrintPropertyControl_Range, public ExtPrintPropertyControl {
public:
  ~ExtPrintPropertyControl_Range() override;
  void BindDriverObjects() override;
};

class ExtPrintPropertyControl_DecimalRange : public PrintPropertyControl_DecimalRange, public ExtPrintPropertyControl {
public:
  ~ExtPrintPropertyControl_DecimalRange() override;
  void BindDriverObjects() override;
};

class ExtPrintPropertyControl_MeasurementBox : public PrintPropertyControl_MeasurementBox,
                                               public ExtPrintPropertyControl {
public:
  ~ExtPrintPropertyControl_MeasurementBox() override;
  void BindDriverObjects() override;
};
