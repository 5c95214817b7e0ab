/*
 * Keeps one table from family code to emulated family, filled by constructing FamilyRegistration
 * objects and read by the lookups, and parses bounded decimal numbers.
 */
#include "EmulatedFamily.h"

#include <map>

namespace emu {
namespace {

// Built on first use, so registrations from static constructors work in any order across source
// files.
std::map<std::string, const EmulatedFamily*>& Table() {
  static std::map<std::string, const EmulatedFamily*> table;
  return table;
}

}  // namespace

// Only the address is kept, so the family must outlive its lookups; a repeated code replaces the
// earlier entry.
FamilyRegistration::FamilyRegistration(const EmulatedFamily& family) { Table()[family.Code()] = &family; }

const EmulatedFamily* FindFamily(const std::string& code) {
  auto it = Table().find(code);
  return it == Table().end() ? nullptr : it->second;
}

std::vector<const EmulatedFamily*> Families() {
  std::vector<const EmulatedFamily*> out;
  for (const auto& [code, family] : Table()) out.push_back(family);
  return out;
}

// Signs and spaces fail, and out changes only on success.
bool ParseDecimal(const std::string& text, unsigned long max, unsigned long& out) {
  if (text.empty() || text.size() > 10) return false;
  unsigned long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned long>(c - '0');
  }
  if (v > max) return false;
  out = v;
  return true;
}

}  // namespace emu
