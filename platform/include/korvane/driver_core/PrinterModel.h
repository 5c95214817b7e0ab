// The framework's printer model: the property database of a model file, the model's stocks
// and fonts and a few model queries. Families derive their extmodel from it and override the
// virtual operations below; the slots are declared in the framework's order, unnamed ones as
// reservedNN().
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "korvane/win32.h"
#include "korvane/driver_core/Measurement.h"
#include "korvane/driver_core/OString.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/driver_core/Stock.h"

// Clock capabilities a model reports: what clocks, date and time elements and offsets the
// printer can fill in. Families write the members they know; the rest stay as the framework
// set them (zero).
struct PrinterClockCapabilities {
  std::uint32_t Reserved0 = 0;
  std::uint32_t ClockKinds = 0;
  std::uint32_t DateElements = 0;
  std::uint32_t TimeElements = 0;
  std::uint32_t Reserved1 = 0;
  std::uint16_t OffsetOptions = 0;   // the record's eleventh 16-bit unit (byte 20)
  std::uint16_t Reserved2 = 0;
  std::uint32_t OffsetKinds = 0;
  std::int32_t YearOffsetMin = 0, YearOffsetMax = 0;
  std::int32_t MonthOffsetMin = 0, MonthOffsetMax = 0;
  std::int32_t DayOffsetMin = 0, DayOffsetMax = 0;
  std::int32_t Range4Min = 0, Range4Max = 0;
  std::int32_t Range5Min = 0, Range5Max = 0;
  std::int32_t Range6Min = 0, Range6Max = 0;
  std::uint32_t Later32 = 0;
  std::uint16_t Later16 = 0;
  std::uint16_t After16First = 0;
  std::uint16_t After16Second = 0;
  std::uint16_t After16Third = 0;
};

// What the framework hands to GetPrinterClockCapabilities: the record it wants filled.
struct PrinterClockCapabilitiesHolder {
  PrinterClockCapabilities* first = nullptr;
};

// Dithering a model supports.
struct DitherCapabilities {
  std::uint32_t Method = 0;
  std::uint16_t Supported = 0;
  std::uint32_t Options = 0;
};

// A printer-resident font: face name, font-select text ("a,b,c") and PFM name.
class PrinterModelFont {
public:
  PrinterModelFont() = default;
  PrinterModelFont(const OString& pfm, const OString& face, const OString& select)
      : pfm_(pfm), face_(face), select_(select) {}
  const OString& GetFaceName() const { return face_; }
  const OString& GetFontSelect() const { return select_; }
  const OString& GetPFMName() const { return pfm_; }

private:
  OString pfm_, face_, select_;
};

// The model's printer fonts: one per "Font:" + PFM name section (keys "FaceName",
// "FontSelect"), in file order.
class PrinterModelFontList {
public:
  void Initialize(const PrinterModel* model);
  int GetCount() const { return static_cast<int>(fonts_.size()); }
  const PrinterModelFont& GetAt(int i) const { return fonts_.at(static_cast<std::size_t>(i)); }
  // The font of that PFM name (compared without regard to case), or an empty font.
  PrinterModelFont GetFontFromPFMName(const OString& name) const;
  auto begin() const { return fonts_.begin(); }
  auto end() const { return fonts_.end(); }

private:
  std::vector<PrinterModelFont> fonts_;
};

class PrinterModel {
public:
  PrinterModel() = default;
  PrinterModel(const PrinterModel&) = delete;
  PrinterModel& operator=(const PrinterModel&) = delete;

  // Makes the family's model through the factory "PRINT_" (moduleType 1) or "CONFIG_"
  // (moduleType 0) + family + ":PrinterModel", then initialises the base from info. Null when no
  // factory is registered for the key.
  static PrinterModel* Create(const PrinterInfo& info, int moduleType);
  // Frees a model made by Create (through DeleteThis) and clears the caller's pointer.
  static void Destroy(PrinterModel** model);

