/*
 * Turns an ini description of a printer into a PrinterInfo and then into a PrinterModel for its
 * family. LoadFromFile and LoadFromText parse the ini and pass it to FromIni, which checks it and
 * keeps it, shared, as Properties. Create asks DriverFactory for the family's class and copies the
 * info in through InitializeFromInfo; from then on the typed getters read the same ini through
 * Lookup and fall back to the caller's default. A created model ends through Destroy. Many
 * PrinterModel methods have empty bodies or fixed answers here.
 */
#include "korvane/driver_core/PrinterModel.h"

#include <charconv>
#include <filesystem>
#include <string>

#include "korvane/driver_core/DriverFactory.h"

namespace {
// Takes an optional sign and decimal or 0x digits, with blanks around them: "-0x10" gives -16. The
// whole text must be used up, so "12 dpi" fails, unlike in OString::ToLong. On failure out is left
// alone.
bool ParseInt(const OString& text, long& out) {
  std::string s = OString(text).Trim().Narrow();
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  bool negative = false;
  if (*b == '-' || *b == '+') negative = *b++ == '-';
  int base = 10;
  // The prefix is taken off only when something follows it. A bare "0x" stays decimal, stops at
  // the 'x' and fails.
  if (e - b > 2 && b[0] == '0' && (b[1] == 'x' || b[1] == 'X')) { base = 16; b += 2; }
  unsigned long long v = 0;
  // Parsing into an unsigned type accepts no sign, so a second one, as in "--5", is an error.
  auto [p, ec] = std::from_chars(b, e, v, base);
  if (ec != std::errc() || p != e || b == e) return false;
  // Only what an int holds: every caller keeps an int, and a larger number would come out as
  // some other value.
  if (v > (negative ? 2147483648ull : 2147483647ull)) return false;
  // The negation is done in long long, where 2147483648 still fits, so that -2147483648 can be
  // read.
  out = negative ? static_cast<long>(-static_cast<long long>(v)) : static_cast<long>(v);
  return true;
}

// Upper and lower case count the same. Any other word or number, such as "2", fails and leaves out
// as it was.
bool ParseBool(const OString& text, bool& out) {
  OString t = OString(text).Trim();
  t.MakeLower();
  if (t == "1" || t == "true" || t == "yes" || t == "on") { out = true; return true; }
  if (t == "0" || t == "false" || t == "no" || t == "off") { out = false; return true; }
  return false;
}
}  // namespace

// Changes info only on success, because FromIni assigns it as its last step. A parse failure
// passes on the message of IniFile as it is.
bool PrinterInfo::LoadFromFile(const std::string& path, PrinterInfo& info, OString* error) {
  auto ini = std::make_shared<IniFile>();
  if (!ini->Load(path, error)) return false;
  if (!FromIni(ini, info, error)) {
    // FromIni knows only sections and keys, so the path is put in front for the reader of the
    // message.
    if (error) *error = OString::FromUtf8(path + ": ") + *error;
    return false;
  }
  // The store folder is named relative to the model file, so every module and tool that reads
  // the model finds the same store.
  if (!info.Registry.IsEmpty()) {
    const std::filesystem::path store(info.Registry.ToUtf8());
    if (store.is_relative()) {
      std::error_code ec;
      const std::filesystem::path base = std::filesystem::absolute(std::filesystem::path(path), ec).parent_path();
      // With the model in /data/models/a.ini, a store named "../store" becomes /data/store. An
      // absolute store path is kept as written.
      info.Registry = OString::FromUtf8((base / store).lexically_normal().string());
    }
  }
  return true;
}

// There is no file to be relative to, so Registry stays exactly as the text gives it.
bool PrinterInfo::LoadFromText(const std::string& text, PrinterInfo& info, OString* error) {
  auto ini = std::make_shared<IniFile>();
  if (!ini->Parse(text, error)) return false;
  return FromIni(ini, info, error);
}

