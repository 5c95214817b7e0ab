/*
 * Converts page sizes from microns to printer dots, copies a stock's figures into StockMetrics,
 * and loads and finds the stocks a model defines.
 */
#include "korvane/driver_core/Stock.h"

#include "korvane/driver_core/PrinterModel.h"
#include "korvane/driver_core/Utility.h"

// An inch has 25400 microns, so 101600 at 203 dots per inch gives 812, rounded to the nearest dot.
int Stock::GetPageWidthDots() const {
  return static_cast<int>(MathUtility::MulDivS(static_cast<long>(form_.X), xres_, 25400));
}

int Stock::GetPageHeightDots() const {
  return static_cast<int>(MathUtility::MulDivS(static_cast<long>(form_.Y), yres_, 25400));
}

StockMetrics::StockMetrics(const Stock& stock)
    : stockName_(stock.GetName()),
      rasterName_(stock.GetRasterName()),
      widthDots_(stock.GetPageWidthDots()),
      heightDots_(stock.GetPageHeightDots()),
      xres_(stock.GetXResolution()),
      yres_(stock.GetYResolution()),
      dotsY_(stock.GetDotsY()),
      form_(stock.GetForm()),
      valid_(true) {}

void StockList::Load(const PrinterModel* model) {
  stocks_.clear();
  if (!model) return;
  const OStringArray names = model->GetInitialPrinterSpecificStocks();
  for (const OString& name : names)
    if (Stock* s = model->CreatePrinterSpecificStock(name)) stocks_.emplace_back(s);
}

std::shared_ptr<Stock> StockList::Find(const OString& name) const {
  for (const auto& s : stocks_)
    if (s->GetName() == name) return s;
  return nullptr;
}
