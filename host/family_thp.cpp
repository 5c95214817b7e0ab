// The THP family in drvhost: its modules (no protocol object: units go to the port as they are),
// the units of its job data (the design header, the rest of the design command with its status
// request) and the jobs it refuses before rendering.
#include <charconv>
#include <limits>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "families.h"
#include "family_thp_printer.h"
#include "job_file.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/driver_core/PrinterModel.h"

namespace drvhost {
namespace {

using nlohmann::json;

constexpr std::uint8_t kSOH = 0x01, kSTX = 0x02, kETX = 0x03, kETB = 0x17;

// The top-level fields of a design command unit: quoted strings kept whole (STX to ETX),
// "BinaryData,SIZE," followed by its line end and SIZE bytes skipped.
std::vector<std::string> Fields(const Unit& u, std::size_t from) {
  std::vector<std::string> fields(1);
  for (std::size_t i = from; i < u.size(); ++i) {
    const std::uint8_t b = u[i];
    if (b == kSTX) {
      while (i < u.size() && u[i] != kETX) fields.back() += static_cast<char>(u[i++]);
      if (i < u.size()) fields.back() += static_cast<char>(kETX);
    } else if (b == ',') {
      if (fields.size() >= 2 && fields[fields.size() - 2] == "BinaryData") {
        std::size_t size = 0;
        std::from_chars(fields.back().data(), fields.back().data() + fields.back().size(), size);
        i += 2;  // CR LF
        i += size < u.size() ? size : u.size();
      }
      fields.emplace_back();
    } else if (b == kETB) {
      break;
    } else {
      fields.back() += static_cast<char>(b);
    }
  }
  return fields;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// "design header NAME" for the unit a page starts with; "design: N items, M variables, L labels"
// for the one it ends with.
std::string DescribeThpUnit(const Unit& u) {
  static const std::string kHeader = std::string(1, static_cast<char>(kSOH)) + "DesignNew=";
  const std::string start(u.begin(), u.begin() + static_cast<std::ptrdiff_t>(std::min(u.size(), kHeader.size())));
  if (start == kHeader) {
    const std::vector<std::string> f = Fields(u, kHeader.size());
    std::string name = f.empty() ? std::string() : f[0];
    if (!name.empty() && name.front() == static_cast<char>(kSTX)) name.erase(0, 1);
    if (!name.empty() && name.back() == static_cast<char>(kETX)) name.pop_back();
    return "design header " + name;
  }
  const std::vector<std::string> f = Fields(u, 0);
  if (f.size() < 5 || f[2] != "1") return "data";
  std::size_t variablesAt = f.size();
  for (std::size_t i = 4; i < f.size(); ++i) {
    if (StartsWith(f[i], "VarPrompt=") || StartsWith(f[i], "VarSeq=") || StartsWith(f[i], "VarRtc=") ||
        f[i] == "\x02SettingsById\x03") {
      variablesAt = i - 1;
      break;
    }
  }
  if (variablesAt >= f.size()) return "data";
  const std::string labels = f[0] == "0" ? "batch count suppressed" : f[0] + " labels";
  return "design: " + f[3] + " items, " + f[variablesAt] + " variables, " + labels + ", status request";
}

// ---- refusals --------------------------------------------------------------------------------

struct Place {
  const JobFile& job;
  std::string where;  // "page 1, drawing call 2"
  [[noreturn]] void Fail(const std::string& what) const {
    throw HostError(job.path.string() + ": " + (where.empty() ? "" : where + ": ") + what);
  }
};

// A THP text cannot carry the bytes that frame commands and strings, nor characters outside
// Windows-1252: the printer would get another text than the job holds.
void CheckText(const Place& at, const char* key, const std::string& utf8) {
  const OString text = OString::FromUtf8(utf8);
  for (char16_t c : text.Str())
    if (c == kSOH || c == kSTX || c == kETX || c == kETB)
      at.Fail(std::string("\"") + key + "\" holds SOH, STX, ETX or ETB, which a THP text cannot carry");
  if (!(OString::FromNarrow(text.Narrow()) == text))
    at.Fail(std::string("\"") + key + "\" holds characters that Windows-1252 cannot carry");
}

// The leading decimal number of a serial number's text, as the printer's start value is read:
// beyond 32 bits it would not start where the job says.
void CheckSerialStart(const Place& at, const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  std::int32_t value = 0;
  if (std::from_chars(text.data() + i, text.data() + text.size(), value).ec == std::errc::result_out_of_range)
    at.Fail("the serial number \"" + text + "\" starts beyond the 32-bit range (-2147483648 to 2147483647)");
}

// The texts of a call's field data; for a serialized field the text its start value is read from.
void CheckData(const Place& at, const json& data, bool textCall) {
  const json* parts = &data;
  if (data.is_string()) {
    CheckText(at, "data", data.get<std::string>());
    return;
  }
  if (data.is_object()) {
    auto it = data.find("parts");
    if (it == data.end()) return;
    parts = &*it;
  }
  if (!parts->is_array()) return;
  std::string joined;  // the field's data text, clocks standing for "{VarField n}"
  std::string counterStart;
  bool serialized = false;
  for (const json& part : *parts) {
    if (part.is_string()) {
      CheckText(at, "data", part.get<std::string>());
      joined += part.get<std::string>();
    } else if (part.is_object()) {
      if (auto t = part.find("text"); t != part.end() && t->is_string()) {
        CheckText(at, "text", t->get<std::string>());
        joined += t->get<std::string>();
      }
      if (auto c = part.find("counter"); c != part.end() && c->is_object()) {
        if (auto s = c->find("start"); s != c->end() && s->is_string()) {
          CheckText(at, "start", s->get<std::string>());
          counterStart = s->get<std::string>();
          joined += counterStart;
          serialized = true;
        }
      }
      if (auto k = part.find("clock"); k != part.end()) {
        const json* format = k->is_string() ? &*k : nullptr;
        if (k->is_object())
          if (auto f = k->find("format"); f != k->end() && f->is_string()) format = &*f;
        if (format) CheckText(at, "format", format->get<std::string>());
        joined += "{";
      }
    }
  }
  if (serialized) CheckSerialStart(at, textCall ? joined : counterStart);
}

void CheckThpJob(const JobFile& job, const PrinterInfo& model) {
  // The stock the job prints on needs its size and resolution: without them every position
  // would be 0.
  PrinterModel base;
  base.InitializeFromInfo(model, 1);
  std::unique_ptr<Stock> stock(base.CreatePrinterSpecificStock(model.CurrentStock));
  if (!stock || stock->GetForm().X == 0 || stock->GetForm().Y == 0 || stock->GetXResolution() <= 0 ||
      stock->GetYResolution() <= 0)
    throw HostError("model file " + job.modelFile.string() + ": the stock \"" + model.CurrentStock.ToUtf8() +
                    "\" needs Form.X, Form.Y, Resolution.X and Resolution.Y above 0");

  const Place top{job, ""};
  CheckText(top, "documentName", job.documentName);
  if (static_cast<std::int64_t>(job.copies) * job.serialCount > std::numeric_limits<std::int32_t>::max())
    top.Fail("\"copies\" times \"serialCount\" is above 2147483647");

  for (std::size_t p = 0; p < job.pages.size(); ++p) {
    for (std::size_t d = 0; d < job.pages[p].draws.size(); ++d) {
      const json& call = job.pages[p].draws[d];
      const Place at{job, "page " + std::to_string(p + 1) + ", drawing call " + std::to_string(d + 1)};
      if (!call.is_object()) continue;
      const std::string kind = call.value("kind", "");
      if (kind == "text") {
        for (const char* key : {"height", "charWidth"})
          if (!call.contains(key)) at.Fail(std::string("a THP text needs \"") + key + "\"");
        for (const char* key : {"font", "fontFile"})
          if (auto it = call.find(key); it != call.end() && it->is_string()) CheckText(at, key, it->get<std::string>());
      }
      if (auto data = call.find("data"); data != call.end()) CheckData(at, *data, kind == "text");
    }
  }
}

const RegisterFamily registration({
    .code = "THP",
    .printModule = "Korvane_PrintModule_THP.so",
    .configModule = "Korvane_ConfigModule_THP.so",
    .hasProtocol = false,
    .describeUnit = DescribeThpUnit,
    .informationTexts = {},
    .informationAction = 0,
    .printStatusExtras = nullptr,
    .checkJob = CheckThpJob,
    .afterUnitSent = ReadThpPageStatus,
    .showInformation = ShowThpSettings,
});

}  // namespace
}  // namespace drvhost
