// The MOB printer-information page: serial number, nozzle size, hours remaining, ink and make-up
// levels, the active message store and the next free message number, on one tab, read from the
// printer when the page initialises.
#pragma once
#include "korvane/config_base/Window.h"
#include "korvane/config_base/prtpage.h"

class ppPrinterInformation : public ppInformation {
public:
  bool RefreshInformation() override;

  // The dialog procedure of the "*:^INFORMATION" dialog: makes the page on the initialisation
  // message, then hands every message to the framework's page procedure.
  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
