/*
 * Keeps the printer's settings in one block of slots that runs parallel to a fixed table, and
 * moves that block between printer, registry and defaults. A read queues one labelled request per
 * table row, runs the batch, then fetches and parses each reply by the same label. A write turns
 * each slot into one command line and runs those as a batch too. The registry holds the same slots
 * as plain bytes. All paths work on m_parameters, so a read, a load or a reset replaces the values
 * that the next write or save will use.
 */
#include "ThpOnlineConfig.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "ThpCommand.h"
#include "korvane/config_base/UControls.h"
#include "korvane/config_base/prtui.h"
#include "korvane/driver_core/ByteOrder.h"
#include "korvane/driver_core/prtstream.h"

// Row i describes slot i, and the registry block is stored in the same order without ids. Moving a
// row would therefore make saved blocks load into the wrong settings. The braces hold value,
// minimum, maximum and scale.
const SettingDefinition SettingTable[SettingCount] = {
    {25, "PrintSpeed", {100, 50, 1000, 1}, SettingCommand::ById, 10404},
    {235, "HeadPreassure", {3, 0, 4, 1}, SettingCommand::Double, 10406},
    {60, "Contrast", {50, 0, 192, 1}, SettingCommand::ById, 10408},
    {121, "Preheat", {100, 71, 129, 1}, SettingCommand::ById, 10410},
    {83, "Economy", {70, 0, 95, 1}, SettingCommand::ById, 10413},
    {94, "RetractionOffset", {0, -200, 1000, 1}, SettingCommand::Double, 10415},
    {229, "ColumnWidth", {32, 1, 32, 1}, SettingCommand::ById, 10574},
    {228, "NumberOfColumns", {1, 1, 100, 1}, SettingCommand::ById, 10575},
    {58, "XOffset", {0, -1535, 1535, 1}, SettingCommand::Double, 10417},
    {93, "YOffset", {70, 0, 1000, 1}, SettingCommand::Double, 10419},
    {245, "HeadPositionOffset", {0, -58, 58, 1}, SettingCommand::Double, 10421},
    {119, "Delay", {100, 0, 10000, 1}, SettingCommand::ById, 10424},
    {86, "HeadDown", {21, 10, 50, 1}, SettingCommand::ById, 10576},
    {85, "HeadUp", {23, 20, 50, 1}, SettingCommand::ById, 10577},
    {95, "CurrentAdjust", {100, 80, 120, 1}, SettingCommand::ById, 10578},
};

ConfigParameters::~ConfigParameters() = default;

SettingSlot* ConfigParameters::FindSettingSlot(int id) {
  // The index found in the table is used directly on the slots, which works because both have the
  // same order and length.
  for (std::size_t i = 0; i < SettingCount; ++i)
    if (SettingTable[i].id == id) return &slots[i];
  return nullptr;
}

namespace {

constexpr char kSOH = 0x01;
constexpr char kETB = 0x17;
// Shortest reply span (SOH up to the last ETB, without it) that can carry six fields.
constexpr std::size_t kMinimumReplySpan = 25;

void Debug(const std::string& text) { OutputDebugStringW(OString::FromUtf8(text).Wide()); }

// A float as the number field's text would give it; false when it is no finite 32-bit float.
bool ToFloat(const std::string& text, float& out) {
  // Set first, so that the early returns below that report success leave a 0.
  out = 0;
  if (text.empty()) return true;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::invalid_argument) return true;  // "-" or "." alone: no number, 0
  if (result.ec == std::errc::result_out_of_range) {
    // Too small reads as 0; too large is no setting.
    const std::string whole = text.substr(0, text.find('.'));
    // Decided by the digits before the point: "0.000…1" has no nonzero digit there and passes as
    // 0, while a number with hundreds of leading digits fails.
    return whole.find_first_of("123456789") == std::string::npos;
  }
  // Tested before the cast, since converting a double beyond the float range is undefined.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(value);
  return true;
}

// Truncation toward zero, saturated at the int range (NaN: 0).
long long TruncatedInt(double v) {
  if (std::isnan(v)) return 0;
  // The bounds are tested first because a cast of a value outside the target type is undefined.
  // Inside them 99.9 gives 99 and -0.5 gives 0.
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483648LL;
  return static_cast<long long>(v);
}

// v rounded to the nearest tenth, halves away from zero, with exactly one decimal and "."; zero
// is "0.0".
std::string OneDecimal(double v) {
  // Rounding happens here rather than in to_chars, which would round the exact binary value: 0.25
  // becomes 2.5, then 3, and is shown as "0.3". For -0.04 the result is a negative zero, which the
  // test below replaces.
  const double tenths = std::round(v * 10.0);
  double shown = tenths / 10.0;
  if (shown == 0) shown = 0;  // no "-0.0"
  // Large enough for any finite double in fixed form: up to 309 digits, a sign, the point and one
  // decimal.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed, 1);
  if (result.ec != std::errc()) return "0.0";
  return std::string(buffer, result.ptr);
}

}  // namespace

