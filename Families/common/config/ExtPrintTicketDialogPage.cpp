/*
 * Brings a page's configuration within limits on Init and points the page at its extui's parts,
 * which stay owned by the extui.
 */
#include "ExtPrintTicketDialogPage.h"

#include "korvane/config_base/PrintPropertyControl.h"
#include "korvane/config_base/prtui.h"
#include "korvane/driver_core/prtconfig.h"

ExtPrintTicketDialogPage::~ExtPrintTicketDialogPage() = default;

void ExtPrintTicketDialogPage::Init() {
  if (prtconfig* config = GetConfig()) {
    // The qualified name runs the base validation even if the configuration's class overrides
    // Validate.
    config->prtconfig::Validate(GetModel());
    ApplyFamilyClamps(config, GetModel());
  }
  BindExtUiParts();
}

void ExtPrintTicketDialogPage::BindExtUiParts() {
  prtui* ui = GetPrtUi();
  m_controls = GetFamilyPropertyControls(ui);
  m_dialogPage = GetFamilyPrintTicketDialogPage(ui);
  m_onlineConfig = GetFamilyOnlineConfig(ui);
}

PrintPropertyControlGroup* ExtPrintTicketDialogPage::GetControlGroup() const {
  prtui* ui = GetPrtUi();
  return ui != nullptr ? ui->GetControlFactory() : nullptr;
}
