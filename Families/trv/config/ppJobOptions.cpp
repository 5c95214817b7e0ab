/*
 * Fills in what the shared job-options dialog leaves to the family: the batch count control, the
 * help topic and the procedure that creates the page on WM_INITDIALOG.
 */
#include "ppJobOptions.h"

#include "TrvPropertyControls.h"
#include "extui.h"

PrintPropertyControl* ppJobOptions::BatchCountResetControl() { return m_controls->m_batchCountReset; }

OString ppJobOptions::HelpTopic() { return OString("/trv/JobOptions.html"); }

INT_PTR ppJobOptions::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) prtpage::Create(window, new ppJobOptions);
  return prtpage::WinProc(window, message, wParam, lParam);
}