prtstream* ThpOnlineConfig::Stream() const {
  prtui* ui = GetPrtUi();
  return ui != nullptr ? ui->GetStream() : nullptr;
}

// Works on one field and reports how far it got, so the caller can step through a reply. "25,100"
// gives 25 with three characters consumed; the next call, starting at "100", gives 100.
NumberField ThpOnlineConfig::ParseNumberField(const char* from, const char* end) {
  NumberField field;
  std::string text;
  const char* p = from;
  while (p < end) {
    const char c = *p++;
    if (c == ',') break;
    if ((c >= '0' && c <= '9') || c == '.') {
      // Skipping other characters lets the first field start at the SOH: the letters and "=" of a
      // keyword before the number drop out.
      text += c;
    } else if (c == '-' && text.empty()) {
      text += c;
    }
  }
  // At the end of the span this is 0, and further fields read as 0.
  field.consumed = static_cast<std::size_t>(p - from);
  field.ok = ToFloat(text, field.value);
  return field;
}

bool ThpOnlineConfig::ParseSettingsReply(const OString& label, int id) {
  prtstream* stream = Stream();
  if (stream == nullptr) return false;
  OBuffer<char> buffer;
  if (!stream->QueryResponseString(label, buffer) || buffer.GetSize() == 0) return false;
  const char* bytes = buffer.GetData();
  const std::size_t length = buffer.GetSize() - 1;  // without the added zero
  const void* soh = std::memchr(bytes, kSOH, length);
  if (soh == nullptr) return false;
  const std::size_t start = static_cast<std::size_t>(static_cast<const char*>(soh) - bytes);
  std::size_t etb = length;
  // Searches backward for the last ETB after the SOH; etb keeps the value length when there is
  // none.
  for (std::size_t i = length; i-- > start + 1;)
    if (bytes[i] == kETB) {
      etb = i;
      break;
    }
  if (etb == length || etb - start < kMinimumReplySpan) return false;

  const char* p = bytes + start;
  const char* end = bytes + etb;
  float f[6];
  // p moves on by the characters consumed, commas included, so each turn starts at the next field.
  // One unusable number rejects the reply before a slot is touched.
  for (float& value : f) {
    const NumberField field = ParseNumberField(p, end);
    if (!field.ok) return false;
    value = field.value;
    p += field.consumed;
  }
  // The reply is the setting's only when its first number is the id.
  if (!std::isfinite(f[0]) || f[0] >= 2147483648.0f || f[0] < -2147483648.0f) return false;
  // The fraction is cut off before the comparison.
  if (static_cast<long long>(f[0]) != id) return false;
  // The reply's order is not the slot's: after the id come the value, a number that is not used,
  // the scale, the minimum and the maximum. "25,100,7,1,50,1000" gives the slot {100, 50, 1000,
  // 1}.
  SettingSlot* slot = m_parameters.FindSettingSlot(id);
  if (slot == nullptr) return false;
  *slot = SettingSlot{f[1], f[4], f[5], f[3]};
  return true;
}

bool ThpOnlineConfig::ReadSettingsFromPrinter(HWND window) {
  prtui* ui = GetPrtUi();
  prtstream* stream = Stream();
  if (ui == nullptr || stream == nullptr || !ui->IsPortReadable()) {
    SetConfigLoaded(false);
    return false;
  }
  HANDLE query = stream->QueryStart(ULocale::GetString(10402));
  for (const SettingDefinition& setting : SettingTable) {
    // The label is also the key under which the reply is fetched after the batch, so both places
    // must use the same locale text.
    stream->QueryRequest(ULocale::GetString(setting.queryLabel), OString());
    thp::WriteCommandStart(*stream, "RequestSettingsById=");
    *stream << setting.id;
    thp::WriteCommandEnd(*stream);
    *stream << endl;
  }
  stream->QueryEnd();
  const bool executed = window != nullptr ? stream->QueryExecute(ULocale::GetString(553), query, window, true)
                                          : stream->QueryExecuteSilently(m_readTimeoutMs);
  // A bad reply clears the result but does not stop the loop, so the remaining settings are still
  // stored. The loaded flag is set only when all of them parsed.
  bool ok = executed;
  if (executed) {
    for (const SettingDefinition& setting : SettingTable)
      if (!ParseSettingsReply(ULocale::GetString(setting.queryLabel), setting.id)) ok = false;
  }
  SetConfigLoaded(ok);
  return ok;
}

