// The LZR family in drvhost: its modules, the units of its job data (command lines ending in
// CR LF: the image uploads, the project lines and the load-and-mark lines), its
// printer-information dialog and the marker's message in its status.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "families.h"
#include "korvane/config_base/StatusResponse.h"

namespace drvhost {
namespace {

std::vector<std::string_view> Lines(const Unit& u) {
  std::vector<std::string_view> lines;
  const std::string_view all(reinterpret_cast<const char*>(u.data()), u.size());
  std::size_t at = 0;
  while (at < all.size()) {
    std::size_t end = all.find("\r\n", at);
    if (end == std::string_view::npos) end = all.size();
    lines.push_back(all.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

bool StartsWith(std::string_view line, std::string_view word) { return line.substr(0, word.size()) == word; }

// The quoted argument of a line: `WORD "store:/NAME"` gives NAME, `UPLOADBINARY "PATH" ...` PATH.
std::string Quoted(std::string_view line, std::string_view prefix) {
  const std::size_t open = line.find('"');
  if (open == std::string_view::npos) return std::string();
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos) return std::string();
  std::string_view arg = line.substr(open + 1, close - open - 1);
  if (StartsWith(arg, prefix)) arg.remove_prefix(prefix.size());
  return std::string(arg);
}

std::string DescribeLzrUnit(const Unit& u) {
  if (u.empty()) return "image uploads (none)";
  const std::vector<std::string_view> lines = Lines(u);
  if (!lines.empty() && StartsWith(lines[0], "UPLOADBINARY ")) {
    std::string out = "image uploads:";
    for (std::string_view line : lines)
      if (StartsWith(line, "UPLOADBINARY ")) out += " " + Quoted(line, "");
    return out;
  }
  if (lines.size() == 2 && StartsWith(lines[0], "SETXML ") && StartsWith(lines[1], "SAVEPROJECT "))
    return "project " + Quoted(lines[1], "store:/") + " (set and save)";
  if (lines.size() == 2 && StartsWith(lines[0], "LOADPROJECT ") && lines[1] == "MARK START")
    return "load and mark " + Quoted(lines[0], "store:/");
  return "data";
}

// The framework's texts of the information dialog (LZR's own ids).
constexpr std::pair<int, const char*> kInformationTexts[] = {
    {494, "not reported"},
    {552, "Printer information"},
    {10432, "Laser marker"},
    {10513, "Identity"},
    {10514, "Version"},
    {10515, "Printer ID"},
    {10516, "Controller serial number"},
    {10517, "Laser serial number"},
    {10518, "Scanner serial number"},
    {10519, "Mark mode"},
    {10520, "Counters"},
    {10521, "Print counter"},
    {10522, "Controller run time"},
    {10523, "Laser run time"},
    {10524, "Prints of the loaded project"},
    {10525, "Overall prints"},
    {10526, "Prints since reset"},
};

// The marker's own message.
void PrintLzrStatusExtras(const CommunicationLayer::StatusResponse& status) {
  std::printf("message: %s\n", status.StatusText.IsEmpty() ? "(none)" : status.StatusText.ToUtf8().c_str());
}

const RegisterFamily registration({
    .code = "LZR",
    .printModule = "Korvane_PrintModule_LZR.so",
    .configModule = "Korvane_ConfigModule_LZR.so",
    .hasProtocol = true,
    .describeUnit = DescribeLzrUnit,
    .informationTexts = kInformationTexts,
    .informationAction = 15,
    .printStatusExtras = PrintLzrStatusExtras,
});

}  // namespace
}  // namespace drvhost
