// Reading the keys of one drawing call: every key is checked against the kind's list, numbers
// against their range, and a problem is a HostError that names the kind and the key.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "korvane/print_base/FieldData.h"

namespace drvhost {

class CallReader {
public:
  // Throws for a key of the call that is not in `keys` (besides "kind").
  CallReader(const nlohmann::json& call, const char* kind, std::initializer_list<const char*> keys);

  bool Has(const char* key) const { return call_.contains(key); }
  // An integer within [min, max]; `fallback` when the key is absent.
  std::int64_t Int(const char* key, std::int64_t fallback, std::int64_t min, std::int64_t max) const;
  // The same, for a key that must be there.
  std::int64_t RequiredInt(const char* key, std::int64_t min, std::int64_t max) const;
  bool Bool(const char* key, bool fallback) const;
  // A number (integer or decimal) within [min, max]; `fallback` when the key is absent.
  double Points(const char* key, double fallback, double min, double max) const;
  // An array of at most `count` integers 0 to 65535 into words[0], words[1], ...; words not given
  // keep their value.
  void Words(const char* key, WORD* words, int count) const;
  std::string String(const char* key, const std::string& fallback) const;
  std::string RequiredString(const char* key) const;
  // The field data under "data" (required).
  FieldDataDescription Data() const;
  // The text the call draws: its "text", else what the field data print.
  OString DrawnText(const FieldDataDescription& data) const;
  // "symbology": one of `names`, or any number from 0 to 65535 (required).
  WORD Symbology(const std::map<std::string, WORD>& names) const;

  [[noreturn]] void Fail(const std::string& what) const;

private:
  const nlohmann::json& call_;
  std::string kind_;
};

// 32-bit positions in dots; sizes are bounded so that a mistyped size cannot ask for gigabytes.
constexpr std::int64_t kMinPosition = -1000000;
constexpr std::int64_t kMaxPosition = 1000000;
constexpr std::int64_t kMaxSize = 100000;

// The text the field data print at render time (clock parts show the current time).
OString PrintedText(const FieldDataDescription& description);

// What 1D and 2D barcode calls share, read into either record: position, size and quarter
// turns; where the human-readable text goes; the data with the drawn text.
template <typename BarcodeRecord>
void ReadBarcodePlacement(const CallReader& r, BarcodeRecord& b) {
  b.barcode.x = static_cast<LONG>(r.RequiredInt("x", kMinPosition, kMaxPosition));
  b.barcode.y = static_cast<LONG>(r.RequiredInt("y", kMinPosition, kMaxPosition));
  b.width = static_cast<LONG>(r.RequiredInt("width", 0, kMaxSize));
  b.height = static_cast<LONG>(r.RequiredInt("height", 0, kMaxSize));
  b.barcode.rotation = static_cast<WORD>(r.Int("rotation", 0, 0, 3));
}

template <typename BarcodeRecord>
void ReadHumanReadable(const CallReader& r, BarcodeRecord& b) {
  const std::string hr = r.String("humanReadable", "off");
  if (hr != "off" && hr != "below" && hr != "above") r.Fail("\"humanReadable\" must be \"off\", \"below\" or \"above\"");
  b.hrVisible = hr != "off";
  b.hrAbove = hr == "above";
}

template <typename BarcodeRecord>
void ReadBarcodeData(const CallReader& r, BarcodeRecord& b) {
  b.fieldData = r.Data();
  b.text = r.DrawnText(b.fieldData);
}

}  // namespace drvhost
