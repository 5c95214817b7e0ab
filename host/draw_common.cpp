/*
 * Turns the JSON of one drawing call into checked C++ values. The CallReader constructor refuses
 * unknown keys first; the getters then look up one key each and check its type and, for numbers,
 * its range. Problems found here go through Fail, which throws a HostError starting with the kind.
 * Optional getters return their fallback as it is, without a range check. Field data are read
 * separately and can also supply the text to draw.
 */
#include "draw_common.h"

#include <algorithm>

#include "commands.h"
#include "job_fielddata.h"

namespace drvhost {

// The call is held by reference, so the JSON must outlive the reader. Checking keys here means a
// misspelt optional key is reported instead of silently falling back to its default.
CallReader::CallReader(const nlohmann::json& call, const char* kind, std::initializer_list<const char*> keys)
    : call_(call), kind_(kind) {
  for (const auto& item : call.items()) {
    const std::string& key = item.key();  // not a structured binding: clang 14 cannot capture one
    if (key == "kind") continue;
    if (std::none_of(keys.begin(), keys.end(), [&key](const char* k) { return key == k; }))
      Fail("unknown key \"" + key + "\"");
  }
}

void CallReader::Fail(const std::string& what) const { throw HostError(kind_ + ": " + what); }

std::int64_t CallReader::Int(const char* key, std::int64_t fallback, std::int64_t min, std::int64_t max) const {
  auto it = call_.find(key);
  if (it == call_.end()) return fallback;
  if (!it->is_number_integer())
    Fail(std::string("\"") + key + "\" must be an integer");
  std::int64_t v = 0;
  if (it->is_number_unsigned()) {
    const std::uint64_t u = it->get<std::uint64_t>();
    // A huge unsigned value would turn negative when cast and could pass for a small one. It
    // becomes max + 1 instead, which the range test below refuses: with max 3,
    // 18446744073709551615 becomes 4. This needs max to be non-negative and below the largest
    // int64.
    v = u > static_cast<std::uint64_t>(max) ? max + 1 : static_cast<std::int64_t>(u);
  } else {
    v = it->get<std::int64_t>();
  }
  if (v < min || v > max)
    Fail(std::string("\"") + key + "\" must be from " + std::to_string(min) + " to " + std::to_string(max));
  return v;
}

std::int64_t CallReader::RequiredInt(const char* key, std::int64_t min, std::int64_t max) const {
  if (!Has(key)) Fail(std::string("\"") + key + "\" is missing");
  // The key is known to exist, so the fallback 0 is never returned.
  return Int(key, 0, min, max);
}

bool CallReader::Bool(const char* key, bool fallback) const {
  auto it = call_.find(key);
  if (it == call_.end()) return fallback;
  if (!it->is_boolean()) Fail(std::string("\"") + key + "\" must be true or false");
  return it->get<bool>();
}

double CallReader::Points(const char* key, double fallback, double min, double max) const {
  auto it = call_.find(key);
  if (it == call_.end()) return fallback;
  if (!it->is_number()) Fail(std::string("\"") + key + "\" must be a number");
  const double v = it->get<double>();
  // Written as a negated "inside the range" test so that NaN, which fails every comparison, is
  // refused too.
  if (!(v >= min && v <= max))
    Fail(std::string("\"") + key + "\" is out of range: " + it->dump() + " (" + std::to_string(static_cast<int>(min)) +
         " to " + std::to_string(static_cast<int>(max)) + ")");
  return v;
}

void CallReader::Words(const char* key, WORD* words, int count) const {
  auto it = call_.find(key);
  if (it == call_.end()) return;
  if (!it->is_array() || it->size() > static_cast<std::size_t>(count))
    Fail(std::string("\"") + key + "\" must be an array of at most " + std::to_string(count) + " integers");
  for (std::size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& w = (*it)[i];
    if (!w.is_number_integer() || w.get<long long>() < 0 || w.get<long long>() > 65535)
      Fail(std::string("\"") + key + "\" word " + std::to_string(i + 1) + " must be an integer from 0 to 65535");
    // Words past the end of the array are left alone, so callers can store defaults beforehand.
    // Error messages count from 1, so index 0 is reported as word 1.
    words[i] = static_cast<WORD>(w.get<long long>());
  }
}

std::string CallReader::String(const char* key, const std::string& fallback) const {
  auto it = call_.find(key);
  if (it == call_.end()) return fallback;
  if (!it->is_string()) Fail(std::string("\"") + key + "\" must be a string");
  return it->get<std::string>();
}

std::string CallReader::RequiredString(const char* key) const {
  if (!Has(key)) Fail(std::string("\"") + key + "\" is missing");
  return String(key, "");
}

FieldDataDescription CallReader::Data() const {
  if (!Has("data")) Fail("\"data\" is missing");
  return ReadFieldData(call_.at("data"), kind_ + " \"data\"");
}

OString CallReader::DrawnText(const FieldDataDescription& data) const {
  // The presence of "text" decides, not its content: an empty string draws empty text instead of
  // falling back to the field data.
  return Has("text") ? OString::FromUtf8(String("text", "")) : PrintedText(data);
}

WORD CallReader::Symbology(const std::map<std::string, WORD>& names) const {
  if (!Has("symbology")) Fail("\"symbology\" is missing");
  const nlohmann::json& value = call_.at("symbology");
  // Anything but a string goes through Int, which refuses fractions, booleans and numbers outside
  // a WORD.
  if (!value.is_string()) return static_cast<WORD>(Int("symbology", 0, 0, 65535));
  const std::string name = value.get<std::string>();
  auto it = names.find(name);
  if (it == names.end()) {
    std::string known;
    for (const auto& [n, v] : names) known += (known.empty() ? "" : ", ") + n;
    Fail("unknown symbology \"" + name + "\" (known: " + known + ", or a number)");
  }
  return it->second;
}

OString PrintedText(const FieldDataDescription& description) {
  FieldData data;
  data.Set(description);
  // Each substring is initialised before the data are joined into the printed text. The FieldData
  // is a local, so every call starts afresh from the description.
  for (FieldSubString* sub : data.GetSubStrings()) sub->Init();
  return data.GetPrintData();
}

}  // namespace drvhost
