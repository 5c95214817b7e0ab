// Fuzz target: a model file (INI text) read into the printer description, then the MOB model
// built on it: every stock with its metrics, every font group a stock or a section names, and
// the clock capabilities.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "extmodel.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/driver_core/Stock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietDebug quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  PrinterInfo info;
  OString error;
  if (!PrinterInfo::LoadFromText(text, info, &error)) {
    FUZZ_CHECK(!error.IsEmpty());
    return 0;
  }
  std::unique_ptr<extmodel> model(new extmodel());
  model->InitializeFromInfo(info, 1);

  StockList stocks(model.get());
  for (const std::shared_ptr<Stock>& stock : stocks.GetValidStocks()) {
    const StockMetrics metrics(*stock);
    (void)metrics;
    std::vector<PrinterModelFont> fonts;
    OString largest;
    const OString group = model->GetPropertyString("~Stock:" + stock->GetName(), "FontGroup", OString());
    const bool any = model->GetStockSpecificFonts(group, fonts, largest);
    FUZZ_CHECK(any == !fonts.empty());
  }
  for (const OString& section : model->GetProperties().Sections()) {
    std::vector<PrinterModelFont> fonts;
    OString largest;
    model->GetStockSpecificFonts(section, fonts, largest);
    std::unique_ptr<Stock> stock(model->CreatePrinterSpecificStock(section));
  }
  PrinterClockCapabilities caps;
  PrinterClockCapabilitiesHolder holder{&caps};
  model->GetPrinterClockCapabilities(holder);
  return 0;
}
