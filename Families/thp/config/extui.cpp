/*
 * The user-interface object that joins the framework, the settings block and the pages.
 * RegisterPropertyControls prepares the block and registers the controls that work on it; the
 * pages then reach those controls through m_controls. Loading refreshes the block from the printer
 * and re-runs the controls, while committing writes it to the printer and the registry. The
 * configuration sheet opens from printer action 17 or from the stock page's button.
 */
#include "extui.h"

#include "ConfigModuleFamily.h"
#include "ExtUiCommon.h"
#include "ThpPages.h"
#include "ThpPropertyControls.h"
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

// The override returns nothing, so the combined outcome is kept in lastCommit_ for
// LastCommitSucceeded. Separate locals make sure the save runs after a failed write too.
void extui::CommitPrintTicketPrinterConfiguration(HWND window) {
  const bool written = m_onlineConfig.WriteSettingsToPrinter(window);
  // What the user applied is kept even when the printer did not take it.
  const bool saved = m_onlineConfig.SaveSettingsToRegistry();
  lastCommit_ = written && saved;
}

// The controls are re-run and the loaded flag is set whatever the outcome, so the flag does not
// mean that the read succeeded; only the return value tells. ThpConfigurePage::Init tests for the
// 3. The second argument is ignored.
int extui::LoadOnlineConfiguration(HWND window, int) {
  const bool read = m_onlineConfig.ReadSettingsFromPrinter(window);
  if (PrintPropertyControlFactory* factory = GetControlFactory()) factory->RunOnlineConfiguration();
  m_onlineConfigLoaded = true;
  return read ? 1 : 3;
}

long extui::AddPages(long flags) {
  long count = prtui::AddPages(flags);
  // The two pages are added only when bit 2 of the flags is set, and the count has to grow with
  // them because it is what the caller gets back.
  if ((flags & 2) != 0) {
    AddPage(OString("PAGE_STOCK"), &ppStock::DialogProc);
    AddPage(OString("PAGE_OPTIONS"), &ppOptions::DialogProc);
    count += 2;
  }
  return count;
}

void extui::OptionalFont_GetParameters(FontDownloadParameters& parameters) {
  parameters.Enabled = true;
  parameters.Options = 0;
  // Deleting a null buffer does nothing. The pointer and both sizes are reset right after, so the
  // parameters never describe freed memory.
  delete[] parameters.Buffer;  // the framework's buffer, made with new[]
  parameters.Buffer = nullptr;
  parameters.BufferSize = 0;
  parameters.BufferUsed = 0;
  parameters.Fonts.RemoveAll();
}

bool extui::OptionalFont_ValidateParameters(FontDownloadParameters&) { return true; }

bool extui::PrinterAction(prtpage* page, printer_action action) {
  // Action 17 is handled here without reaching the base class. Passing true makes the sheet
  // register its ConfigParameters block, which the stock page's button does not do.
  if (action != 17) return prtui::PrinterAction(page, action);
  ShowThpConfigurationSheet(this, page, true);
  return true;
}

DWORD extui::PrinterActionSupported(prtpage* page, printer_action action) {
  if (action == 17) return 19;  // the configuration sheet
  return ExtUiCommon::PrinterActionSupported(*this, page, action, {4, 15, 1025});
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

  // The settings block receives the address of this object, so it must outlive the call. Being
  // static, it is shared by all extui objects.
  static ULocale locale;
  m_onlineConfig.SetExtModel(factory->GetModel());
  m_onlineConfig.SetPrtUi(this);
  m_onlineConfig.SetLocale(&locale);
  m_onlineConfig.SetRegistry(factory->GetPrinterRegistry());
  // Model and registry are set before this point because loading and defaults come next. The block
  // is filled before the controls are registered, so they find usable slots when they initialise.
  if (!m_onlineConfig.LoadSettingsFromRegistry()) m_onlineConfig.SetDefaultSettings();

  using Bindings = PrintPropertyControlGroup_Bindings;
  // Each call pairs the address of a pointer in m_controls with the function that creates the
  // control. The pages look the control up through that same pointer, so a new setting needs a
  // member, a registration here and a row on a page.
  Bindings::RegisterControl(factory, &m_controls.m_printOption, &PropertyControl_PrintOption::Create, false);
  Bindings::RegisterControl(factory, &m_controls.m_printSpeed, &PropertyControl_PrintSpeed::Create, false);
  Bindings::RegisterControl(factory, &m_controls.m_headPressure, &PropertyControl_HeadPressure::Create, false);
  Bindings::RegisterControl(factory, &m_controls.m_contrast, &PropertyControl_Contrast::Create, false);
  Bindings::RegisterControl(factory, &m_controls.m_preheat, &PropertyControl_Preheat::Create, false);
  Bindings::RegisterControl(factory, &m_controls.m_economy, &PropertyControl_Economy::Create, false);
  Bindings::RegisterControl(factory, &m_controls.m_retractionOffset, &PropertyControl_RetructionOffset::Create, false);
  Bindings::RegisterControl(factory, &m_controls.m_columnWidth, &PropertyControl_ColumnWidth::Create, false);
  Bindings::RegisterControl(factory, &m_controls.m_numberOfColumns, &PropertyControl_NumberOfColumns::Create, false);
  Bindings::RegisterControl(factory, &m_controls.m_xOffset, &PropertyControl_XOffset::Create, false);
  Bindings::RegisterControl(factory, &m_controls.m_yOffset, &PropertyControl_YOffset::Create, false);
  Bindings::RegisterControl(factory, &m_controls.m_headPositionOffset, &PropertyControl_HeadPositionOffset::Create,
                            false);
  Bindings::RegisterControl(factory, &m_controls.m_delay, &PropertyControl_Delay::Create, false);
  Bindings::RegisterControl(factory, &m_controls.m_headDown, &PropertyControl_HeadDown::Create, false);
  Bindings::RegisterControl(factory, &m_controls.m_headUp, &PropertyControl_HeadUp::Create, false);
  Bindings::RegisterControl(factory, &m_controls.m_currentAdjust, &PropertyControl_CurrentAdjust::Create, false);
}
