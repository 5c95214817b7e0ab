// The LZR options page ("PAGE_OPTIONS"): store only, or store, load and mark; and the day of the
// week printed as a code.
#pragma once
#include "ExtPrintTicketDialogPage.h"
#include "korvane/config_base/UControls.h"

class ppOptions : public ExtPrintTicketDialogPage {
public:
  static constexpr int kStoreOnly = 1076;
  static constexpr int kStoreLoadAndMark = 1077;
  static constexpr int kDayOfWeekAsCode = 1090;

  ~ppOptions() override;
  void Refresh(bool all) override;
  bool Command(WORD id, WORD code, LPARAM lParam) override;
  void Init() override;
  OString HelpTopic() override;

  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
  URadioButton_Data<int> m_printOption;
  UCheckBox m_dayOfWeekAsCode;
};
