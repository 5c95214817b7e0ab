// The TRV user-interface object: the TRV output stream, the table of the TRV print-ticket controls
// and the PrintTicketDialogPage, with the operations the configuration modules share.
#pragma once
#include "extstream.h"
#include "korvane/config_base/PrintTicketDialogPage.h"
#include "korvane/config_base/prtui.h"

// Forward declarations are enough here because the table below only stores pointers. Code that
// calls into a control needs its full definition first, which is why the options page includes
// TrvPropertyControls.h along with this header.
class PropertyControl_ScalingMillimetersPerStroke;
class PropertyControl_BatchCountReset;
class PropertyControl_UseDefaultScaling;
class PropertyControl_PrintOption;

// The TRV print-ticket controls, null until the framework creates them.
struct ExtPropertyControls {
  // The table has no destructor and deletes nothing, and copying it copies just the addresses.
  // Test each pointer on its own before use, since one being set says nothing about the other
  // three.
  PropertyControl_ScalingMillimetersPerStroke* m_scalingMillimetersPerStroke = nullptr;
  PropertyControl_BatchCountReset* m_batchCountReset = nullptr;
  PropertyControl_UseDefaultScaling* m_useDefaultScaling = nullptr;
  PropertyControl_PrintOption* m_printOption = nullptr;
};

// Apart from the constructor, each function declared here overrides a virtual of prtui. The
// override keyword turns a signature that drifts from the base into a compile error, instead of a
// new function the framework would not call.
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
  void GetCacheParameters(CacheParameters& parameters) override;                       // 14
  void FontDownload_GetParameters(FontDownloadParameters& parameters) override;        // 20
  bool FontDownload_ValidateParameters(FontDownloadParameters& parameters) override;   // 21
  bool VerifyFonts(prtpage* page) override;                                            // 25
  bool CanVerifyFonts() override;                                                      // 26
  bool PrinterAction(prtpage* page, printer_action action) override;                   // 27
  DWORD PrinterActionSupported(prtpage* page, printer_action action) override;         // 28
  bool IsExtensionModule() override;                                                   // 31
  void ValidatePrinterResolutions(std::vector<int>& resolutions) override;             // 32
  void CreatePrtConfigDependencies() override;                                         // 36
  void RegisterPropertyControls(int type) override;                                    // 37

  // These three members are held by value and share the lifetime of the extui object. They are
  // constructed in this order after the prtui part and destroyed in reverse, so the dialog page
  // goes before the control table and the stream. Keep the order if one comes to rely on another.
  extstream m_extstream;
  ExtPropertyControls m_controls;
  PrintTicketDialogPage m_printTicketDialogPage;
};

// The dialog procedure of the TRV options page ("PAGE_OPTIONS").
INT_PTR ppOptions_DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
