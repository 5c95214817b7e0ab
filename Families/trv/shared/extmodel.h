// The TRV printer model: stocks built from the model's "~Stock:" sections, the printer fonts
// that fit a stock, and the clock and dither capabilities of the TRV coders. It has no state of
// its own; everything comes from the framework's model base and its property database.
#pragma once
#include <memory>
#include <vector>

#include "korvane/driver_core/PrinterModel.h"

class extmodel : public PrinterModel {
public:
  extmodel() = default;
  ~extmodel() override;

  Stock* CreatePrinterSpecificStock(const OString& name) const override;               // 3
  bool CanValidateStocks() const override;                                             // 4
  bool ValidateStocks(std::vector<std::shared_ptr<Stock>>& stocks) const override;     // 5
  bool GetStockSpecificFonts(const OString& stockName, std::vector<PrinterModelFont>& fonts,
                             OString& defaultFace) const override;                     // 14
  void GetPrinterClockCapabilities(PrinterClockCapabilitiesHolder& holder) override;   // 27
  void GetDitherCapabilities(DitherCapabilities& caps) const override;                 // 31
  OString GetPrinterClockSetCommand(const SYSTEMTIME* time) override;                  // 32
  void DeleteThis() override;                                                          // 57
};

// The factory registered under the module's PrinterModel key: a new extmodel.
void* CreateExtModel();
