/*
 * Keeps the registered families and their texts in two static containers, which the registration
 * constructors fill and the other functions search by family code.
 */
#include "families.h"

#include <map>

#include "korvane/config_base/UControls.h"

namespace drvhost {

namespace {
// A function-local static is built on first use, so families in other source files can register
// whatever order their static objects initialise in.
std::vector<Family>& Table() {
  static std::vector<Family> table;
  return table;
}
}  // namespace

RegisterFamily::RegisterFamily(const Family& family) { Table().push_back(family); }

const Family* FindFamily(const std::string& code) {
  for (const Family& f : Table())
    if (code == f.code) return &f;
  return nullptr;
}

std::string FamilyCodes() {
  std::string codes;
  for (const Family& f : Table()) codes += (codes.empty() ? "" : ", ") + std::string(f.code);
  return codes;
}

namespace {
std::multimap<std::string, std::span<const std::pair<int, const char*>>>& Texts() {
  static std::multimap<std::string, std::span<const std::pair<int, const char*>>> texts;
  return texts;
}
}  // namespace

RegisterFamilyTexts::RegisterFamilyTexts(const char* code, std::span<const std::pair<int, const char*>> texts) {
  // Only the span is stored, not the texts, so the caller's array must outlive this table.
  Texts().emplace(code, texts);
}

void ApplyFamilyTexts(const Family& family) {
  auto [from, to] = Texts().equal_range(family.code);
  for (auto it = from; it != to; ++it)
    for (const auto& [id, text] : it->second) ULocale::SetString(id, OString::FromUtf8(text));
}

std::string DescribeUnit(const Family& family, const Unit& unit) {
  return family.describeUnit ? family.describeUnit(unit) : "data";
}

}  // namespace drvhost
