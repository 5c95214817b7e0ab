// Reading the keys of one drawing call: every key is checked against the kind's list, numbers
// against their range, and a problem is a HostError that names the kind and the key.
#pragma once
#include <cstdint>
#include <initializer_list>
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
  std::string String(const char* key, const std::string& fallback) const;
  std::string RequiredString(const char* key) const;
  // The field data under "data" (required).
  FieldDataSpec Data() const;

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
OString PrintedText(const FieldDataSpec& description);

}  // namespace drvhost
