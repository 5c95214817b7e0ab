// The TRV job-options dialog ("DLG_JOBOPTIONS"), opened from the options page: whether the
// printer's batch count is reset before the label is selected.
#pragma once
#include "ExtOptionsPages.h"

class ppJobOptions : public ExtJobOptionsPage {
public:
  OString HelpTopic() override;

  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
  PrintPropertyControl* BatchCountResetControl() override;
};