// Collects everything in a local r and moves it to info at the end, so a failure halfway leaves
// the caller's info untouched. The error pointer may be null.
bool PrinterInfo::FromIni(std::shared_ptr<const IniFile> ini, PrinterInfo& info, OString* error) {
  auto fail = [&](const char* what) {
    if (error) *error = OString(what);
    return false;
  };
  if (!ini) return fail("no model data");
  if (!ini->HasSection("Printer")) return fail("no [Printer] section");
  PrinterInfo r;
  r.Properties = ini;
  // A missing key and an empty value look the same to the code below.
  auto text = [&](const char* key) { return ini->Get("Printer", key).value_or(OString()); };
  r.Family = text("Family");
  // Family is required because PrinterModel::Create builds its factory key from it.
  if (r.Family.IsEmpty()) return fail("[Printer] has no Family");
  r.Manufacturer = text("Manufacturer");
  r.ModelName = text("Model");
  r.PrinterName = text("Name");
  r.SpecialStockSetupUI = text("SpecialStockSetupUI");
  r.Registry = text("Registry");
  struct IntKey { const char* key; int* target; } ints[] = {
      {"XResolution", &r.XResolution}, {"YResolution", &r.YResolution}, {"MapResolution", &r.MapResolution}};
  // A missing key keeps the value PrinterInfo starts with; a key that is present but not a number
  // rejects the whole model.
  for (const auto& k : ints) {
    if (auto v = ini->Get("Printer", k.key)) {
      long n;
      if (!ParseInt(*v, n)) {
        if (error) *error = OString("[Printer] ") + k.key + " is not a number: " + *v;
        return false;
      }
      *k.target = static_cast<int>(n);
    }
  }
  struct BoolKey { const char* key; bool* target; } bools[] = {
      {"CIJ", &r.CIJ}, {"VelmoConnector", &r.VelmoConnector}, {"Printerless", &r.Printerless}};
  // The same rule as for the numbers: absent keeps the starting value, unreadable is an error.
  for (const auto& k : bools) {
    if (auto v = ini->Get("Printer", k.key)) {
      if (!ParseBool(*v, *k.target)) {
        if (error) *error = OString("[Printer] ") + k.key + " is not a flag: " + *v;
        return false;
      }
    }
  }
  OStringArray parts;
  parts.Split(text("Stocks"), ",");
  // Split keeps empty fields, so blank ones are dropped here: "A, ,B" gives A and B. The loop
  // works on copies, which Trim may change.
  for (OString part : parts)
    if (!part.Trim().IsEmpty()) r.StockNames.Add(part);
  r.CurrentStock = text("CurrentStock");
  // Without a CurrentStock the first listed stock is taken; with no stocks at all it stays empty.
  if (r.CurrentStock.IsEmpty() && r.StockNames.GetSize() > 0) r.CurrentStock = r.StockNames[0];
  info = std::move(r);
  return true;
}

// Rebuilds the list from the sections whose names start with "Font:", in the order Sections gives
// them. A null model leaves it empty.
void PrinterModelFontList::Initialize(const PrinterModel* model) {
  fonts_.clear();
  if (!model) return;
  const IniFile& ini = model->GetProperties();
  const OString prefix("Font:");
  for (const OString& section : ini.Sections()) {
    // The name must be longer than the prefix, so a bare "Font:" section makes no nameless font.
    // Case does not matter: "FONT:X" counts too.
    if (section.GetLength() <= prefix.GetLength() || section.Left(prefix.GetLength()).CompareNoCase(prefix) != 0)
      continue;
    fonts_.emplace_back(section.Mid(prefix.GetLength()), ini.Get(section, "FaceName").value_or(OString()),
                        ini.Get(section, "FontSelect").value_or(OString()));
  }
}

// Returns the first match, ignoring ASCII case, or a default-constructed font when there is none.
PrinterModelFont PrinterModelFontList::GetFontFromPFMName(const OString& name) const {
  for (const auto& f : fonts_)
    if (f.GetPFMName().CompareNoCase(name) == 0) return f;
  return PrinterModelFont();
}

