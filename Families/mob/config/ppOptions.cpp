/*
 * Ties the options page's edit and combo boxes to the MOB print-ticket controls and moves values
 * between them. Init binds each box and links it to its print-ticket control, Refresh shows the
 * store choice of the validated configuration, and Command commits a user's change through the
 * shared dialog page. The job-options dialog is a page of its own, opened by Command through its
 * dialog procedure. Both dialog procedures create their page on WM_INITDIALOG, before that same
 * message goes on to prtpage::WinProc.
 */
#include "ppOptions.h"

#include "MobPropertyControls.h"
#include "extconfig.h"
#include "extui.h"
#include "korvane/config_base/PrintTicketDialogPage.h"

// ---- the options page ----

void ppOptions::Init() {
  prtpage::Init();
  ExtPrintTicketDialogPage::Init();
  ExtPropertyControls* controls = m_controls;
  InitStoreOption(kStoreOnly, kStoreAndSelect, kJobOptions, controls != nullptr ? controls->m_printOption : nullptr);
  m_forwardStrokes.Bind(this, kForwardStrokes);
  m_reverseStrokes.Bind(this, kReverseStrokes);
  m_reverseMode.Bind(this, kReverseMode);
  // The boxes are bound to their windows in either case; only the link to the print-ticket
  // controls needs both pointers.
  if (m_dialogPage != nullptr && controls != nullptr) {
    m_dialogPage->InitializeDialogControl(m_forwardStrokes, controls->m_forwardOffsetStrokes, false);
    m_dialogPage->InitializeDialogControl(m_reverseStrokes, controls->m_reverseOffsetStrokes, false);
    m_dialogPage->InitializeDialogControl(m_reverseMode, controls->m_reverseMode);
  }
}

void ppOptions::Refresh(bool all) {
  auto* config = static_cast<extconfig*>(GetConfig());
  if (config == nullptr || m_dialogPage == nullptr) return;
  PrintPropertyControlGroup* group = GetControlGroup();
  // No return lies between this call and EnableCommits; an early exit added here would leave the
  // group's commits disabled.
  m_dialogPage->DisableCommits(group);
  // Validation comes before DownloadOption is read, so the store choice shows the value that
  // validation leaves.
  config->Validate(GetModel());
  RefreshStoreOption(all, config->DownloadOption);
  m_dialogPage->EnableCommits(group);
}

// Answers false once a change has been committed and true for a notification it does not act on;
// the store and job-options helpers give their own answer.
bool ppOptions::Command(WORD id, WORD code, LPARAM) {
  if (m_dialogPage == nullptr || m_controls == nullptr) return true;
  switch (id) {
    case kStoreOnly:
    case kStoreAndSelect:
      return StoreOptionCommand(code, m_controls->m_printOption);
    case kForwardStrokes:
      if (code != EN_UPDATE) return true;
      m_dialogPage->CommitFromDialog(m_forwardStrokes, m_controls->m_forwardOffsetStrokes);
      return false;
    case kReverseStrokes:
      if (code != EN_UPDATE) return true;
      m_dialogPage->CommitFromDialog(m_reverseStrokes, m_controls->m_reverseOffsetStrokes);
      return false;
    case kReverseMode:
      if (code != CBN_SELCHANGE) return true;
      m_dialogPage->CommitFromDialog(m_reverseMode, m_controls->m_reverseMode);
      return false;
    case kJobOptions:
      return JobOptionsCommand(code, &ppJobOptions::DialogProc);
    default:
      return true;
  }
}

OString ppOptions::HelpTopic() { return OString("/mob/Options.html"); }

INT_PTR ppOptions::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) prtpage::Create(window, new ppOptions);
  return prtpage::WinProc(window, message, wParam, lParam);
}

INT_PTR ppOptions_DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ppOptions::DialogProc(window, message, wParam, lParam);
}

// ---- the job-options dialog ----

PrintPropertyControl* ppJobOptions::BatchCountResetControl() { return m_controls->m_batchCountReset; }

OString ppJobOptions::HelpTopic() { return OString("/mob/JobOptions.html"); }

INT_PTR ppJobOptions::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) prtpage::Create(window, new ppJobOptions);
  return prtpage::WinProc(window, message, wParam, lParam);
}
