#include "extui.h"

#include "ConfigModuleFamily.h"
#include "ExtUiCommon.h"
#include "extconfig.h"
#include "korvane/config_base/PrintPropertyControl.h"
#include "korvane/config_base/UControls.h"
#include "korvane/driver_core/PrinterModel.h"

extui::extui() = default;

extui::~extui() = default;

void extui::InitEx() {
  ExtUiCommon::InitEx(*this, m_extstream);
  m_onlineConfiguration = true;
}

void extui::CommitPrintTicketPrinterConfiguration(HWND window) {
  const bool written = m_onlineConfig.WriteSettingsToPrinter(window);
  // What the user applied is kept even when the printer did not take it.
  const bool saved = m_onlineConfig.SaveSettingsToRegistry();
  lastCommit_ = written && saved;
}

int extui::LoadOnlineConfiguration(HWND window, int) {
  const bool read = m_onlineConfig.ReadSettingsFromPrinter(window);
  if (PrintPropertyControlFactory* factory = GetControlFactory()) factory->RunOnlineConfiguration();
  m_onlineConfigLoaded = true;
  return read ? 1 : 3;
}

bool extui::IsExtensionModule() { return true; }

void extui::CreatePrtConfigDependencies() { ExtUiCommon::CreatePrtConfigDependencies(*this); }

void extui::RegisterPropertyControls(int type) {
  PrintPropertyControlFactory* factory = GetControlFactory();
  if (factory == nullptr) return;
  factory->SetConfigurationType(GetConfigurationType());
  // Type 2: the configuration back to the THP defaults, without validation.
  if (type == 2 && factory->GetConfiguration() != nullptr)
    static_cast<extconfig*>(factory->GetConfiguration())->Reset(factory->GetModel());

  static ULocale locale;
  m_onlineConfig.SetExtModel(factory->GetModel());
  m_onlineConfig.SetPrtUi(this);
  m_onlineConfig.SetLocale(&locale);
  m_onlineConfig.SetRegistry(factory->GetPrinterRegistry());
  if (!m_onlineConfig.LoadSettingsFromRegistry()) m_onlineConfig.SetDefaultSettings();
}
