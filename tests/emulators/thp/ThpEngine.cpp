/*
 * Emulates a printer whose commands run from SOH to ETB in a byte stream. TakeRequests cuts
 * complete commands off the front of the caller's buffer, leaves an unfinished one there for the
 * next call, and passes each to Answer. Answer keeps designs and changes settings without
 * replying, while status and setting queries get a reply built from the current state, which an
 * injected fault may alter. The settings map ties these together: the constructor fills it, writes
 * change it, and queries and Summary read it.
 */
#include "ThpEngine.h"

#include <charconv>
#include <cstdio>
#include <sstream>

namespace emu {
namespace {

constexpr std::uint8_t SOH = 0x01, STX = 0x02, ETX = 0x03, ETB = 0x17;

// The printer's settings and their values at start: value, minimum, maximum, scale.
struct DefaultSetting {
  int id;
  ThpSetting setting;
};
// The id is the key in the settings map, and only ids in that map can be written. Every scale
// starts at 1, so at first SettingsById and SettingsDouble have the same effect.
constexpr DefaultSetting kDefaults[] = {
    {25, {100, 50, 1000, 1}}, {235, {3, 0, 4, 1}},   {60, {50, 0, 192, 1}},     {121, {100, 71, 129, 1}},
    {83, {70, 0, 95, 1}},     {94, {0, -200, 1000, 1}}, {229, {32, 1, 32, 1}},  {228, {1, 1, 100, 1}},
    {58, {0, -1535, 1535, 1}}, {93, {70, 0, 1000, 1}}, {245, {0, -58, 58, 1}},  {119, {100, 0, 10000, 1}},
    {86, {21, 10, 50, 1}},    {85, {23, 20, 50, 1}},   {95, {100, 80, 120, 1}},
};

// to_chars writes the shortest text that reads back as the same number, with a dot in any locale:
// 100 gives "100", 0.5 gives "0.5".
std::string Number(double v) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// The comma-separated fields after the keyword, quoted strings without their STX and ETX.
std::vector<std::string> Fields(const Bytes& command, std::size_t from) {
  // Starts with one field, so the result is never empty: no text gives one empty field, and
  // "25,100" gives two.
  std::vector<std::string> fields(1);
  for (std::size_t i = from; i < command.size(); ++i) {
    const std::uint8_t b = command[i];
    if (b == ',') fields.emplace_back();
    else if (b != STX && b != ETX && b != ETB) fields.back() += static_cast<char>(b);
  }
  return fields;
}

// The whole text must be a number. "12x" is refused because reading stops before the end, but out
// may hold 12 by then, so it counts only when the result is true. Empty text and a leading space
// or plus sign are refused too.
bool ToInt(const std::string& text, long& out) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool ToDouble(const std::string& text, double& out) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Makes a command readable for the record. The length is tested before each byte, so a text can
// pass 80 by the few characters of a tag before it is cut.
std::string Printable(const Bytes& b) {
  std::string out;
  for (std::uint8_t c : b) {
    if (out.size() > 80) return out + "...";
    if (c == SOH) out += "<SOH>";
    else if (c == STX) out += "<STX>";
    else if (c == ETX) out += "<ETX>";
    else if (c == ETB) out += "<ETB>";
    else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else out += '.';
  }
  return out;
}

}  // namespace

ThpEngine::ThpEngine() {
  for (const DefaultSetting& d : kDefaults) settings[d.id] = d.setting;
}

// Each early return means that the command is not complete yet. It stays in input and is scanned
// again from its SOH when more bytes have come, so no state is kept between calls.
void ThpEngine::TakeRequests(Bytes& input, std::uint64_t nowMs) {
  for (;;) {
    // Bytes before a command (line ends after ETB) are dropped.
    std::size_t start = 0;
    while (start < input.size() && input[start] != SOH) ++start;
    input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(start));
    if (input.empty()) return;
    // Up to ETB; a "BinaryData,SIZE," block and its line end are taken by its length.
    std::size_t i = 1;
    // 0 stands for not found; index 0 holds the SOH, so ETB can never be there.
    std::size_t end = 0;
    std::size_t fieldStart = 1;
    while (i < input.size()) {
      const std::uint8_t b = input[i];
      if (b == STX) {
        while (i < input.size() && input[i] != ETX) ++i;
        // The quoted text is still open. Commas and ETB inside quotes are passed over, so they do
        // not end a field or the command here.
        if (i >= input.size()) return;
      } else if (b == ',') {
        const std::string field(input.begin() + static_cast<std::ptrdiff_t>(fieldStart),
                                input.begin() + static_cast<std::ptrdiff_t>(i));
        static const std::string kBinary = "BinaryData";
        // Compares only the end of the field, because the first field also holds the keyword, as
        // in "DesignNew=BinaryData".
        if (field.size() >= kBinary.size() && field.compare(field.size() - kBinary.size(), kBinary.size(), kBinary) == 0) {
          // BinaryData,SIZE,<CR LF>bytes
          std::size_t j = i + 1;
          std::string size;
          while (j < input.size() && input[j] != ',') size += static_cast<char>(input[j++]);
          if (j >= input.size()) return;
          unsigned long n = 0;
          std::from_chars(size.data(), size.data() + size.size(), n);
          j += 1;
          // The line end is not part of SIZE. For SIZE 4 the scan goes past CR LF and then 4 bytes
          // more.
          if (j + 2 <= input.size() && input[j] == '\r' && input[j + 1] == '\n') j += 2;
          // Waits for the whole block. Its bytes may have any value, so looking for ETB among them
          // could cut the command short.
          if (j + n > input.size()) return;
          i = j + n;
          fieldStart = i;
          // Skips the ++i below, as i is already on the first byte after the block.
          continue;
        }
        fieldStart = i + 1;
      } else if (b == ETB) {
        end = i;
        break;
      }
      ++i;
    }
    if (end == 0) return;
    // The copy includes ETB. It is taken out of input before Answer runs, so the next round starts
    // at the following command.
    Bytes command(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(end + 1));
    input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(end + 1));
    std::size_t eq = 1;
    while (eq < command.size() && command[eq] != '=') ++eq;
    const std::string keyword(command.begin() + 1, command.begin() + static_cast<std::ptrdiff_t>(eq));
    Answer(keyword, command, nowMs);
  }
}

