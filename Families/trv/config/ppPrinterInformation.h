// The TRV printer-information page: identity, hours and levels, the labels of the default store
// and two further name lists, each on a tab, read from the printer when the page initialises.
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
