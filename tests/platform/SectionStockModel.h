// A family model like the modules make, for the platform tests: it builds stocks from its
// "~Stock:" sections (form size, resolutions and raster name); a section without a raster name
// gives no stock.
#pragma once
#include <cstdint>

#include "korvane/driver_core/PrinterModel.h"
#include "korvane/driver_core/Stock.h"

class SectionStockModel : public PrinterModel {
public:
  Stock* CreatePrinterSpecificStock(const OString& name) const override {
    OString section = OString("~Stock:") + name;
    OString raster = GetPropertyString(section, "Resolution.RasterName", "");
    if (raster.IsEmpty()) return nullptr;
    auto* s = new Stock();
    SFORM form;
    form.X = static_cast<std::uint32_t>(GetPropertyMeasurement(section, "Form.X", Measurement()).Microns());
    form.Y = static_cast<std::uint32_t>(GetPropertyMeasurement(section, "Form.Y", Measurement()).Microns());
    s->SetName(name);
    s->SetFormW(form);
    s->SetXResolution(GetPropertyInt(section, "Resolution.X", 0));
    s->SetYResolution(GetPropertyInt(section, "Resolution.Y", 0));
    s->SetRasterName(raster);
    return s;
  }
};
