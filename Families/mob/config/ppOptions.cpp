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
  m_printOption.Bind(this, kStoreOnly);
  m_printOption.AddButton(kStoreOnly, 1);
  m_printOption.AddButton(kStoreAndSelect, 0);
  if (m_dialogPage != nullptr && controls != nullptr)
    m_dialogPage->InitializeDialogControl(m_printOption, controls->m_printOption);
  m_jobOptions.Bind(this, kJobOptions);
  m_optionChanged = true;
  m_forwardStrokes.Bind(this, kForwardStrokes);
  m_reverseStrokes.Bind(this, kReverseStrokes);
  m_reverseMode.Bind(this, kReverseMode);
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
  m_dialogPage->DisableCommits(group);
  config->Validate(GetModel());
  if (all || m_optionChanged) {
    m_jobOptions.Enable(config->DownloadOption == 0);
    m_optionChanged = false;
  }
  m_dialogPage->EnableCommits(group);
}

bool ppOptions::Command(WORD id, WORD code, LPARAM) {
  if (m_dialogPage == nullptr || m_controls == nullptr) return true;
  switch (id) {
    case kStoreOnly:
    case kStoreAndSelect:
      if (code != BN_CLICKED) return true;
      m_dialogPage->CommitFromDialog(m_printOption, m_controls->m_printOption);
      m_optionChanged = true;
      return false;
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
      if (code != BN_CLICKED) return true;
      DialogModal(OString("DLG_JOBOPTIONS"), &ppJobOptions::DialogProc);
      return false;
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
