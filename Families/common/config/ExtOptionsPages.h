// The options pages of the families that store a job in the printer and may select it after
// storing (TRV, MOB): the store-option radio pair with the job-options button it governs, and the
// job-options dialog ("DLG_JOBOPTIONS") that button opens.
#pragma once
#include "ExtPrintTicketDialogPage.h"
#include "korvane/config_base/UControls.h"

class PrintPropertyControl;

// An options page with the "DownloadOption" radio pair (store only 1, store and select 0) and the
// job-options button, enabled only while the job is selected after storing. The family's page
// calls these at its own points of Init, Refresh and Command.
class ExtOptionsPage : public ExtPrintTicketDialogPage {
protected:
  // Binds the pair and the button, shows the control's choice (when there is a dialog page and a
  // control) and marks the option for the next Refresh.
  void InitStoreOption(int storeOnlyId, int storeAndSelectId, int jobOptionsId, PrintPropertyControl* control);
  // The button follows the record's DownloadOption, on a full refresh or after the option changed.
  void RefreshStoreOption(bool all, int downloadOption);
  // A click on either radio button commits the pair to control; false when handled.
  bool StoreOptionCommand(WORD code, PrintPropertyControl* control);
  // A click on the button opens the job-options dialog; false when handled.
  bool JobOptionsCommand(WORD code, DLGPROC jobOptionsProc);

  URadioButton_Data<int> m_printOption;
  UButton m_jobOptions;
  bool m_optionChanged = false;
};

// The job-options dialog: one check box over the family's batch-count-reset control, read when
// the dialog opens and committed when it is applied.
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