void ThpEngine::Answer(const std::string& keyword, const Bytes& command, std::uint64_t nowMs) {
  const std::string request = Printable(command);
  // The + 2 steps over the SOH and the '='.
  const std::vector<std::string> f = Fields(command, keyword.size() + 2);
  if (keyword == "DesignNew") {
    // The result is dropped, since a design gets no reply that a fault could change.
    TakeFault(ThpDesignCommand);
    const std::string name = f.empty() ? std::string() : f[0];
    // A design sent again under the same name is added and does not replace the earlier entry,
    // while Keep gets the same path both times.
    designs.emplace_back(name, command);
    Keep("designs/" + name, command);
    Record(request, "design " + name + " kept");
    return;
  }
  if (keyword == "SettingsById" || keyword == "SettingsDouble") {
    long id = 0;
    double v = 0;
    // The size is tested before f[1] is read. Unknown ids are turned away here, so the settings[]
    // lookup below never creates an entry.
    if (f.size() < 2 || !ToInt(f[0], id) || !ToDouble(f[1], v) || settings.count(static_cast<int>(id)) == 0) {
      Record(request, "not taken");
      return;
    }
    ThpSetting& s = settings[static_cast<int>(id)];
    // SettingsDouble multiplies by the scale: 2.5 at scale 10 is kept as 25. SettingsById is kept
    // as sent.
    s.value = static_cast<float>(keyword == "SettingsById" ? v : v * s.scale);
    // Kept without the SOH and ETB around it.
    settingWrites.emplace_back(command.begin() + 1, command.end() - 1);
    Record(request, "setting " + std::to_string(id) + " = " + Number(s.value));
    return;
  }
  // Comes after designs and setting writes, so a silent printer still keeps what it is sent and
  // only withholds replies.
  if (Silent()) {
    Record(request, "silent");
    return;
  }
  std::string text;
  std::optional<Fault> fault;
  if (keyword == "RequestStatus") {
    fault = TakeFault(ThpStatusCommand);
    text = "RequestStatus=" + std::to_string(statusNumber) + "," + std::string(1, static_cast<char>(STX)) +
           statusText + std::string(1, static_cast<char>(ETX));
  } else if (keyword == "RequestSettingsById") {
    long id = 0;
    if (f.empty() || !ToInt(f[0], id)) {
      Record(request, "not understood");
      return;
    }
    // The setting's id serves as the command number, so a fault rule ending in @25 is meant for
    // queries of setting 25.
    fault = TakeFault(static_cast<std::uint32_t>(id));
    long shownId = id;
    // Only the id shown changes: a query for 25 is answered as 26 with the values of 25.
    if (fault && fault->kind == ThpFault::OtherId) shownId = id + 1;
    const auto it = settings.find(static_cast<int>(id));
    // An id that is not in the map is answered with zeros, not refused.
    const ThpSetting s = it != settings.end() ? it->second : ThpSetting{0, 0, 0, 0};
    // Order: id, value, a fixed 0, scale, minimum, maximum. Setting 83 at its start values reads
    // "SettingsById=83,70,0,1,0,95".
    text = "SettingsById=" + std::to_string(shownId) + "," + Number(s.value) + ",0," + Number(s.scale) + "," +
           Number(s.minimum) + "," + Number(s.maximum);
  } else {
    Record(request, "unknown command");
    return;
  }
  // SendReply gets the SOH apart from the rest, in line with faults such as slow and short that
  // treat header and payload differently.
  Bytes head{SOH};
  Bytes rest(text.begin(), text.end());
  // With the NoEtb fault the reply lacks its end mark.
  if (!(fault && fault->kind == ThpFault::NoEtb)) rest.push_back(ETB);
  std::string outcome = "answered";
  if (fault) outcome += " with fault " + std::to_string(fault->kind);
  Record(request, outcome);
  SendReply(head, rest, nowMs, fault);
}

// The byte count of a design is that of the whole command, SOH, keyword and ETB included.
std::string ThpEngine::Summary() const {
  std::ostringstream out;
  out << designs.size() << " designs\n";
  for (const auto& [name, bytes] : designs) out << "design " << name << ", " << bytes.size() << " bytes\n";
  for (const auto& [id, s] : settings)
    out << "setting " << id << " = " << Number(s.value) << " (" << Number(s.minimum) << " to " << Number(s.maximum)
        << ", scale " << Number(s.scale) << ")\n";
  return out.str();
}

}  // namespace emu
