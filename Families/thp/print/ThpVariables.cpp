/*
 * Builds the definitions of the variables that items refer to by name: clocks, serial numbers and
 * prompts. Clock definitions are made substring by substring in the counting pass, which also
 * swaps the clock's text for a reference, and wait in Definition until pass 2 sends them. Serial
 * and prompt definitions are written straight to the stream when the owning field asks. The names
 * come from VarFieldName, so an item and its definition agree as long as they share the number.
 */
#include "ThpVariables.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "ThpFieldText.h"
#include "extdev.h"

ExtFieldData::~ExtFieldData() = default;
OString ExtFieldData::GetData() const { return NewGetData(); }
OString ExtFieldData::GetPrintData() const { return NewGetPrintData(); }
void ExtFieldData::ParseData() { NewParseData(); }
bool ExtFieldData::IsPCTData() const { return NewIsPCTData(); }
bool ExtFieldData::IsRTCData() const { return NewIsRTCData(); }

void ExtFieldData::AddSubString(OString text) {
  if (text.IsEmpty()) return;
  auto* sub = new ExtFieldSubString;
  // Flags and step are copied now, so the field's own have to be set before; RunSubStringPass
  // looks for a clock in the copy.
  sub->m_Flags = m_Flags;
  sub->m_Step = m_Step;
  sub->m_Text = std::move(text);
  sub->Owner = this;
  m_SubStrings.Add(sub);
}

ExtFieldSubString::~ExtFieldSubString() = default;

OString VarFieldName(std::uint32_t n) { return OString("VarField") + OString(std::to_string(n)); }

void ExtFieldData::RunSubStringPass(extdev& device, int pass) {
  extstream& stream = device.GetStream();
  for (FieldSubString* base : m_SubStrings) {
    // The cast is unchecked: the list may hold only ExtFieldSubString objects, such as
    // AddSubString creates.
    auto* sub = static_cast<ExtFieldSubString*>(base);
    switch (pass) {
      case -2:
        sub->Init();
        sub->Definition.Empty();
        if ((sub->m_Flags & FIELD_FLAG_CLOCK) && sub->GetClock()) {
          const std::uint32_t n = stream.VariableCounter;
          stream.VariableCounter += 1;
          WriteVarRtc(*sub, n);
          const OString reference = OString("{") + VarFieldName(n) + "}";
          sub->m_Text = reference;
          sub->m_PrintText = reference;
        }
        break;
      case 2:
        // A definition holds only the printer's tokens and ASCII fields: it is written as built.
        if (!sub->Definition.IsEmpty()) stream << sub->Definition;
        break;
      case 3:
        if (!sub->Owner) break;
        // After the counting pass a clock's text is the reference: "{VarField3}" has 11
        // characters, while "HH:mm" prints 5, so the width of the format is counted instead.
        if ((sub->m_Flags & FIELD_FLAG_CLOCK) && sub->GetClock())
          sub->Owner->PrintedLength += ConvertRtcFormat(*sub->GetClock()).width;
        else
          sub->Owner->PrintedLength += sub->m_Text.GetLength();
        break;
      default:
        break;
    }
  }
}

// Walks the format once and counts the characters printed, not those of the tokens. "%d.%m.%Y"
// gives "dd.MM.yyyy" and width 10; the case of M and m swaps, as minutes are %M and months %m.
RtcFormat ConvertRtcFormat(const ClockData& clock) {
  RtcFormat out;
  const OString& f = clock.Format;
  const int n = f.GetLength();
  int i = 0;
  while (i < n) {
    const char16_t c = f.GetAt(i);
    if (c == u' ' || c == u'-' || c == u'.' || c == u'/' || c == u':') {
      out.format += c;
      out.width += 1;
      i += 1;
      continue;
    }
    if (c != u'%') {
      i += 1;  // any other character is dropped
      continue;
    }
    // "%", an optional "#", the code letter. A format that ends before the letter appends
    // nothing and reads nothing past its end.
    bool hash = false;
    int at = i + 1;
    if (at < n && f.GetAt(at) == u'#') {
      hash = true;
      at += 1;
    }
    if (at >= n) break;
    switch (f.GetAt(at)) {
      case u'H': out.format += "HH"; out.width += 2; break;
      case u'M': out.format += "mm"; out.width += 2; break;
      case u'S': out.format += "ss"; out.width += 2; break;
      case u'Y': out.format += "yyyy"; out.width += 4; break;
      case u'b': out.format += "MMM"; out.width += 3; break;
      case u'd': out.format += "dd"; out.width += 2; break;
      // One token letter, but the day of the year is counted as three digits.
      case u'j': out.format += "j"; out.width += 3; break;
      case u'm': out.format += "MM"; out.width += 2; break;
      case u'y':
        if (hash) { out.format += "y"; out.width += 1; }
        else { out.format += "yy"; out.width += 2; }
        break;
      // The code letter is still skipped: "%A %d" gives " dd" with width 3.
      default: break;  // a code the printer has no token for appends nothing
    }
    i = at + 1;
  }
  return out;
}

