/*
 * Answers the framework's questions about a printer model from its property sections. A stock or
 * font group name is first turned into a section name, then its properties are read and converted
 * into a Stock or a list of fonts. The clock and dither answers are constants, so they are the
 * same for every model of the family.
 */
#include "extmodel.h"

extmodel::~extmodel() = default;

namespace {

// Lets callers pass a short or a full name: "Std" and "FontGroup:Std" both give "FontGroup:Std".
OString WithPrefix(const OString& name, const char* prefix) {
  const OString p(prefix);
  return name.Left(p.GetLength()) == p ? name : p + name;
}

}  // namespace

Stock* extmodel::CreatePrinterSpecificStock(const OString& name) const {
  const OString section = WithPrefix(name, "~Stock:");
  const Measurement none;
  const int formId = GetPropertyInt(section, "Form.ID", 256);
  const Measurement x = GetPropertyMeasurement(section, "Form.X", none);
  const Measurement y = GetPropertyMeasurement(section, "Form.Y", none);
  const Measurement x1 = GetPropertyMeasurement(section, "Form.X1", none);
  const Measurement x2 = GetPropertyMeasurement(section, "Form.X2", none);
  const Measurement y1 = GetPropertyMeasurement(section, "Form.Y1", none);
  const Measurement y2 = GetPropertyMeasurement(section, "Form.Y2", none);
  const int xres = GetPropertyInt(section, "Resolution.X", 0);
  const int yres = GetPropertyInt(section, "Resolution.Y", 0);
  const OString partNumber = GetPropertyString(section, "Resolution.PartNumber", OString());
  const OString raster = GetPropertyString(section, "Resolution.RasterName", OString());
  // The raster name only decides whether the section describes a usable stock; the name stored
  // below is the part number. Leaving before the allocation means there is nothing to free.
  if (raster.IsEmpty()) return nullptr;

  SFORM form;
  form.X = static_cast<std::uint32_t>(x.Microns());
  form.Y = static_cast<std::uint32_t>(y.Microns());
  form.X1 = static_cast<std::uint32_t>(x1.Microns());
  form.X2 = static_cast<std::uint32_t>(x2.Microns());
  form.Y1 = static_cast<std::uint32_t>(y1.Microns());
  form.Y2 = static_cast<std::uint32_t>(y2.Microns());
  form.Reserved = 0;
  form.FormID = static_cast<std::uint16_t>(formId);

  auto* stock = new Stock();
  const int totalDots = GetPropertyInt(section, "Form.TotalDotHeight", 0);
  stock->SetName(name);
  stock->SetFormW(form);
  stock->SetStockType(4);
  stock->SetXResolution(xres);
  stock->SetYResolution(yres);
  stock->SetRasterName(partNumber);  // the message's raster file is the part number + ".raf"
  stock->SetDotsY(totalDots);
  return stock;
}

bool extmodel::GetStockSpecificFonts(const OString& fontGroup, std::vector<PrinterModelFont>& fonts,
                                     OString& largestFace) const {
  PrinterModelFontList list;
  list.Initialize(this);
  fonts.clear();
  const OString section = WithPrefix(fontGroup, "FontGroup:");
  // The default text marks a missing "Font" property; the item list then stays empty and the
  // result is false.
  const OString names = GetPropertyString(section, "Font", "FontNotFound");
  OStringArray items;
  if (!(names == "FontNotFound")) items.Split(names, ",");

  long best = 0;
  for (const OString& name : items) {
    const PrinterModelFont font = list.GetFontFromPFMName(name);
    if (font.GetFaceName().IsEmpty()) continue;
    OStringArray select;
    // The size is the second part of the select, so fonts whose select has fewer than three parts
    // are left out before it is read.
    if (select.Split(font.GetFontSelect(), ",") < 3) continue;
    fonts.push_back(font);
    const long size = select[1].ToLong(0);
    // Strictly greater, so the first of equal sizes wins: with 8, 12, 12 the second font gives the
    // face. When no size is above 0, largestFace keeps what the caller passed in.
    if (size > best) {
      best = size;
      largestFace = font.GetFaceName();
    }
  }
  return !fonts.empty();
}

void extmodel::GetPrinterClockCapabilities(PrinterClockCapabilitiesHolder& holder) {
  PrinterClockCapabilities* caps = holder.first;
  if (!caps) return;
  caps->ClockKinds = 15;
  caps->DateElements = 0x022722EAu;
  caps->TimeElements = 0x00010116u;
  caps->OffsetOptions = 0x00BF;
  caps->OffsetKinds = 0x37;
  caps->YearOffsetMin = 0;
  caps->YearOffsetMax = 99;
  caps->MonthOffsetMin = 0;
  caps->MonthOffsetMax = 36;
  caps->DayOffsetMin = 0;
  caps->DayOffsetMax = 1098;
  caps->Range5Min = 0;
  caps->Range5Max = 69;
  caps->Range6Min = 0;
  caps->Range6Max = 177;
  caps->Later32 = 576;
  caps->Later16 = 4;
  caps->After16Third = 1;
}

void extmodel::GetDitherCapabilities(DitherCapabilities& caps) const {
  caps.Method = 0;
  caps.Supported = 1;
  caps.Options = 0;
}

// Requires an object made with new, as CreateExtModel makes it.
void extmodel::DeleteThis() { delete this; }

// Converted to the base before becoming void*, so that a cast back to PrinterModel* gives the
// right address.
void* CreateExtModel() { return static_cast<PrinterModel*>(new extmodel()); }
