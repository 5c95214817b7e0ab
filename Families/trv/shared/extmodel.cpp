/*
 * Answers the framework's questions about stocks, fonts, clock and dithering, working from what
 * the base class supplies. CreatePrinterSpecificStock is the common source: ValidateStocks builds
 * the model's own stocks through it and corrects the caller's list by them, and
 * GetStockSpecificFonts measures fonts against the stock it returns. No stock is kept between
 * calls, so both build and free their own.
 */
#include "extmodel.h"

#include <algorithm>
#include <memory>

extmodel::~extmodel() = default;

// The framework's stock of the "~Stock:" section; a TRV stock needs its raster name.
Stock* extmodel::CreatePrinterSpecificStock(const OString& name) const {
  // The unique_ptr frees a stock that is turned down for lacking a raster name; release hands an
  // accepted one to the caller, who must delete it.
  std::unique_ptr<Stock> stock(PrinterModel::CreatePrinterSpecificStock(name));
  if (!stock || stock->GetRasterName().IsEmpty()) return nullptr;
  return stock.release();
}

bool extmodel::CanValidateStocks() const { return true; }

// True means that nothing had to be corrected. Corrections go into the shared stocks themselves,
// so other holders see them; null entries and names the model does not have are passed over
// without making the answer false.
bool extmodel::ValidateStocks(std::vector<std::shared_ptr<Stock>>& stocks) const {
  std::vector<std::unique_ptr<Stock>> own;
  for (const OString& name : GetInitialPrinterSpecificStocks())
    if (Stock* s = CreatePrinterSpecificStock(name)) own.emplace_back(s);

  bool unchanged = true;
  for (const std::shared_ptr<Stock>& given : stocks) {
    if (!given) continue;
    auto match = std::find_if(own.begin(), own.end(),
                              [&](const std::unique_ptr<Stock>& s) { return s->GetName() == given->GetName(); });
    if (match == own.end()) continue;
    const Stock& m = **match;
    if (given->GetFormID() != m.GetFormID()) { given->SetFormID(m.GetFormID()); unchanged = false; }
    if (!(given->GetRasterName() == m.GetRasterName())) { given->SetRasterName(m.GetRasterName()); unchanged = false; }
    if (given->GetXResolution() != m.GetXResolution()) { given->SetXResolution(m.GetXResolution()); unchanged = false; }
    if (given->GetYResolution() != m.GetYResolution()) { given->SetYResolution(m.GetYResolution()); unchanged = false; }
    if (given->GetDotsY() != m.GetDotsY()) { given->SetDotsY(m.GetDotsY()); unchanged = false; }
    // Only Y comes from the model; the form's other values go back as they were given.
    if (given->GetForm().Y != m.GetForm().Y) {
      SFORM form = given->GetForm();
      form.Y = m.GetForm().Y;
      given->SetFormW(form);
      unchanged = false;
    }
  }
  return unchanged;
}

bool extmodel::GetStockSpecificFonts(const OString& stockName, std::vector<PrinterModelFont>& fonts,
                                     OString& defaultFace) const {
  PrinterModelFontList list;
  list.Initialize(this);
  fonts.clear();
  std::unique_ptr<Stock> stock(CreatePrinterSpecificStock(stockName));
  if (!stock) return false;

  const long dots = stock->GetDotsY();
  long best = 0;
  for (const PrinterModelFont& font : list) {
    OStringArray items;
    // The second of at least three comma-separated items is the height: "Arial,40,0" gives 40,
    // which fits a stock of 64 dots but not one of 32.
    if (items.Split(font.GetFontSelect(), ",") < 3) continue;
    const long height = items[1].ToLong(0);
    if (height <= dots) {
      fonts.push_back(font);
      // The tallest fitting font names the default face, and the first one wins a tie. With no
      // height above 0, defaultFace keeps the caller's value.
      if (height > best) {
        best = height;
        defaultFace = font.GetFaceName();
      }
    }
  }
  return !fonts.empty();
}

void extmodel::GetPrinterClockCapabilities(PrinterClockCapabilitiesHolder& holder) {
  PrinterClockCapabilities* caps = holder.first;
  if (!caps) return;
  caps->ClockKinds = 15;
  caps->DateElements = 0x022602EAu;
  caps->TimeElements = 0x0001011Au;
  caps->OffsetOptions = 0x0077;
}

void extmodel::GetDitherCapabilities(DitherCapabilities& caps) const {
  caps.Method = 0;
  caps.Supported = 1;
  caps.Options = 0;
}

// A non-empty answer tells the framework that the printer's clock can be set; the TRV protocol
// object does the setting.
OString extmodel::GetPrinterClockSetCommand(const SYSTEMTIME* time) {
  return time ? OString("Not null") : OString();
}

void extmodel::DeleteThis() { delete this; }

// A void pointer carries no type, so the address stored must be that of the PrinterModel part for
// a cast back to PrinterModel to be valid.
void* CreateExtModel() { return static_cast<PrinterModel*>(new extmodel()); }
