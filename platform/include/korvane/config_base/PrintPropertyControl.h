// Print-ticket property controls: one control per print-ticket key, made by the family's creator,
// bound to the driver objects (model, configuration record, user-interface object), initialised
// from the configuration and committed back to it. The factory of a user-interface object owns its
// controls. Virtual operations are declared in slot order.
#pragma once
#include <memory>
#include <vector>

#include "korvane/config_base/PrintTicketLib.h"
#include "korvane/driver_core/OString.h"
#include "korvane/win32.h"

// Framework classes are shared by every module in the process.
#pragma GCC visibility push(default)

#include "korvane/driver_core/ORegistry.h"

class prtui;
class prtconfig;
class PrinterModel;
class ULocale;
class PrintPropertyControlFactory;

// What a control tells the framework about itself.
struct PrintPropertyControlConfig {
  Korvane::PrintTicketLib::XmlString Key;  // the print-ticket key
  int NameId = 0;                          // locale text of the display name
  int DescriptionId = 0;                   // locale text of the description
  BYTE DisplayType = 0;
  bool IsUserVisible = false;
  DWORD EditFlags = 0;
};

// The driver objects a control works on, as the family sets them in BindDriverObjects.
class PrintPropertyControl_DriverObjects {
public:
  void SetExtConfig(prtconfig* config) { config_ = config; }
  prtconfig* GetConfig() const { return config_; }
  void SetExtModel(PrinterModel* model) { model_ = model; }
  PrinterModel* GetModel() const { return model_; }
  void SetPrtUi(prtui* ui) { ui_ = ui; }
  prtui* GetPrtUi() const { return ui_; }
  void SetLocale(ULocale* locale) { locale_ = locale; }
  ULocale* GetLocale() const { return locale_; }
  void SetRegistry(PrinterRegistry* registry) { registry_ = registry; }
  PrinterRegistry* GetRegistry() const { return registry_; }

private:
  prtconfig* config_ = nullptr;
  PrinterModel* model_ = nullptr;
  prtui* ui_ = nullptr;
  ULocale* locale_ = nullptr;
  PrinterRegistry* registry_ = nullptr;
};

// Driver objects of a family's online configuration, with whether it was read from the printer.
class PrintPropertyControl_OnlineConfig : public PrintPropertyControl_DriverObjects {
public:
  void SetConfigLoaded(bool loaded) { loaded_ = loaded; }
  bool IsConfigLoaded() const { return loaded_; }

private:
  bool loaded_ = false;
};

class PrintPropertyControl {
public:
  PrintPropertyControl() = default;
  virtual ~PrintPropertyControl();                                         // 0
  virtual void GetControlConfiguration(PrintPropertyControlConfig& config); // 1
  virtual void Initialize_Derived();                                       // 2
  virtual void Initialize_OnlineConfig();                                  // 3
  virtual void Commit_Derived();                                           // 4
  virtual void UpdateControl();                                            // 5
  // Initialises the control again.
  virtual void ResetControl();                                             // 6
  virtual void BindDriverObjects();                                        // 7
  // Initialize_Derived, counted.
  virtual void Initialize();                                               // 8
  // Commit_Derived, counted.
  virtual void Commit();                                                   // 9
  virtual void reserved10() {}
  virtual void reserved11() {}
  virtual void reserved12() {}
  virtual void reserved13() {}
  virtual void reserved14() {}
  virtual void reserved15() {}
  virtual void reserved16() {}
  virtual void reserved17() {}
  virtual void reserved18() {}
  virtual void reserved19() {}
  virtual void reserved20() {}
  virtual void reserved21() {}
  virtual void reserved22() {}
  virtual void reserved23() {}
  virtual void reserved24() {}
  virtual void reserved25() {}
  virtual void reserved26() {}
  virtual void reserved27() {}
  virtual void reserved28() {}
  virtual void reserved29() {}
  virtual void reserved30() {}
  virtual void reserved31() {}
  virtual void reserved32() {}
  virtual void reserved33() {}
  virtual void reserved34() {}
  virtual void reserved35() {}