  virtual ~PrinterModel();                                                            // 0
  virtual void reserved01();                                                          // 1
  virtual void reserved02();                                                          // 2
  // A stock built from the model's "~Stock:" + name section, owned by the caller; null when the
  // model has no such section.
  virtual Stock* CreatePrinterSpecificStock(const OString& name) const;               // 3
  virtual bool CanValidateStocks() const;                                             // 4
  virtual bool ValidateStocks(std::vector<std::shared_ptr<Stock>>& stocks) const;     // 5
  virtual void reserved06();                                                          // 6
  virtual void reserved07();                                                          // 7
  virtual void reserved08();                                                          // 8
  virtual void reserved09();                                                          // 9
  virtual void reserved10();                                                          // 10
  virtual void reserved11();                                                          // 11
  virtual void reserved12();                                                          // 12
  virtual void reserved13();                                                          // 13
  virtual bool GetStockSpecificFonts(const OString& stockOrGroup, std::vector<PrinterModelFont>& fonts,
                                     OString& defaultFace) const;                     // 14
  virtual void reserved15();                                                          // 15
  virtual void reserved16();                                                          // 16
  virtual void reserved17();                                                          // 17
  virtual void reserved18();                                                          // 18
  virtual void reserved19();                                                          // 19
  virtual void reserved20();                                                          // 20
  virtual void reserved21();                                                          // 21
  virtual void reserved22();                                                          // 22
  virtual void reserved23();                                                          // 23
  virtual void reserved24();                                                          // 24
  virtual void reserved25();                                                          // 25
  virtual void reserved26();                                                          // 26
  virtual void GetPrinterClockCapabilities(PrinterClockCapabilitiesHolder& holder);   // 27
  virtual void reserved28();                                                          // 28
  virtual void reserved29();                                                          // 29
  virtual void reserved30();                                                          // 30
  virtual void GetDitherCapabilities(DitherCapabilities& caps) const;                 // 31
  virtual OString GetPrinterClockSetCommand(const SYSTEMTIME* time);                  // 32
  virtual void reserved33();                                                          // 33
  virtual void reserved34();                                                          // 34
  virtual void reserved35();                                                          // 35
  virtual void reserved36();                                                          // 36
  virtual void reserved37();                                                          // 37
  virtual void reserved38();                                                          // 38
  virtual void reserved39();                                                          // 39
  virtual void reserved40();                                                          // 40
  virtual void reserved41();                                                          // 41
  virtual void reserved42();                                                          // 42
  virtual void reserved43();                                                          // 43
  virtual void reserved44();                                                          // 44
  virtual void reserved45();                                                          // 45
  virtual void reserved46();                                                          // 46
  virtual void reserved47();                                                          // 47
  virtual void reserved48();                                                          // 48
  virtual void reserved49();                                                          // 49
  virtual void reserved50();                                                          // 50
  virtual void reserved51();                                                          // 51
  virtual void reserved52();                                                          // 52
  virtual void reserved53();                                                          // 53
  virtual void reserved54();                                                          // 54
  virtual void reserved55();                                                          // 55
  virtual void reserved56();                                                          // 56
  virtual void DeleteThis();                                                          // 57

  // Property database: the value of section/key, or the default when the key is absent or its
  // text is not of the asked kind.
  int GetPropertyInt(const OString& section, const OString& key, int defaultValue) const;
  bool GetPropertyBool(const OString& section, const OString& key, bool defaultValue) const;
  OString GetPropertyString(const OString& section, const OString& key, const OString& defaultValue) const;
  Measurement GetPropertyMeasurement(const OString& section, const OString& key,
                                     const Measurement& defaultValue) const;
  bool HasProperty(const OString& section, const OString& key) const;

  // Model queries, from the [Printer] section of the model file.
  const OString& GetFamily() const { return info_.Family; }
  const OString& GetModelName() const { return info_.ModelName; }
  const OString& GetManufacturerName() const { return info_.Manufacturer; }
  const OString& GetPrinterName() const { return info_.PrinterName; }
  // The printer's registry root (a path key; the registry service is the framework's).
  const OString& GetRegistry() const { return info_.Registry; }
  bool IsPrinterlessMode() const { return info_.Printerless; }
  bool IsVelmoConnectorDriver() const { return info_.VelmoConnector; }
  bool IsCIJPrinter() const { return info_.CIJ; }
  const OString& GetSpecialStockSetupUIName() const { return info_.SpecialStockSetupUI; }
  int GetXResolution() const { return info_.XResolution; }
  int GetYResolution() const { return info_.YResolution; }
  int GetMapResolution() const { return info_.MapResolution; }
  // Names of the model's stocks, in model-file order.
  OStringArray GetInitialPrinterSpecificStocks() const { return info_.StockNames; }
  const OString& GetCurrentStockName() const { return info_.CurrentStock; }
  int GetModuleType() const { return moduleType_; }
  const PrinterInfo& GetPrinterInfo() const { return info_; }
  const IniFile& GetProperties() const { return *info_.Properties; }

  // Sets up the base from the printer description (Create does this after the factory).
  void InitializeFromInfo(const PrinterInfo& info, int moduleType);

private:
  std::optional<OString> Lookup(const OString& section, const OString& key) const;
  PrinterInfo info_;
  int moduleType_ = 1;
};
