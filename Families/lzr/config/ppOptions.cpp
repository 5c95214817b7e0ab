/*
 * Runs a dialog page that ties two radio buttons and a check box to two print-ticket controls.
 * Init binds the widgets and has the dialog page fill them from the controls, and Command commits
 * each click back the same way. Both leave out the transfer when the dialog page or the control
 * table is null.
 */
#include "ppOptions.h"

#include "LzrPropertyControls.h"
#include "extui.h"
#include "korvane/config_base/PrintTicketDialogPage.h"
#include "korvane/driver_core/prtconfig.h"

ppOptions::~ppOptions() = default;

void ppOptions::Init() {
  prtpage::Init();
  ExtPrintTicketDialogPage::Init();
  ExtPrintTicketDialogPage::Init();  // the same validation once more, as the page always did
  m_printOption.Bind(this, kStoreOnly);
  m_printOption.AddButton(kStoreOnly, 1);
  m_printOption.AddButton(kStoreLoadAndMark, 0);
  if (m_dialogPage != nullptr && m_controls != nullptr)
    m_dialogPage->InitializeDialogControl(m_printOption, m_controls->m_printOption);
  m_dayOfWeekAsCode.Bind(this, kDayOfWeekAsCode);
  if (m_dialogPage != nullptr && m_controls != nullptr)
    m_dialogPage->InitializeDialogControl(m_dayOfWeekAsCode, m_controls->m_printDayOfWeekAsCode);
}

void ppOptions::Refresh(bool) {}

bool ppOptions::Command(WORD id, WORD code, LPARAM) {
  if (code != BN_CLICKED || m_dialogPage == nullptr || m_controls == nullptr) return true;
  switch (id) {
    case kStoreOnly:
    // The two buttons form one group with one value, 1 or 0, so a click on either commits the same
    // control.
    case kStoreLoadAndMark:
      m_dialogPage->CommitFromDialog(m_printOption, m_controls->m_printOption);
      return false;
    case kDayOfWeekAsCode:
      m_dialogPage->CommitFromDialog(m_dayOfWeekAsCode, m_controls->m_printDayOfWeekAsCode);
      return false;
    default:
      return true;
  }
}

OString ppOptions::HelpTopic() { return OString("/lzr/Options.html"); }

INT_PTR ppOptions::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The page object must exist before WinProc handles this same message.
  if (message == WM_INITDIALOG) prtpage::Create(window, new ppOptions);
  return prtpage::WinProc(window, message, wParam, lParam);
}