// Module type 1 with family "X" asks for "PRINT_X:PrinterModel"; every other type asks for
// "CONFIG_X:PrinterModel". The result is null when the factory gives none, and otherwise is to be
// ended with Destroy.
PrinterModel* PrinterModel::Create(const PrinterInfo& info, int moduleType) {
  std::string key = (moduleType == 1 ? "PRINT_" : "CONFIG_") + info.Family.Narrow() + ":PrinterModel";
  // The cast is not checked, so whatever the factory makes under such a key must really be a
  // PrinterModel.
  auto* model = static_cast<PrinterModel*>(DriverFactory::Create(key.c_str()));
  if (model) model->InitializeFromInfo(info, moduleType);
  return model;
}

// Takes the address of the caller's pointer so it can be set to null; a second call on the same
// pointer then does nothing.
void PrinterModel::Destroy(PrinterModel** model) {
  if (!model || !*model) return;
  (*model)->DeleteThis();
  *model = nullptr;
}

void PrinterModel::InitializeFromInfo(const PrinterInfo& info, int moduleType) {
  info_ = info;
  // An info filled without an ini gets an empty one, so lookups find nothing instead of meeting a
  // null pointer.
  if (!info_.Properties) info_.Properties = std::make_shared<IniFile>();
  moduleType_ = moduleType;
}

PrinterModel::~PrinterModel() = default;
void PrinterModel::reserved01() {}
void PrinterModel::reserved02() {}
// The stock of a "~Stock:" + name section: form (microns), resolutions, raster name and vertical
// dot count; null when the model has no such section.
Stock* PrinterModel::CreatePrinterSpecificStock(const OString& name) const {
  const OString section = OString("~Stock:") + name;
  if (!info_.Properties || !info_.Properties->HasSection(section)) return nullptr;
  // Stands in for each form size that is missing or cannot be parsed.
  const Measurement none;
  SFORM form;
  form.X = static_cast<std::uint32_t>(GetPropertyMeasurement(section, "Form.X", none).Microns());
  form.Y = static_cast<std::uint32_t>(GetPropertyMeasurement(section, "Form.Y", none).Microns());
  form.X1 = static_cast<std::uint32_t>(GetPropertyMeasurement(section, "Form.X1", none).Microns());
  form.X2 = static_cast<std::uint32_t>(GetPropertyMeasurement(section, "Form.X2", none).Microns());
  form.Y1 = static_cast<std::uint32_t>(GetPropertyMeasurement(section, "Form.Y1", none).Microns());
  form.Y2 = static_cast<std::uint32_t>(GetPropertyMeasurement(section, "Form.Y2", none).Microns());
  form.Reserved = 0;
  form.FormID = static_cast<std::uint16_t>(GetPropertyInt(section, "Form.ID", 256));

  // The caller owns the stock; StockList::Load hands it to a shared_ptr.
  auto* stock = new Stock();
  stock->SetName(name);
  stock->SetFormW(form);
  stock->SetStockType(4);
  stock->SetXResolution(GetPropertyInt(section, "Resolution.X", 0));
  stock->SetYResolution(GetPropertyInt(section, "Resolution.Y", 0));
  stock->SetRasterName(GetPropertyString(section, "Resolution.RasterName", OString()));
  stock->SetDotsY(GetPropertyInt(section, "Dots.Y", 0));
  return stock;
}
bool PrinterModel::CanValidateStocks() const { return false; }
// Reports success and leaves the list as it came, which fits the answer false from
// CanValidateStocks.
bool PrinterModel::ValidateStocks(std::vector<std::shared_ptr<Stock>>&) const { return true; }
void PrinterModel::reserved06() {}
void PrinterModel::reserved07() {}
void PrinterModel::reserved08() {}
void PrinterModel::reserved09() {}
void PrinterModel::reserved10() {}
void PrinterModel::reserved11() {}
void PrinterModel::reserved12() {}
void PrinterModel::reserved13() {}
// Empties the caller's list even though it answers false, so no fonts from an earlier call remain;
// the last argument is not touched.
bool PrinterModel::GetStockSpecificFonts(const OString&, std::vector<PrinterModelFont>& fonts, OString&) const {
  fonts.clear();
  return false;
}
void PrinterModel::reserved15() {}
void PrinterModel::reserved16() {}
void PrinterModel::reserved17() {}
void PrinterModel::reserved18() {}
void PrinterModel::reserved19() {}
void PrinterModel::reserved20() {}
void PrinterModel::reserved21() {}
void PrinterModel::reserved22() {}
void PrinterModel::reserved23() {}
void PrinterModel::reserved24() {}
void PrinterModel::reserved25() {}
void PrinterModel::reserved26() {}
void PrinterModel::GetPrinterClockCapabilities(PrinterClockCapabilitiesHolder&) {}
void PrinterModel::reserved28() {}
void PrinterModel::reserved29() {}
void PrinterModel::reserved30() {}
// The framework's own answer: ordered dithering supported, no options.
void PrinterModel::GetDitherCapabilities(DitherCapabilities& caps) const {
  caps.Method = 1;
  caps.Supported = 1;
  caps.Options = 0;
}
// The empty text is returned whatever time is passed, null included.
OString PrinterModel::GetPrinterClockSetCommand(const SYSTEMTIME*) { return OString(); }
void PrinterModel::reserved33() {}
void PrinterModel::reserved34() {}
void PrinterModel::reserved35() {}
void PrinterModel::reserved36() {}
void PrinterModel::reserved37() {}
void PrinterModel::reserved38() {}
void PrinterModel::reserved39() {}
void PrinterModel::reserved40() {}
void PrinterModel::reserved41() {}
void PrinterModel::reserved42() {}
void PrinterModel::reserved43() {}
void PrinterModel::reserved44() {}
void PrinterModel::reserved45() {}
void PrinterModel::reserved46() {}
void PrinterModel::reserved47() {}
void PrinterModel::reserved48() {}
void PrinterModel::reserved49() {}
void PrinterModel::reserved50() {}
void PrinterModel::reserved51() {}
void PrinterModel::reserved52() {}
void PrinterModel::reserved53() {}
void PrinterModel::reserved54() {}
void PrinterModel::reserved55() {}
void PrinterModel::reserved56() {}
// The object must come from new, and nothing may use it after this call; Destroy clears the
// caller's pointer for that reason.
void PrinterModel::DeleteThis() { delete this; }