RtcOffset SelectRtcOffset(const ClockData& clock) {
  const struct { int unit; LONG amount; } order[] = {
      {0, clock.Years}, {1, clock.Months}, {3, clock.Days}, {4, clock.Hours}, {5, clock.Minutes}};
  // Only the first unit set is kept, from years down to minutes: 1 month and 3 days become 1
  // month.
  for (const auto& o : order)
    if (o.amount != 0) return RtcOffset{o.unit, o.amount};
  return RtcOffset{};
}

namespace {

// Q(text) into a definition text. The texts put here are ASCII.
OString Quoted(const OString& text) { return OString(u'\x02') + text + OString(u'\x03'); }

OString Decimal(std::int64_t v) { return OString(std::to_string(v)); }

}  // namespace

void WriteVarRtc(ExtFieldSubString& substring, std::uint32_t n) {
  const ClockData* clock = substring.GetClock();
  if (!clock) return;
  const RtcFormat format = ConvertRtcFormat(*clock);
  const RtcOffset offset = SelectRtcOffset(*clock);
  substring.Definition = OString(",VarRtc=") + Quoted(VarFieldName(n)) + "," + Quoted(format.format) + "," +
                         Decimal(offset.unit) + "," + Decimal(offset.amount) + ",5,0,0,1," + Quoted("Sunday") +
                         ",23,59,9,1," + Quoted(OString()) + ",0,1";
}

std::int32_t SerialStartValue(const OString& text, bool& overflow) {
  overflow = false;
  std::string narrow;
  // Characters beyond ASCII become a byte that is no digit; cut to eight bits, U+0131 would pass
  // for '1'.
  for (char16_t c : text.Str()) narrow += c < 0x80 ? static_cast<char>(c) : '\x7F';
  std::size_t i = 0;
  while (i < narrow.size() && (narrow[i] == ' ' || (narrow[i] >= '\t' && narrow[i] <= '\r'))) ++i;
  if (i < narrow.size() && narrow[i] == '+') {
    ++i;
    // from_chars takes a minus but no plus, so the plus is skipped by hand; without this test
    // "+-5" would be read as -5.
    if (i < narrow.size() && narrow[i] == '-') return 0;
  }
  std::int32_t value = 0;
  const auto r = std::from_chars(narrow.data() + i, narrow.data() + narrow.size(), value);
  if (r.ec == std::errc::result_out_of_range) {
    overflow = true;
    return 0;
  }
  // Reading stops at the first character that is no digit, so "0042A" gives 42; text without a
  // number at its start gives 0.
  return r.ec == std::errc() ? value : 0;
}

void WriteVarSeq(extdev& device, const FieldData& data, bool textField, std::uint32_t n, const char* itemKind,
                 std::uint32_t itemNumber) {
  extstream& stream = device.GetStream();
  // The same split as in ItemData: a barcode prints its fixed part in the item, so only the rest
  // counts here.
  const OString text = textField ? data.GetData() : data.GetSerializablePart();
  bool overflow = false;
  const std::int32_t start = SerialStartValue(text, overflow);
  if (overflow)
    device.LogWarning(device.WarningPrefix() + itemKind + " " + OString(std::to_string(itemNumber)) +
                      ": the serial number \"" + text +
                      "\" does not fit 32 bits; it starts at 0");
  const auto record = data.GetSerializationParameters();
  const bool fixedWidth = record && (record->GetFlags() & 0x01) != 0;
  // A fixed width or a leading zero gives 0: "0042" does, while "42" gives 2 unless the record
  // fixes the width.
  const int z = fixedWidth || (!text.IsEmpty() && text.GetAt(0) == u'0') ? 0 : 2;
  int m = 0;
  if (record) {
    switch (record->GetKind()) {
      case 1: m = 2; break;
      case 2: m = 3; break;
      case 3: m = 1; break;
      default: m = 0; break;
    }
  }
  const std::int64_t step = data.m_Step;  // 64 bits: the magnitude of -2147483648 fits
  stream << ",VarSeq=";
  WriteItemQuoted(device, VarFieldName(n), itemKind, itemNumber);
  stream << ',';
  WriteItemQuoted(device, OString(), itemKind, itemNumber);
  stream << ',' << text.GetLength() << ',' << (step < 0 ? -step : step) << ',' << m << ',' << m << ','
         << -2147483647 << ',' << 2147483647 << ",1,1," << start << ',' << z << ",1,0";
}

void WritePromptDefinition(extdev& device, const FieldData& data, std::uint32_t n, const char* itemKind,
                           std::uint32_t itemNumber) {
  extstream& stream = device.GetStream();
  stream << ",VarPrompt=";
  WriteItemQuoted(device, VarFieldName(n), itemKind, itemNumber);
  stream << ',';
  // The item prints this same text before the reference: the prompt "Name" belongs to an item that
  // prints "Name: {VarField3}".
  WriteItemQuoted(device, data.GetPrintData(), itemKind, itemNumber);
  stream << ",100,0,0,0,0";
}
