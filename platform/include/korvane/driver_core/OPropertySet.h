// A set of named values, each a string or an integer. Reading a value under the other kind
// converts it: an integer reads as its decimal text, a text as its leading decimal number.
#pragma once
#include <map>
#include <variant>

#include "korvane/driver_core/OString.h"

class OPropertySet {
public:
  void SetString(const OString& key, const OString& value);
  void SetInt(const OString& key, long value);
  void Remove(const OString& key);
  void RemoveAll() { values_.clear(); }

  bool Has(const OString& key) const { return values_.count(key) != 0; }
  bool IsInt(const OString& key) const;
  // The value under key, or fallback when the key is absent.
  OString GetString(const OString& key, const OString& fallback = OString()) const;
  long GetInt(const OString& key, long fallback = 0) const;

  int GetCount() const { return static_cast<int>(values_.size()); }

private:
  std::map<OString, std::variant<OString, long>> values_;
};
