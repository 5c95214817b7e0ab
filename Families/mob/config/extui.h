// The MOB user-interface object: the MOB output stream, the table of the MOB print-ticket
// controls and the PrintTicketDialogPage, with the operations the configuration modules share.
#pragma once
#include "extstream.h"
#include "korvane/config_base/PrintTicketDialogPage.h"
#include "korvane/config_base/prtui.h"

class PropertyControl_ReverseMode;
class PropertyControl_ForwardOffsetStrokes;
class PropertyControl_ReverseOffsetStrokes;
class PropertyControl_BatchCountReset;
class PropertyControl_PrintOption;

// The MOB print-ticket controls, null until the framework creates them.
struct ExtPropertyControls {
  PropertyControl_ReverseMode* m_reverseMode = nullptr;
  PropertyControl_ForwardOffsetStrokes* m_forwardOffsetStrokes = nullptr;
  PropertyControl_ReverseOffsetStrokes* m_reverseOffsetStrokes = nullptr;
  PropertyControl_BatchCountReset* m_batchCountReset = nullptr;
  PropertyControl_PrintOption* m_printOption = nullptr;
};

class extui : public prtui {
public:
  extui();
  ~extui() override;                                                                   // 2
  void InitEx() override;                                                              // 3
  void RunPrintTicketMetadataQuery(Korvane::PrintTicketLib::XmlReader* reader,
                                   const Korvane::PrintTicketLib::XmlString& name,
                                   Korvane::PrintTicketLib::XmlDocument* out) override; // 8
  bool IsPrintTicketStockAllowed(const Korvane::PrintTicketLib::PropertyBag& bag) override;  // 9
  long AddPages(long flags) override;                                                  // 10
  void FontDownload_GetParameters(FontDownloadParameters& parameters) override;        // 20
  bool FontDownload_ValidateParameters(FontDownloadParameters& parameters) override;   // 21
  void InstallDownloadedFonts() override;                                              // 22
  bool VerifyFonts(prtpage* page) override;                                            // 25
  bool CanVerifyFonts() override;                                                      // 26
  bool PrinterAction(prtpage* page, printer_action action) override;                   // 27
  DWORD PrinterActionSupported(prtpage* page, printer_action action) override;         // 28
  bool IsExtensionModule() override;                                                   // 31
  void ValidatePrinterResolutions(std::vector<int>& resolutions) override;             // 32
  void CreatePrtConfigDependencies() override;                                         // 36
  void RegisterPropertyControls(int type) override;                                    // 37

  extstream m_extstream;
  ExtPropertyControls m_controls;
  PrintTicketDialogPage m_printTicketDialogPage;
};

// The MOB defaults of a configuration brought back to them: reset, the MOB defaults, validation
// and the DownloadOption clamp.
class prtconfig;
class PrinterModel;
void ResetMobConfiguration(prtconfig* config, const PrinterModel* model);

// The dialog procedure of the MOB options page ("PAGE_OPTIONS").
INT_PTR ppOptions_DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