  PrintPropertyControl(const PrintPropertyControl&) = delete;
  PrintPropertyControl& operator=(const PrintPropertyControl&) = delete;

  void SetIsEnabled(bool enabled) { enabled_ = enabled; }
  bool IsEnabled() const { return enabled_; }
  void SetIsVisible(bool visible) { visible_ = visible; }
  bool IsVisible() const { return visible_; }

  // The key the control registered with (from GetControlConfiguration).
  const OString& GetKey() const { return key_; }
  const PrintPropertyControlConfig& GetConfiguration() const { return configuration_; }
  prtconfig* GetConfig() const { return config_; }
  PrinterModel* GetModel() const { return model_; }
  prtui* GetPrtUi() const { return ui_; }
  PrintPropertyControlFactory* GetFactory() const { return factory_; }
  PrintPropertyControl_DriverObjects& DriverObjects() { return driverObjects_; }
  const PrintPropertyControl_DriverObjects& DriverObjects() const { return driverObjects_; }
  int GetInitializeCount() const { return initializes_; }
  int GetCommitCount() const { return commits_; }

  // Framework side: attaches the control to its factory's objects.
  void Attach(PrintPropertyControlFactory* factory, prtui* ui, PrinterModel* model, prtconfig* config);
  void SetConfiguration(const PrintPropertyControlConfig& configuration);

private:
  PrintPropertyControl_DriverObjects driverObjects_;
  PrintPropertyControlFactory* factory_ = nullptr;
  prtui* ui_ = nullptr;
  PrinterModel* model_ = nullptr;
  prtconfig* config_ = nullptr;
  PrintPropertyControlConfig configuration_;
  OString key_;
  bool enabled_ = true;
  bool visible_ = true;
  int initializes_ = 0;
  int commits_ = 0;
};

// The options of a radio or drop-list control: a text and a value each.
class PrintPropertyOptionList {
public:
  struct Item {
    OString text;
    int value;
  };
  void AddListItem(const OString& text, int value) { items_.push_back({text, value}); }
  void Clear() { items_.clear(); }
  int GetCount() const { return static_cast<int>(items_.size()); }
  const Item& GetAt(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  // The index of the option with that value, or -1.
  int Find(int value) const;

private:
  std::vector<Item> items_;
};

// A control that offers a list of options and has one selected. Initialize starts from an empty
// list.
class PrintPropertyControl_Options : public PrintPropertyControl {
public:
  void Initialize() override;
  PrintPropertyOptionList& GetOptionList() { return options_; }
  const PrintPropertyOptionList& GetOptionList() const { return options_; }
  void AddListItem(const OString& text, int value) { options_.AddListItem(text, value); }
  void SetSelectedOption(int value) { selected_ = value; }
  int GetSelectedOption() const { return selected_; }

private:
  PrintPropertyOptionList options_;
  int selected_ = 0;
};

class PrintPropertyControl_Radio : public PrintPropertyControl_Options {
public:
  ~PrintPropertyControl_Radio() override;
};

class PrintPropertyControl_DropList : public PrintPropertyControl_Options {
public:
  ~PrintPropertyControl_DropList() override;
};

class PrintPropertyControl_CheckBox : public PrintPropertyControl {
public:
  ~PrintPropertyControl_CheckBox() override;
  bool IsChecked() const { return m_checked; }
  void SetChecked(bool checked) { m_checked = checked; }
  bool m_checked = false;
};

class PrintPropertyControl_Range : public PrintPropertyControl {
public:
  ~PrintPropertyControl_Range() override;
  Korvane::PrintTicketLib::PrintTicketRange_Base<int> m_range;
};

class PrintPropertyControl_DecimalRange : public PrintPropertyControl {
public:
  ~PrintPropertyControl_DecimalRange() override;
  Korvane::PrintTicketLib::PrintTicketRange_Base<double> m_range;
};

class PrintPropertyControl_MeasurementBox : public PrintPropertyControl {
public:
  ~PrintPropertyControl_MeasurementBox() override;
  Korvane::PrintTicketLib::PrintTicketMeasurement m_measurement;
};

// The framework's "MediaSize" control: one option per valid stock of the model (value: the
// stock's form id). With stocks checked before they are added, a stock is offered only when the
// user-interface object allows it (prtui::IsPrintTicketStockAllowed with "stockID").
class PropertyControl_PageMediaSize : public PrintPropertyControl_DropList {
public:
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  void Initialize_Derived() override;
  void SetCheckStocksBeforeAdd(bool check) { checkStocks_ = check; }
  bool GetCheckStocksBeforeAdd() const { return checkStocks_; }

private:
  bool checkStocks_ = false;
};

// The controls of one configuration; commits can be switched off for the whole group.
class PrintPropertyControlGroup {
public:
  virtual ~PrintPropertyControlGroup();
  void DisableCommits() { ++disabled_; }
  void EnableCommits() {
    if (disabled_ > 0) --disabled_;
  }
  bool AreCommitsEnabled() const { return disabled_ == 0; }
  int GetDisableDepth() const { return disabled_; }

private:
  int disabled_ = 0;
};

class PrintPropertyControlFactory : public PrintPropertyControlGroup {
public:
  // Makes the framework's "MediaSize" control.
  PrintPropertyControlFactory(prtui* ui, PrinterModel* model, prtconfig* config);
  ~PrintPropertyControlFactory() override;
  PrintPropertyControlFactory(const PrintPropertyControlFactory&) = delete;
  PrintPropertyControlFactory& operator=(const PrintPropertyControlFactory&) = delete;

