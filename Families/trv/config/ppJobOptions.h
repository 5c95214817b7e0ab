// The TRV job-options dialog ("DLG_JOBOPTIONS"), opened from the options page: whether the
// printer's batch count is reset before the label is selected.
#pragma once
#include "ExtPrintTicketDialogPage.h"
#include "korvane/config_base/UControls.h"

class ppJobOptions : public ExtPrintTicketDialogPage {
public:
  static constexpr int kBatchCountReset = 1072;

  void Init() override;
  bool Apply() override;
  OString HelpTopic() override;

  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
  UCheckBox m_batchCountReset;
};
