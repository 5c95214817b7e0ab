/*
 * Connects the options dialog to the print-ticket controls and the job's configuration record.
 * Init binds the dialog items and hands them to the dialog page, Command commits user edits
 * through that page, and Refresh reads the record back to enable or disable the scaling items.
 * Command and Refresh communicate through m_scalingChanged, so a partial refresh touches the
 * scaling items only after an edit that concerns them.
 */
#include "ppOptions.h"

#include "TrvPropertyControls.h"
#include "extconfig.h"
#include "extui.h"
#include "ppJobOptions.h"
#include "korvane/config_base/PrintTicketDialogPage.h"

void ppOptions::Init() {
  prtpage::Init();
  const auto* config = static_cast<const extconfig*>(GetConfig());
  // Both values are copied before the base Init runs because config points at the live record.
  // Read afterwards, they would already hold the corrected values and the comparison below could
  // not detect a change. Without a record both sides stay unused and nothing is reset.
  const double scalingBefore = config != nullptr ? config->ScalingMillimetersPerStroke : 0.0;
  const int optionBefore = config != nullptr ? config->DownloadOption : 0;
  ExtPrintTicketDialogPage::Init();
  PropertyControl_PrintOption* printOption = m_controls != nullptr ? m_controls->m_printOption : nullptr;
  PropertyControl_UseDefaultScaling* useDefault = m_controls != nullptr ? m_controls->m_useDefaultScaling : nullptr;
  PropertyControl_ScalingMillimetersPerStroke* scaling =
      m_controls != nullptr ? m_controls->m_scalingMillimetersPerStroke : nullptr;
  // When validation corrected the record, the controls read it again, so that the page shows the
  // values the job will print with rather than the ones before the correction.
  const bool corrected = config != nullptr && (config->DownloadOption != optionBefore ||
                                               config->ScalingMillimetersPerStroke != scalingBefore);
  if (corrected) {
    if (printOption != nullptr) printOption->ResetControl();
    if (scaling != nullptr) scaling->ResetControl();
  }

  InitStoreOption(kStoreOnly, kStoreAndSelect, kJobOptions, printOption);
  m_useDefaultScaling.Bind(this, kUseDefaultScaling);
  if (m_dialogPage != nullptr) m_dialogPage->InitializeDialogControl(m_useDefaultScaling, useDefault);
  m_scalingLabel.Bind(this, kScalingLabel);
  m_scaling.Bind(this, kScaling);
  if (m_dialogPage != nullptr) m_dialogPage->InitializeDialogControl(m_scaling, scaling, true);
  // The field stays in view while the printer's own stroke pitch is used; Refresh only disables
  // it, so that unchecking the default brings it back.
  m_scaling.Show(true);
  m_scalingUnit.Bind(this, kScalingUnit);

  // Makes the first Refresh set the enabled state of the scaling items even when it is called with
  // all false.
  m_scalingChanged = true;
}

void ppOptions::Refresh(bool all) {
  const auto* config = static_cast<const extconfig*>(GetConfig());
  if (config == nullptr || m_dialogPage == nullptr) return;
  PrintPropertyControlGroup* group = GetControlGroup();
  // Commits are held off while the items are updated, so that the update is not taken for user
  // input. Keep the enabling call at the end reachable from here: a return in between would leave
  // commits disabled.
  m_dialogPage->DisableCommits(group);
  RefreshStoreOption(all, config->DownloadOption);
  if (all || m_scalingChanged) {
    // A record with UseDefaultScaling 0 enables label, field and unit together; a nonzero value
    // greys out all three.
    const bool ownPitch = config->UseDefaultScaling == 0;
    m_scalingLabel.Enable(ownPitch);
    m_scaling.Enable(ownPitch);
    m_scalingUnit.Enable(ownPitch);
    m_scalingChanged = false;
  }
  m_dialogPage->EnableCommits(group);
}

bool ppOptions::Command(WORD id, WORD code, LPARAM) {
  if (m_dialogPage == nullptr || m_controls == nullptr) return true;
  switch (id) {
    case kScaling:
      // EN_UPDATE arrives while the user types, so the value is committed with the edit and not
      // only when the field is left.
      if (code == EN_UPDATE) {
        m_dialogPage->CommitFromDialog(m_scaling, m_controls->m_scalingMillimetersPerStroke);
        m_scalingChanged = true;
        return false;
      }
      if (code == EN_KILLFOCUS) {
        // On leaving the field the text is rewritten from the value the control holds, which
        // replaces incomplete or differently formatted input.
        if (const auto* scaling = m_controls->m_scalingMillimetersPerStroke)
          m_scaling.SetText(
              Korvane::PrintTicketLib::XmlString().SetDouble(scaling->m_range.GetCurrentValue(), 2, true).GetText());
        return false;
      }
      return true;
    case kUseDefaultScaling:
      if (code != BN_CLICKED) return true;
      m_dialogPage->CommitFromDialog(m_useDefaultScaling, m_controls->m_useDefaultScaling);
      m_scalingChanged = true;
      return false;
    case kStoreOnly:
    case kStoreAndSelect:
      // The button's id is not passed on; the shared handler gets just the notification code and
      // the control.
      return StoreOptionCommand(code, m_controls->m_printOption);
    case kJobOptions:
      return JobOptionsCommand(code, &ppJobOptions::DialogProc);
    default:
      return true;
  }
}

OString ppOptions::HelpTopic() { return OString("/trv/Options.html"); }

INT_PTR ppOptions::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) prtpage::Create(window, new ppOptions);
  return prtpage::WinProc(window, message, wParam, lParam);
}

// Gives code that includes only extui.h a way to name this dialog procedure without the page
// class.
INT_PTR ppOptions_DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ppOptions::DialogProc(window, message, wParam, lParam);
}