  // The control registered under the key (the latest one), or null.
  PrintPropertyControl* GetProperty(const OString& key) const;
  void SetConfigurationType(int type) { configurationType_ = type; }
  int GetConfigurationType() const { return configurationType_; }
  // Every control reads the online configuration again (Initialize_OnlineConfig).
  void RunOnlineConfiguration();
  PrinterModel* GetModel() const { return model_; }
  prtconfig* GetConfiguration() const { return config_; }
  prtui* GetPrtUi() const { return ui_; }
  // The registry of the model's printer ([Printer] Registry), made when first asked; null when
  // the printer has none.
  PrinterRegistry* GetPrinterRegistry() const;

  // Framework side: takes a new control, attaches it, binds its driver objects, reads its key
  // and initialises it.
  void Adopt(PrintPropertyControl* control);
  // Deletes a control of the factory; false when it is not one.
  bool Delete(PrintPropertyControl* control);
  const std::vector<PrintPropertyControl*>& GetControls() const { return controls_; }
  // Applies a print-ticket value to the control of the key, as a print ticket does: an option
  // value, a check (non-zero), an integer or decimal value (clamped to the range) or microns;
  // then the control commits. False for an unknown key or a value that is not a number.
  bool ApplyPrintTicketValue(const OString& key, const OString& value);

private:
  prtui* ui_;
  PrinterModel* model_;
  prtconfig* config_;
  int configurationType_ = 0;
  std::vector<PrintPropertyControl*> controls_;
  mutable std::unique_ptr<PrinterRegistry> registry_;
};

class PrintPropertyControlGroup_Bindings {
public:
  // Makes the control with the creator, stores it in the slot and hands it to the factory (a
  // control already in the slot is deleted first). hidden: the control is not shown in the
  // framework's user interface. False when the factory, slot or creator is missing.
  template <typename T>
  static bool RegisterControl(PrintPropertyControlFactory* factory, T** slot, T* (*creator)(), bool hidden) {
    if (factory == nullptr || slot == nullptr || creator == nullptr) return false;
    if (*slot != nullptr) {
      factory->Delete(*slot);
      *slot = nullptr;
    }
    T* control = creator();
    if (control == nullptr) return false;
    *slot = control;
    if (hidden) control->SetIsVisible(false);
    factory->Adopt(control);
    return true;
  }
};

#pragma GCC visibility pop
