// The framework's description of a printer, handed to CreatePrinterModel. It comes from a
// model file (INI): the "[Printer]" section carries what is listed below, every other section
// ("Model", "Features", "Drawing", "~Stock:" + name, "FontGroup:" + name, "Font:" + PFM name)
// is the model's property database.
//
// [Printer] keys: Family (family code, required), Manufacturer, Model (model name), Name
// (printer name), XResolution, YResolution (dpi), MapResolution (map units per inch, default
// 2540), Stocks (stock names, comma-separated), CurrentStock (default: the first stock),
// CIJ, VelmoConnector, Printerless (0/1 or true/false), SpecialStockSetupUI, Registry (the
// printer's registry root).
#pragma once
#include <memory>
#include <string>

#include "korvane/driver_core/IniFile.h"
#include "korvane/driver_core/OString.h"

struct PrinterInfo {
  OString Family;
  OString Manufacturer;
  OString ModelName;
  OString PrinterName;
  int XResolution = 0;
  int YResolution = 0;
  int MapResolution = 2540;
  OStringArray StockNames;
  OString CurrentStock;
  bool CIJ = false;
  bool VelmoConnector = false;
  bool Printerless = false;
  OString SpecialStockSetupUI;
  OString Registry;
  // The property database (never null after a successful load).
  std::shared_ptr<const IniFile> Properties = std::make_shared<IniFile>();

  // Fills the info from a model file or its text; false with a one-line reason in *error
  // (unreadable file, malformed line, no [Printer] section, no Family, a bad number).
  static bool LoadFromFile(const std::string& path, PrinterInfo& info, OString* error = nullptr);
  static bool LoadFromText(const std::string& text, PrinterInfo& info, OString* error = nullptr);
  static bool FromIni(std::shared_ptr<const IniFile> ini, PrinterInfo& info, OString* error = nullptr);
};
