/*
 * Keeps the job-options button in step with the store-option radio pair, and runs the dialog that
 * button opens. InitStoreOption and a handled StoreOptionCommand raise m_optionChanged, and the
 * next RefreshStoreOption uses it up. The button therefore changes at a refresh, not at the click
 * itself.
 */
#include "ExtOptionsPages.h"

#include "korvane/config_base/PrintTicketDialogPage.h"

// ---- the options page ----

void ExtOptionsPage::InitStoreOption(int storeOnlyId, int storeAndSelectId, int jobOptionsId,
                                     PrintPropertyControl* control) {
  m_printOption.Bind(this, storeOnlyId);
  m_printOption.AddButton(storeOnlyId, 1);
  m_printOption.AddButton(storeAndSelectId, 0);
  if (m_dialogPage != nullptr) m_dialogPage->InitializeDialogControl(m_printOption, control);
  m_jobOptions.Bind(this, jobOptionsId);
  m_optionChanged = true;
}

void ExtOptionsPage::RefreshStoreOption(bool all, int downloadOption) {
  if (!all && !m_optionChanged) return;
  // Value 0 (store and select) enables the button and value 1 (store only) disables it.
  m_jobOptions.Enable(downloadOption == 0);
  m_optionChanged = false;
}

bool ExtOptionsPage::StoreOptionCommand(WORD code, PrintPropertyControl* control) {
  // Without a dialog page there is nothing to commit to, so even a real click is answered as not
  // handled.
  if (code != BN_CLICKED || m_dialogPage == nullptr) return true;
  m_dialogPage->CommitFromDialog(m_printOption, control);
  m_optionChanged = true;
  return false;
}

bool ExtOptionsPage::JobOptionsCommand(WORD code, DLGPROC jobOptionsProc) {
  if (code != BN_CLICKED) return true;
  DialogModal(OString("DLG_JOBOPTIONS"), jobOptionsProc);
  return false;
}

// ---- the job-options dialog ----

void ExtJobOptionsPage::Init() {
  prtpage::Init();
  ExtPrintTicketDialogPage::Init();
  m_batchCountReset.Bind(this, kBatchCountReset);
  if (m_dialogPage != nullptr && m_controls != nullptr)
    m_dialogPage->InitializeDialogControl(m_batchCountReset, BatchCountResetControl());
}

bool ExtJobOptionsPage::Apply() {
  if (m_dialogPage != nullptr && m_controls != nullptr)
    m_dialogPage->CommitFromDialog(m_batchCountReset, BatchCountResetControl());
  return prtpage::Apply();
}
