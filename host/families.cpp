#include "families.h"

namespace drvhost {

namespace {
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

std::string DescribeUnit(const Family& family, const Unit& unit) {
  return family.describeUnit ? family.describeUnit(unit) : "data";
}

}  // namespace drvhost
