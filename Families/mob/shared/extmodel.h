// The MOB printer model: stocks built from the model's "~Stock:" sections (a stock's raster file
// is its part number), the printer fonts of a font group, and the clock and dither capabilities
// of the MOB coders. It has no state of its own.
#pragma once
#include <vector>

#include "korvane/driver_core/PrinterModel.h"

class extmodel : public PrinterModel {
public:
  extmodel() = default;
  ~extmodel() override;                                                                // 0

  Stock* CreatePrinterSpecificStock(const OString& name) const override;               // 3
  // The usable fonts of a font group ("Std" or "FontGroup:Std") and the face name of the
  // largest of them; false when there is none.
  bool GetStockSpecificFonts(const OString& fontGroup, std::vector<PrinterModelFont>& fonts,
                             OString& largestFace) const override;                     // 14
  void GetPrinterClockCapabilities(PrinterClockCapabilitiesHolder& holder) override;   // 27
  void GetDitherCapabilities(DitherCapabilities& caps) const override;                 // 31
  void DeleteThis() override;                                                          // 57
};

// The factory registered under the module's PrinterModel key: a new extmodel.
void* CreateExtModel();
