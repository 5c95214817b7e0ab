/*
 * Settles which printer a command works for and validates its model file before the command uses
 * it. ResolvePrinter takes the path from the option or from the manifest, then loads the file,
 * finds its family and checks its values, in that order because the check needs the family's own
 * keys. A manifest, when there is one, also has to agree with the model file on the family.
 * Failures found along the way are thrown as HostError, so a returned setup has passed these
 * steps.
 */
#include "printer_model.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "names.h"
#include "korvane/driver_core/IniFile.h"
#include "korvane/driver_core/Measurement.h"

namespace fs = std::filesystem;

namespace drvhost {

PrinterInfo LoadModelFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) throw HostError("model file not found: " + file.string());
  PrinterInfo info;
  OString error;
  if (!PrinterInfo::LoadFromFile(file.string(), info, &error))
    throw HostError("bad model file " + file.string() + ": " + error.ToUtf8());
  return info;
}

namespace {

// Accepts an optional sign and one to ten decimal digits: "-25" passes, "+" alone and an
// eleven-digit number do not. The sign is not counted in the ten. OfKind has already let empty
// values through, so v[0] is a real character.
bool IsInteger(const std::string& v) {
  std::size_t i = v[0] == '-' || v[0] == '+' ? 1 : 0;
  if (i >= v.size() || v.size() - i > 10) return false;
  for (; i < v.size(); ++i)
    if (v[i] < '0' || v[i] > '9') return false;
  return true;
}

// Takes a copy so that it can lower the case in place; "TRUE" passes, "yes" does not.
bool IsBool(std::string v) {
  for (char& c : v)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return v == "0" || v == "1" || v == "true" || v == "false";
}

bool OfKind(ModelKeyKind kind, const std::string& value) {
  if (value.empty()) return true;  // an empty value reads as the key's default
  switch (kind) {
    case ModelKeyKind::Integer: return IsInteger(value);
    case ModelKeyKind::Length: {
      Measurement m;
      // The parsed length is dropped; what matters is whether the text parses.
      return Measurement::Parse(OString::FromUtf8(value), m);
    }
    case ModelKeyKind::Boolean: return IsBool(value);
    case ModelKeyKind::Text: return true;
  }
  return true;
}

const char* KindText(ModelKeyKind kind) {
  switch (kind) {
    case ModelKeyKind::Integer: return "an integer";
    case ModelKeyKind::Length: return "a length (microns, or with um, mm or in)";
    case ModelKeyKind::Boolean: return "0, 1, true or false";
    case ModelKeyKind::Text: return "a text";
  }
  return "";
}

constexpr ModelKey kPrinterKeys[] = {
    {"XResolution", ModelKeyKind::Integer}, {"YResolution", ModelKeyKind::Integer},
    {"MapResolution", ModelKeyKind::Integer}, {"CIJ", ModelKeyKind::Boolean},
    {"VelmoConnector", ModelKeyKind::Boolean}, {"Printerless", ModelKeyKind::Boolean},
};
constexpr ModelKey kStockKeys[] = {
    {"Form.ID", ModelKeyKind::Integer},      {"Form.X", ModelKeyKind::Length},
    {"Form.Y", ModelKeyKind::Length},        {"Form.X1", ModelKeyKind::Length},
    {"Form.X2", ModelKeyKind::Length},       {"Form.Y1", ModelKeyKind::Length},
    {"Form.Y2", ModelKeyKind::Length},       {"Resolution.X", ModelKeyKind::Integer},
    {"Resolution.Y", ModelKeyKind::Integer}, {"Dots.Y", ModelKeyKind::Integer},
};

}  // namespace

