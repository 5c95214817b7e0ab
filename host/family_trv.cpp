// The TRV family in drvhost: its modules, the units of its job data (Intercomm5 packets and
// file units), its printer-information dialog and the faults its status codes carry.
#include <algorithm>
#include <cstdio>
#include <utility>

#include <tinyxml2.h>

#include "families.h"
#include "korvane/config_base/StatusResponse.h"
#include "korvane/driver_core/ByteOrder.h"

#include "../Families/trv/shared/Intercomm5Packets.h"

namespace drvhost {
namespace {

// A file unit: a little-endian length, the zero-terminated header XML, the content.
bool DescribeFileUnit(const Unit& u, std::string& out) {
  if (u.size() < 4) return false;
  const std::size_t n = korvane::ReadLE32(u.data());
  if (n < 2 || n > u.size() - 4 || u[4 + n - 1] != 0) return false;
  tinyxml2::XMLDocument doc;
  if (doc.Parse(reinterpret_cast<const char*>(u.data() + 4), n - 1) != tinyxml2::XML_SUCCESS) return false;
  const tinyxml2::XMLElement* root = doc.FirstChildElement("intercomm_file_header");
  if (!root) return false;
  auto text = [&](const char* name) -> std::string {
    const tinyxml2::XMLElement* e = root->FirstChildElement(name);
    return e && e->GetText() ? e->GetText() : "";
  };
  const std::string type = text("content_type");
  const std::string name = text("file_name");
  if (type == "1") out = "label file " + name;
  else if (type == "5") out = "image file " + name;
  else out = "file " + name + " (content type " + type + ")";
  return true;
}

// A file unit, or one of the two Intercomm5 packets the job data carry: pre-select and select
// (the label's path and name).
std::string DescribeTrvUnit(const Unit& u) {
  std::string out;
  if (DescribeFileUnit(u, out)) return out;
  if (intercomm5::IsPreSelectPacket(u.data(), u.size())) return "pre-select";
  std::string fileName;
  if (intercomm5::ParseSelectLabelPacket(u.data(), u.size(), nullptr, &fileName)) return "select " + fileName;
  return "data";
}

// The framework's texts of the information dialog.
constexpr std::pair<int, const char*> kInformationTexts[] = {
    {552, "Printer information"},
    {556, "Name list 5041"},
    {10400, "General"},
    {10401, "Printer ID"},
    {10402, "Hours remaining"},
    {10403, "Ink level"},
    {10404, "Solvent level"},
    {10405, "Ink state"},
    {10406, "(no names)"},
    {10407, "(no names)"},
    {10408, "(no labels)"},
    {10409, "Stored labels"},
    {10410, "Printer"},
    {10411, "Names of message 5041"},
    {10412, "Names of message 11601"},
    {10413, "Labels of the default store"},
    {10414, "Default label store"},
    {10415, "Name list 11601"},
};

// Faults the driver has no code of its own for are reported with their number and level.
void PrintTrvStatusExtras(const CommunicationLayer::StatusResponse& status) {
  for (DWORD code : status.GetStatusCodes()) {
    const DWORD kind = code & 0xFF000000u;
    if (kind == 0xA1000000u || kind == 0xA2000000u)
      std::printf("  fault %u, level %u\n", static_cast<unsigned>(code & 0xFFFFu), kind == 0xA1000000u ? 0u : 1u);
  }
}

const RegisterFamily registration({
    .code = "TRV",
    .printModule = "Korvane_PrintModule_TRV.so",
    .configModule = "Korvane_ConfigModule_TRV.so",
    .hasProtocol = true,
    .describeUnit = DescribeTrvUnit,
    .informationTexts = kInformationTexts,
    .informationAction = 15,
    .printStatusExtras = PrintTrvStatusExtras,
});

}  // namespace
}  // namespace drvhost
