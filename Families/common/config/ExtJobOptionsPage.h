// The job-options dialog ("DLG_JOBOPTIONS") that an options page opens: one check box over the
// family's batch-count-reset control, read when the dialog opens and committed when it is applied.
#pragma once
#include "ExtPrintTicketDialogPage.h"
#include "korvane/config_base/UControls.h"

class PrintPropertyControl;

class ExtJobOptionsPage : public ExtPrintTicketDialogPage {
public:
  static constexpr int kBatchCountReset = 1072;

  void Init() override;
  bool Apply() override;

protected:
  // The family's batch-count-reset control; asked only while the page has a control table.
  virtual PrintPropertyControl* BatchCountResetControl() = 0;

private:
  UCheckBox m_batchCountReset;
};
