// The family layer of the print-ticket property controls: a mix-in pointing at the control table
// and the PrintTicketDialogPage of the control's extui, and one intermediate class per control
// kind that binds it (BindDriverObjects). Family controls derive from one of the six kinds.
#pragma once
#include <type_traits>

#include "ConfigModuleFamily.h"
#include "korvane/config_base/PrintPropertyControl.h"
#include "korvane/config_base/UControls.h"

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

// A control's print-ticket key and the locale texts of its name and description.
void ConfigureControl(PrintPropertyControlConfig& config, const char* key, int nameId, int descriptionId);

// The family's job-configuration record behind the control (null when the control has none).
template <class Config>
Config* ExtConfigOf(const PrintPropertyControl& control) {
  return static_cast<Config*>(control.DriverObjects().GetConfig());
}

// Limits, step and current value of a range control, in that order.
template <class T>
void SetRange(Korvane::PrintTicketLib::PrintTicketRange_Base<T>& range, std::type_identity_t<T> minimum,
              std::type_identity_t<T> maximum, std::type_identity_t<T> step, std::type_identity_t<T> current) {
  range.SetMinValue(minimum);
  range.SetMaxValue(maximum);
  range.SetStepValue(step);
  range.SetCurrentValue(current);
}

// The locale texts of a family's "DownloadOption" control.
struct DownloadOptionTexts {
  int nameId;
  int descriptionId;
  int storeOnlyId;       // the option of value 1: store only
  int storeAndSelectId;  // the option of value 0: store, then select (or load and mark)
};

// "DownloadOption" over the field of that name of the family's record Config: store only (1) or
// store and select (0), listed in that order.
template <class Config>
class ExtPrintPropertyControl_DownloadOption : public ExtPrintPropertyControl_Radio {
public:
  explicit ExtPrintPropertyControl_DownloadOption(const DownloadOptionTexts& texts) : texts_(texts) {}

  void GetControlConfiguration(PrintPropertyControlConfig& config) override {
    ConfigureControl(config, "DownloadOption", texts_.nameId, texts_.descriptionId);
  }
  void Initialize_Derived() override {
    AddListItem(ULocale::GetString(texts_.storeOnlyId), 1);
    AddListItem(ULocale::GetString(texts_.storeAndSelectId), 0);
    if (const Config* config = ExtConfigOf<Config>(*this)) SetSelectedOption(config->DownloadOption);
  }
  void Commit_Derived() override {
    if (Config* config = ExtConfigOf<Config>(*this))
      config->DownloadOption = static_cast<decltype(config->DownloadOption)>(GetSelectedOption());
  }

private:
  DownloadOptionTexts texts_;
};
