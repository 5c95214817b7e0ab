// Base of every family page that shows print-ticket controls: on Init it validates and clamps the
// page's job configuration and points at the control table and the PrintTicketDialogPage of the
// page's extui.
#pragma once
#include "ConfigModuleFamily.h"
#include "korvane/config_base/prtpage.h"

class PrintPropertyControlGroup;

class ExtPrintTicketDialogPage : public prtpage {
public:
  ExtPrintTicketDialogPage() = default;
  ~ExtPrintTicketDialogPage() override;
  // prtconfig::Validate against the page's model, the family's clamps, then BindExtUiParts.
  void Init() override;

  // Points the members at the page's extui parts (no validation).
  void BindExtUiParts();
  // The page's property-control group (the extui's control factory), or null.
  PrintPropertyControlGroup* GetControlGroup() const;

  ExtPropertyControls* m_controls = nullptr;
  PrintTicketDialogPage* m_dialogPage = nullptr;
  ExtOnlineConfig* m_onlineConfig = nullptr;
};