std::string ThpOnlineConfig::SettingCommandText(const SettingDefinition& setting, const SettingSlot& slot, bool last) {
  std::string line(1, kSOH);
  if (setting.command == SettingCommand::ById) {
    // The slot already holds printer units, so only the fraction is dropped: setting 25 at 100
    // gives "SettingsById=25,100,0" between SOH and ETB.
    line += "SettingsById=" + std::to_string(setting.id) + "," + std::to_string(TruncatedInt(slot.value));
  } else {
    // Sent in control units: a value of 15 with scale 10 goes out as "1.5". A scale of 0 means no
    // conversion and must not be divided by.
    const double v = slot.scale != 0 ? static_cast<double>(slot.value) / slot.scale : slot.value;
    line += "SettingsDouble=" + std::to_string(setting.id) + "," + OneDecimal(v);
  }
  // The flag is 1 only on the final command of a batch, so the caller has to know which slot is
  // last.
  line += last ? ",1" : ",0";
  line += kETB;
  return line;
}

bool ThpOnlineConfig::WriteSettingsToPrinter(HWND window) {
  prtui* ui = GetPrtUi();
  prtstream* stream = Stream();
  if (ui == nullptr || stream == nullptr || !ui->IsPortReadable()) {
    Debug("ThpOnlineConfig::WriteSettingsToPrinter  The port cannot be read; nothing was sent.\n");
    return false;
  }
  HANDLE query = stream->QueryStart(ULocale::GetString(10425));
  for (std::size_t i = 0; i < SettingCount; ++i) {
    const SettingDefinition& setting = SettingTable[i];
    // Write-only requests: no reply is parsed here, and the result tells only whether the batch
    // was executed.
    stream->QueryRequestWriteOnly(ULocale::GetString(setting.queryLabel), OString());
    const std::string line = SettingCommandText(setting, m_parameters.slots[i], i + 1 == SettingCount);
    stream->write(line.data(), line.size());
    *stream << endl;
  }
  stream->QueryEnd();
  const bool executed = window != nullptr ? stream->QueryExecute(ULocale::GetString(10425), query, window, true)
                                          : stream->QueryExecuteSilently(m_readTimeoutMs);
  if (!executed) Debug("ThpOnlineConfig::WriteSettingsToPrinter  The settings could not be written.\n");
  return executed;
}

void ThpOnlineConfig::GetBlockBytes(std::uint8_t out[SettingBlockBytes]) const {
  for (std::size_t i = 0; i < SettingCount; ++i) {
    const SettingSlot& s = m_parameters.slots[i];
    // This order and the offsets 16 * i + 4 * k must match SetBlockBytes, or saved blocks would be
    // misread. The scale of slot 2, for example, starts at byte 44.
    const float values[4] = {s.value, s.minimum, s.maximum, s.scale};
    for (std::size_t k = 0; k < 4; ++k) {
      std::uint32_t bits = 0;
      // Copies the bit pattern, so the float is stored exactly and the byte order does not depend
      // on the machine.
      std::memcpy(&bits, &values[k], 4);
      korvane::StoreLE32(out + 16 * i + 4 * k, bits);
    }
  }
}

bool ThpOnlineConfig::SetBlockBytes(const std::uint8_t bytes[SettingBlockBytes]) {
  // Decoded into a local copy first, so a non-finite float in the last slot still leaves the
  // current settings whole.
  SettingSlot slots[SettingCount];
  for (std::size_t i = 0; i < SettingCount; ++i) {
    float values[4];
    for (std::size_t k = 0; k < 4; ++k) {
      const std::uint32_t bits = korvane::ReadLE32(bytes + 16 * i + 4 * k);
      std::memcpy(&values[k], &bits, 4);
      if (!std::isfinite(values[k])) return false;
    }
    slots[i] = SettingSlot{values[0], values[1], values[2], values[3]};
  }
  for (std::size_t i = 0; i < SettingCount; ++i) m_parameters.slots[i] = slots[i];
  return true;
}

bool ThpOnlineConfig::SaveSettingsToRegistry() {
  PrinterRegistry* registry = GetRegistry();
  std::uint8_t bytes[SettingBlockBytes];
  GetBlockBytes(bytes);
  const bool saved = registry != nullptr && registry->SetBinary(OString(RegistryValueName), bytes, SettingBlockBytes);
  if (!saved) Debug("ThpOnlineConfig::SaveSettingsToRegistry  The settings could not be saved.\n");
  return saved;
}

bool ThpOnlineConfig::LoadSettingsFromRegistry() {
  PrinterRegistry* registry = GetRegistry();
  if (registry == nullptr) return false;
  // One byte more than the block, so that a longer value is seen as the wrong size.
  std::uint8_t bytes[SettingBlockBytes + 1];
  // A value of the wrong size is refused before decoding, and the current slots stay as they are.
  if (registry->GetBinary(OString(RegistryValueName), bytes, sizeof bytes) != SettingBlockBytes) return false;
  return SetBlockBytes(bytes);
}

void ThpOnlineConfig::SetDefaultSettings() {
  // Replaces limits and scale along with the value. Only the block in memory changes; nothing is
  // sent or saved.
  for (std::size_t i = 0; i < SettingCount; ++i) m_parameters.slots[i] = SettingTable[i].defaults;
}
