/*
 * Ties one check box to the family's batch-count-reset control: Init fills it and Apply commits
 * it, both leaving the control alone unless dialog page and control table exist.
 */
#include "ExtJobOptionsPage.h"

#include "korvane/config_base/PrintTicketDialogPage.h"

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
