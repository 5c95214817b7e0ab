// The LZR printer-information page: versions, printer id, serial numbers and mark mode in the
// first group, the counters in the second, read from the marker when the page initialises.
#pragma once
#include "korvane/config_base/Window.h"
#include "korvane/config_base/prtpage.h"

class ppPrinterInformation : public ppInformation {
public:
  ~ppPrinterInformation() override;
  bool RefreshInformation() override;

  // The dialog procedure of "*:^INFORMATION": makes the page on the initialisation message, then
  // hands every message to the framework's page procedure.
  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
