// The THP printer model: the framework's model with the THP clock capabilities. It reads no
// model properties of its own; stocks come from the framework's base.
#pragma once
#include "korvane/driver_core/PrinterModel.h"

class extmodel : public PrinterModel {
public:
  extmodel() = default;
  ~extmodel() override;

  void GetPrinterClockCapabilities(PrinterClockCapabilitiesHolder& holder) override;  // 27
  void DeleteThis() override;                                                         // 57
};

// The factory registered under the module's PrinterModel key: a new extmodel.
void* CreateExtModel();
