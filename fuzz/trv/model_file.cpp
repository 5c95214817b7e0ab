// Fuzz target: a model file (INI text) read into the printer description, then the TRV model
// built on it: its stocks with their metrics and fonts, stock validation, and every property
// value read as each kind the model reads.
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
  FUZZ_CHECK(info.Properties != nullptr);

  std::unique_ptr<extmodel> model(new extmodel());
  model->InitializeFromInfo(info, 1);
  const IniFile& ini = model->GetProperties();
  for (const OString& section : ini.Sections()) {
    for (const OString& key : ini.Keys(section)) {
      (void)model->GetPropertyInt(section, key, 0);
      (void)model->GetPropertyBool(section, key, false);
      (void)model->GetPropertyMeasurement(section, key, Measurement()).Microns();
      (void)model->GetPropertyString(section, key, OString()).ToUtf8();
    }
  }

  StockList stocks(model.get());
  for (const std::shared_ptr<Stock>& stock : stocks.GetValidStocks()) {
    const StockMetrics metrics(*stock);
    (void)metrics;
    std::vector<PrinterModelFont> fonts;
    OString face;
    model->GetStockSpecificFonts(stock->GetName(), fonts, face);
  }
  std::vector<std::shared_ptr<Stock>> given(stocks.GetValidStocks().begin(), stocks.GetValidStocks().end());
  FUZZ_CHECK(model->ValidateStocks(given));
  PrinterModelFontList fonts;
  fonts.Initialize(model.get());
  return 0;
}