// HasProperty and the typed getters go through here. A model that was not initialized has no
// Properties and answers as if every key were missing.
std::optional<OString> PrinterModel::Lookup(const OString& section, const OString& key) const {
  return info_.Properties ? info_.Properties->Get(section, key) : std::nullopt;
}

// True for any value that is present, even one the typed getters cannot parse and would replace
// with the default.
bool PrinterModel::HasProperty(const OString& section, const OString& key) const {
  return Lookup(section, key).has_value();
}

int PrinterModel::GetPropertyInt(const OString& section, const OString& key, int defaultValue) const {
  long n;
  auto v = Lookup(section, key);
  // n is read only after ParseInt has set it. A missing key and a malformed value such as "600
  // dpi" both give the default.
  return v && ParseInt(*v, n) ? static_cast<int>(n) : defaultValue;
}

bool PrinterModel::GetPropertyBool(const OString& section, const OString& key, bool defaultValue) const {
  bool b;
  auto v = Lookup(section, key);
  return v && ParseBool(*v, b) ? b : defaultValue;
}

OString PrinterModel::GetPropertyString(const OString& section, const OString& key,
                                        const OString& defaultValue) const {
  // The default stands in only when nothing is found; an empty value that is found is returned as
  // it is.
  return Lookup(section, key).value_or(defaultValue);
}

Measurement PrinterModel::GetPropertyMeasurement(const OString& section, const OString& key,
                                                 const Measurement& defaultValue) const {
  Measurement m;
  auto v = Lookup(section, key);
  // Text that Measurement::Parse rejects gives the default, just like a missing key.
  return v && Measurement::Parse(*v, m) ? m : defaultValue;
}
