// The LZR printer model: clock and dither capabilities of the laser markers; everything else is
// the framework's model.
#pragma once
#include "korvane/driver_core/PrinterModel.h"

class extmodel : public PrinterModel {
public:
  extmodel() = default;
  ~extmodel() override;

  void GetPrinterClockCapabilities(PrinterClockCapabilitiesHolder& holder) override;  // 27
  void GetDitherCapabilities(DitherCapabilities& caps) const override;                // 31
  void DeleteThis() override;                                                         // 57
};

// The factory registered under the module's PrinterModel key: a new extmodel.
void* CreateExtModel();
