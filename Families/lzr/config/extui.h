// The LZR user-interface object: the LZR output stream (with its parameter-set list), the table
// of the LZR print-ticket controls and the PrintTicketDialogPage, with the operations the
// configuration modules share and the LZR printer actions.
#pragma once
#include "extstream.h"
#include "korvane/config_base/PrintTicketDialogPage.h"
#include "korvane/config_base/prtui.h"

// Forward declarations suffice because the table below holds pointers only. Code that converts one
// of them to PrintPropertyControl needs the full classes from LzrPropertyControls.h.
class PropertyControl_TextParameterSets;
class PropertyControl_Barcode1DParameterSets;
class PropertyControl_Barcode2DParameterSets;
class PropertyControl_DrawingParameterSets;
class PropertyControl_PrintDayOfWeekAsCode;
class PropertyControl_PrintOption;

// The LZR print-ticket controls, null until the framework creates them. Entry 5 has no control.
struct ExtPropertyControls {
  PropertyControl_TextParameterSets* m_textParameterSets = nullptr;            // 0
  PropertyControl_Barcode1DParameterSets* m_barcode1DParameterSets = nullptr;  // 1
  PropertyControl_Barcode2DParameterSets* m_barcode2DParameterSets = nullptr;  // 2
  PropertyControl_DrawingParameterSets* m_drawingParameterSets = nullptr;      // 3
  PropertyControl_PrintDayOfWeekAsCode* m_printDayOfWeekAsCode = nullptr;      // 4
  // Fills place 5 so that m_printOption stays entry 6.
  void* m_unused = nullptr;                                                    // 5
  PropertyControl_PrintOption* m_printOption = nullptr;                        // 6
};

// NewFamilyUi creates this object. The three data members are public because free functions
// outside the class name them as &extui::m_controls and &extui::m_printTicketDialogPage, which
// private members would not allow.
class extui : public prtui {
public:
  extui();
  ~extui() override;                                                                   // 2
  void InitEx() override;                                                              // 3
  bool IsPrintTicketStockAllowed(const Korvane::PrintTicketLib::PropertyBag& bag) override;  // 9
  long AddPages(long flags) override;                                                  // 10
  void GetCacheParameters(CacheParameters& parameters) override;                       // 14
  void FontDownload_GetParameters(FontDownloadParameters& parameters) override;        // 20
  bool FontDownload_ValidateParameters(FontDownloadParameters& parameters) override;   // 21
  bool VerifyFonts(prtpage* page) override;                                            // 25
  bool CanVerifyFonts() override;                                                      // 26
  // Action 15 is handled here and announced by PrinterActionSupported; other actions go to the
  // base class.
  bool PrinterAction(prtpage* page, printer_action action) override;                   // 27
  DWORD PrinterActionSupported(prtpage* page, printer_action action) override;         // 28
  bool IsExtensionModule() override;                                                   // 31
  void CreatePrtConfigDependencies() override;                                         // 36
  void RegisterPropertyControls(int type) override;                                    // 37

  // Members are built in this order and destroyed in reverse, so the stream is there before the
  // other two and outlives them.
  extstream m_extstream;
  // Test each pointer before use: the first four entries stay null for a model without a laser
  // marker.
  ExtPropertyControls m_controls;
  // Lent out by address, so no page may keep that pointer longer than this object lives.
  PrintTicketDialogPage m_printTicketDialogPage;
};
