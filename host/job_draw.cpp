#include "job_draw.h"

#include <algorithm>
#include <map>

#include "commands.h"

namespace drvhost {

namespace {
std::map<std::string, DrawParser>& Table() {
  static std::map<std::string, DrawParser> table;
  return table;
}
}  // namespace

RegisterDrawKind::RegisterDrawKind(const char* kind, DrawParser parser) { Table()[kind] = parser; }

DrawParser FindDrawParser(const std::string& kind) {
  auto it = Table().find(kind);
  return it == Table().end() ? nullptr : it->second;
}

std::vector<std::string> DrawKinds() {
  std::vector<std::string> kinds;
  for (const auto& [kind, parser] : Table()) kinds.push_back(kind);
  return kinds;
}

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
  return parser(call, context);
}

}  // namespace drvhost
