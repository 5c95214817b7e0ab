/*
 * Turns the JSON drawing calls of a job into callables that later draw on a device. A table maps
 * each kind name to its parser; parsing a call looks up the parser, runs it, then holds any clock
 * offsets against the family's limits. Bad calls throw here, before a callable is handed back.
 */
#include "job_draw.h"

#include <algorithm>
#include <map>

#include "commands.h"
#include "families.h"
#include "job_fielddata.h"

namespace drvhost {

namespace {
// Built on first use, so static registration objects in other source files can fill it whatever
// their initialization order.
std::map<std::string, DrawParser>& Table() {
  static std::map<std::string, DrawParser> table;
  return table;
}
}  // namespace

// A second registration of the same kind replaces the first.
RegisterDrawKind::RegisterDrawKind(const char* kind, DrawParser parser) { Table()[kind] = parser; }

// Null for an unknown kind; find, unlike operator[], adds no empty entry that DrawKinds would then
// list.
DrawParser FindDrawParser(const std::string& kind) {
  auto it = Table().find(kind);
  return it == Table().end() ? nullptr : it->second;
}

std::vector<std::string> DrawKinds() {
  std::vector<std::string> kinds;
  for (const auto& [kind, parser] : Table()) kinds.push_back(kind);
  return kinds;
}

namespace {

// The framework keeps clock offsets within what the family's printer holds.
void CheckClockOffsets(const nlohmann::json& call, const DrawContext& context) {
  const Family* family = FindFamily(context.family);
  // Without a known family, limits or "data" there is nothing to compare, so the call passes.
  if (!family || !family->clockOffsetLimits || !call.contains("data")) return;
  const ClockOffsetLimits& limits = *family->clockOffsetLimits;
  const FieldDataDescription data = ReadFieldData(call.at("data"), "\"data\"");
  for (const FieldPartDescription& part : data.parts) {
    if (part.kind != FieldPartDescription::Kind::Clock) continue;
    const std::pair<const char*, std::pair<long, long>> values[] = {
        {"years", {part.years, limits.years}},  {"months", {part.months, limits.months}},
        {"days", {part.days, limits.days}},     {"hours", {part.hours, limits.hours}},
        {"minutes", {part.minutes, limits.minutes}}};
    // Both ends are allowed: with an hours limit of 23, 0 and 23 pass, -1 and 24 throw.
    for (const auto& [name, v] : values)
      if (v.first < 0 || v.first > v.second)
        throw HostError(std::string("clock offset \"") + name + "\" " + std::to_string(v.first) + " is out of range for " +
                        family->code + " (0 to " + std::to_string(v.second) + ")");
  }
}

}  // namespace

DrawCall ParseDrawCall(const nlohmann::json& call, const DrawContext& context) {
  if (!call.is_object()) throw HostError("a drawing call must be an object");
  auto kind = call.find("kind");
  if (kind == call.end() || !kind->is_string()) throw HostError("a drawing call needs a \"kind\" string");
  const std::string name = kind->get<std::string>();
  DrawParser parser = FindDrawParser(name);
  if (!parser) {
    std::string known;
    for (const std::string& k : DrawKinds()) known += (known.empty() ? "" : ", ") + k;
    throw HostError("unknown drawing call kind \"" + name + "\"" +
                    (known.empty() ? std::string(" (no kinds known)") : " (known: " + known + ")"));
  }
  DrawCall drawn = parser(call, context);
  // The callable hides its offsets, so they are read again from the JSON.
  CheckClockOffsets(call, context);
  return drawn;
}

}  // namespace drvhost
