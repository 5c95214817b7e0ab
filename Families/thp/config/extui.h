// The THP user-interface object: the THP stream the settings queries run through, the table of
// the sixteen THP print-ticket controls, the PrintTicketDialogPage and the online settings block.
#pragma once
#include "ThpOnlineConfig.h"
#include "extstream.h"
#include "korvane/config_base/PrintTicketDialogPage.h"
#include "korvane/config_base/prtui.h"

class PropertyControl_PrintOption;
class PropertyControl_PrintSpeed;
class PropertyControl_Contrast;
class PropertyControl_Preheat;
class PropertyControl_Economy;
class PropertyControl_ColumnWidth;
class PropertyControl_NumberOfColumns;
class PropertyControl_Delay;
class PropertyControl_HeadDown;
class PropertyControl_HeadUp;
class PropertyControl_CurrentAdjust;
class PropertyControl_HeadPressure;
class PropertyControl_RetructionOffset;
class PropertyControl_XOffset;
class PropertyControl_YOffset;
class PropertyControl_HeadPositionOffset;

// The THP print-ticket controls, null until the framework creates them.
struct ExtPropertyControls {
  PropertyControl_PrintOption* m_printOption = nullptr;
  PropertyControl_PrintSpeed* m_printSpeed = nullptr;
  PropertyControl_Contrast* m_contrast = nullptr;
  PropertyControl_Preheat* m_preheat = nullptr;
  PropertyControl_Economy* m_economy = nullptr;
  PropertyControl_ColumnWidth* m_columnWidth = nullptr;
  PropertyControl_NumberOfColumns* m_numberOfColumns = nullptr;
  PropertyControl_Delay* m_delay = nullptr;
  PropertyControl_HeadDown* m_headDown = nullptr;
  PropertyControl_HeadUp* m_headUp = nullptr;
  PropertyControl_CurrentAdjust* m_currentAdjust = nullptr;
  PropertyControl_HeadPressure* m_headPressure = nullptr;
  PropertyControl_RetructionOffset* m_retractionOffset = nullptr;
  PropertyControl_XOffset* m_xOffset = nullptr;
  PropertyControl_YOffset* m_yOffset = nullptr;
  PropertyControl_HeadPositionOffset* m_headPositionOffset = nullptr;
};

class extui : public prtui {
public:
  extui();
  ~extui() override;                                                         // 2
  // The common body, then the object keeps an online configuration.
  void InitEx() override;                                                    // 3
  // Writes the settings to the printer, then saves them in the registry.
  void CommitPrintTicketPrinterConfiguration(HWND window) override;          // 5
  // Reads the settings from the printer and lets every control read them again: 1 when the read
  // succeeded, else 3.
  int LoadOnlineConfiguration(HWND window, int configurationType) override;  // 6
  bool IsExtensionModule() override;                                         // 31
  void CreatePrtConfigDependencies() override;                               // 36
  void RegisterPropertyControls(int type) override;                          // 37

  // The outcome of the last CommitPrintTicketPrinterConfiguration (written and saved).
  bool LastCommitSucceeded() const { return lastCommit_; }

  extstream m_extstream;
  ExtPropertyControls m_controls;
  PrintTicketDialogPage m_printTicketDialogPage;
  ExtOnlineConfig m_onlineConfig;

private:
  bool lastCommit_ = false;
};
