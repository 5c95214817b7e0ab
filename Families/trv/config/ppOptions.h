// The TRV options page ("PAGE_OPTIONS"): store only or store and select, the job-options dialog
// (only while the label is selected after storing), and the stroke pitch of the label with the
// printer's own as the default.
#pragma once
#include "ExtOptionsPages.h"
#include "korvane/config_base/UControls.h"

class ppOptions : public ExtOptionsPage {
public:
  static constexpr int kStoreOnly = 1076;
  static constexpr int kStoreAndSelect = 1077;
  static constexpr int kJobOptions = 4150;
  static constexpr int kUseDefaultScaling = 1003;
  static constexpr int kScaling = 1004;
  static constexpr int kScalingLabel = 1005;
  static constexpr int kScalingUnit = 1006;

  void Refresh(bool all) override;
  bool Command(WORD id, WORD code, LPARAM lParam) override;
  void Init() override;
  OString HelpTopic() override;

  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
  UCheckBox m_useDefaultScaling;
  UControl m_scalingLabel;
  UEdit m_scaling;
  UControl m_scalingUnit;
  bool m_scalingChanged = false;
};
