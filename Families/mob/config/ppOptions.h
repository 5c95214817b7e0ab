// The MOB options page ("PAGE_OPTIONS"): store only or store and select, the job-options dialog
// (only while the message is selected after storing), the forward and reverse stroke offsets and
// the reverse mode.
#pragma once
#include "ExtOptionsPages.h"
#include "korvane/config_base/UControls.h"

class ppOptions : public ExtOptionsPage {
public:
  static constexpr int kStoreOnly = 1002;
  static constexpr int kStoreAndSelect = 1003;
  static constexpr int kJobOptions = 4150;
  static constexpr int kForwardStrokes = 1006;
  static constexpr int kReverseStrokes = 1007;
  static constexpr int kReverseMode = 1012;

  void Refresh(bool all) override;
  bool Command(WORD id, WORD code, LPARAM lParam) override;
  void Init() override;
  OString HelpTopic() override;

  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
  UEdit m_forwardStrokes;
  UEdit m_reverseStrokes;
  UComboBox_Data<int> m_reverseMode;
};

// The MOB job-options dialog ("DLG_JOBOPTIONS"), opened from the options page: whether the
// pre-select command goes before the select.
class ppJobOptions : public ExtJobOptionsPage {
public:
  OString HelpTopic() override;

  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
  PrintPropertyControl* BatchCountResetControl() override;
};
