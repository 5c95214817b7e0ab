// Media stocks of a printer model: the form record, the stock definition, the metrics of the
// stock a job prints on, and the list of stocks a model offers.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "korvane/driver_core/OString.h"

class PrinterModel;

// The form of a stock: six lengths in microns, then a reserved word and the form id.
struct SFORM {
  std::uint32_t X = 0;
  std::uint32_t Y = 0;
  std::uint32_t X1 = 0;
  std::uint32_t X2 = 0;
  std::uint32_t Y1 = 0;
  std::uint32_t Y2 = 0;
  std::uint16_t Reserved = 0;
  std::uint16_t FormID = 0;
};

// One media stock: name, form, stock type, resolutions, raster name and vertical dot count.
class Stock {
public:
  Stock() = default;
  virtual ~Stock() = default;

  const OString& GetName() const { return name_; }
  void SetName(const OString& name) { name_ = name; }
  const SFORM& GetForm() const { return form_; }
  void SetFormW(const SFORM& form) { form_ = form; }
  std::uint16_t GetFormID() const { return form_.FormID; }
  void SetFormID(std::uint16_t id) { form_.FormID = id; }
  int GetStockType() const { return type_; }
  void SetStockType(int type) { type_ = type; }
  int GetXResolution() const { return xres_; }
  void SetXResolution(int dpi) { xres_ = dpi; }
  int GetYResolution() const { return yres_; }
  void SetYResolution(int dpi) { yres_ = dpi; }
  const OString& GetRasterName() const { return raster_; }
  void SetRasterName(const OString& raster) { raster_ = raster; }
  int GetDotsY() const { return dotsY_; }
  void SetDotsY(int dots) { dotsY_ = dots; }

  // Page size in dots from the form and the resolution (0 when either is 0).
  int GetPageWidthDots() const;
  int GetPageHeightDots() const;

private:
  OString name_;
  SFORM form_;
  int type_ = 0;
  int xres_ = 0;
  int yres_ = 0;
  OString raster_;
  int dotsY_ = 0;
};

// What a job knows about the stock it prints on. Empty (no stock name, no raster) when the
// model has no such stock.
class StockMetrics {
public:
  StockMetrics() = default;
  explicit StockMetrics(const Stock& stock);

  const OString& GetStockName() const { return stockName_; }
  const OString& GetRasterName() const { return rasterName_; }
  int GetPageWidth() const { return widthDots_; }    // dots
  int GetPageHeight() const { return heightDots_; }  // dots
  int GetXResolution() const { return xres_; }
  int GetYResolution() const { return yres_; }
  int GetDotsY() const { return dotsY_; }
  const SFORM& GetForm() const { return form_; }
  bool IsValid() const { return valid_; }
  // The font group of the stock (its section's "FontGroup" key; empty when it names none).
  const OString& GetFontGroup() const { return fontGroup_; }
  void SetFontGroup(const OString& group) { fontGroup_ = group; }

private:
  OString stockName_;
  OString rasterName_;
  int widthDots_ = 0;
  int heightDots_ = 0;
  int xres_ = 0;
  int yres_ = 0;
  int dotsY_ = 0;
  SFORM form_;
  OString fontGroup_;
  bool valid_ = false;
};

// The stocks a model offers: every name of the model's stock list for which the model can
// build a stock.
class StockList {
public:
  StockList() = default;
  explicit StockList(const PrinterModel* model) { Load(model); }
  void Load(const PrinterModel* model);
  // The stocks in the order of the model's stock list.
  const std::vector<std::shared_ptr<Stock>>& GetValidStocks() const { return stocks_; }
  std::shared_ptr<Stock> Find(const OString& name) const;

private:
  std::vector<std::shared_ptr<Stock>> stocks_;
};