void CheckModel(const Family& family, const fs::path& file) {
  IniFile ini;
  OString error;
  if (!ini.Load(file.string(), &error)) throw HostError("bad model file " + file.string() + ": " + error.ToUtf8());
  auto check = [&](const OString& section, std::span<const ModelKey> keys) {
    for (const ModelKey& key : keys) {
      // An absent key passes; a value is checked just where the file gives one.
      const std::optional<OString> value = ini.Get(section, key.name);
      if (value && !OfKind(key.kind, value->ToUtf8()))
        throw HostError("model file " + file.string() + ", [" + section.ToUtf8() + "] " + key.name + ": '" +
                        Printable(value->ToUtf8()) + "' is not " + KindText(key.kind));
    }
  };
  check("Printer", kPrinterKeys);
  check("Model", family.modelKeys);
  std::vector<std::string> stocks;
  if (const auto list = ini.Get("Printer", "Stocks")) {
    std::string rest = list->ToUtf8();
    // With "A4, B5" (size 6) the first pass takes "A4" and sets at to 3; the second takes " B5",
    // trims it and sets at to 7, which ends the loop. An empty list makes one pass that adds
    // nothing.
    for (std::size_t at = 0; at <= rest.size();) {
      std::size_t end = rest.find(',', at);
      if (end == std::string::npos) end = rest.size();
      std::string name = rest.substr(at, end - at);
      while (!name.empty() && name.front() == ' ') name.erase(0, 1);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      // Skips the empty names that doubled or trailing commas leave.
      if (!name.empty()) stocks.push_back(name);
      at = end + 1;
    }
  }
  for (const std::string& stock : stocks) check(OString::FromUtf8("~Stock:" + stock), kStockKeys);
  // Compared exactly, case included, with the trimmed names from Stocks; an absent or empty value
  // passes.
  if (const auto current = ini.Get("Printer", "CurrentStock")) {
    const std::string name = current->ToUtf8();
    if (!name.empty() && std::find(stocks.begin(), stocks.end(), name) == stocks.end())
      throw HostError("model file " + file.string() + ", [Printer] CurrentStock: '" + Printable(name) +
                      "' is none of the stocks in Stocks");
  }
}

const Family& ModelFamily(const PrinterInfo& info, const fs::path& file) {
  // Copied so that the upper-casing leaves info as it was.
  OString code = info.Family;
  const std::string family = code.MakeUpper().ToUtf8();
  const Family* found = FindFamily(family);
  if (!found)
    throw HostError("model file " + file.string() + " names family " + family + ", which drvhost does not carry (" +
                    FamilyCodes() + ")");
  return *found;
}

std::string ManifestText(const Manifest& m) {
  const nlohmann::json j = {
      {"family", m.family}, {"model", m.modelFile.string()}, {"documentName", m.documentName}};
  return j.dump(2) + "\n";
}

// The fields of m are filled one by one, so m may be partly changed when a HostError is thrown.
// The keys family and model are required; documentName becomes empty when absent.
bool ReadManifest(const fs::path& dir, Manifest& m) {
  const fs::path file = dir / kManifestFileName;
  std::error_code ec;
  if (!fs::exists(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Catches a file that exists but cannot be opened; an empty one gets past this and fails in the
  // parse.
  if (!in) throw HostError("cannot read " + file.string());
  try {
    const nlohmann::json j = nlohmann::json::parse(text.str());
    m.family = j.at("family").get<std::string>();
    m.modelFile = j.at("model").get<std::string>();
    m.documentName = j.value("documentName", std::string());
  } catch (const nlohmann::json::exception& e) {
    throw HostError("bad manifest " + file.string() + ": " + e.what());
  }
  return true;
}

PrinterSetup ResolvePrinter(const std::string& command, const std::string& modelOption, const fs::path& unitDir) {
  Manifest manifest;
  // Read even when --model is given, because the family comparison at the end needs it; a bad
  // manifest therefore stops the command in that case too.
  const bool haveManifest = !unitDir.empty() && ReadManifest(unitDir, manifest);
  PrinterSetup setup;
  if (!modelOption.empty()) {
    setup.modelFile = modelOption;
  } else if (haveManifest) {
    setup.modelFile = manifest.modelFile;
  } else {
    throw HostError(command + " cannot tell the printer's family: give --model FILE" +
                    (unitDir.empty() ? std::string() : " (" + unitDir.string() + " holds no " + kManifestFileName + ")"));
  }
  setup.info = LoadModelFile(setup.modelFile);
  setup.family = &ModelFamily(setup.info, setup.modelFile);
  CheckModel(*setup.family, setup.modelFile);
  // Units made for one family are not to be paired with a printer of another, which --model could
  // otherwise bring about.
  if (haveManifest && manifest.family != setup.family->code)
    throw HostError("model file " + setup.modelFile.string() + " is for family " + setup.family->code + ", the units in " +
                    unitDir.string() + " for " + manifest.family);
  return setup;
}

}  // namespace drvhost
