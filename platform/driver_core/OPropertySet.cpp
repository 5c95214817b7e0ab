/*
 * Maps keys to values that are either a string or a long. Setting a key replaces both its value
 * and its type, and the getters convert between the two on reading.
 */
#include "korvane/driver_core/OPropertySet.h"

void OPropertySet::SetString(const OString& key, const OString& value) { values_[key] = value; }

void OPropertySet::SetInt(const OString& key, long value) { values_[key] = value; }

void OPropertySet::Remove(const OString& key) { values_.erase(key); }

bool OPropertySet::IsInt(const OString& key) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<long>(it->second);
}

OString OPropertySet::GetString(const OString& key, const OString& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const long* number = std::get_if<long>(&it->second)) return OString::Formatted("%ld", *number);
  return std::get<OString>(it->second);
}

// A stored string is converted by ToLong, which is handed the same fallback used for a missing
// key.
long OPropertySet::GetInt(const OString& key, long fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const long* number = std::get_if<long>(&it->second)) return *number;
  return std::get<OString>(it->second).ToLong(fallback);
}
