#include "ppJobOptions.h"

#include "TrvPropertyControls.h"
#include "extui.h"
#include "korvane/config_base/PrintTicketDialogPage.h"

void ppJobOptions::Init() {
  prtpage::Init();
  ExtPrintTicketDialogPage::Init();
  m_batchCountReset.Bind(this, kBatchCountReset);
  if (m_dialogPage != nullptr && m_controls != nullptr)
    m_dialogPage->InitializeDialogControl(m_batchCountReset, m_controls->m_batchCountReset);
}

bool ppJobOptions::Apply() {
  if (m_dialogPage != nullptr && m_controls != nullptr)
    m_dialogPage->CommitFromDialog(m_batchCountReset, m_controls->m_batchCountReset);
  return prtpage::Apply();
}

OString ppJobOptions::HelpTopic() { return OString("/trv/JobOptions.html"); }

INT_PTR ppJobOptions::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) prtpage::Create(window, new ppJobOptions);
  return prtpage::WinProc(window, message, wParam, lParam);
}
