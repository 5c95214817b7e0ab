/*
 * Builds the Counter and Clock XML elements for a print field's serial and clock parts, and
 * measures how long its text prints. ShapeCounter settles the start value, alphabet, width and
 * range end, which WriteCounterElement then writes out. TranslateClockFormat turns a percent-coded
 * format into escaped placeholder text plus a printed width; WriteClockElement uses the text,
 * PrintedTextLength the width. Element numbers are taken from the stream and the names stored back
 * into the field or its part, so the order of the write calls decides the names.
 */
#include "LzrFieldData.h"

#include <cmath>
#include <limits>

#include "extdev.h"
#include "extstream.h"

#include "korvane/print_base/SerializationUtility.h"
#include "korvane/print_base/prtfield_text.h"

using LZRXml::AddTypedElement;
using LZRXml::AddTypedValueElement;
using LZRXml::EscapeXmlAttribute;
using LZRXml::EscapeXmlText;
using LZRXml::FormatInt;
using LZRXml::XmlString;

ExtFieldSubString::~ExtFieldSubString() = default;

ExtFieldData::~ExtFieldData() = default;
// GetData and the four methods after it only forward to their New counterparts, so both names give
// the same answer.
OString ExtFieldData::GetData() const { return NewGetData(); }
OString ExtFieldData::GetPrintData() const { return NewGetPrintData(); }
void ExtFieldData::ParseData() { NewParseData(); }
bool ExtFieldData::IsPCTData() const { return NewIsPCTData(); }
bool ExtFieldData::IsRTCData() const { return NewIsRTCData(); }

// Empty text adds no part. The field's flags and step are copied as they stand now, so later
// changes to the field do not reach parts already added.
void ExtFieldData::AddSubString(OString text) {
  if (text.IsEmpty()) return;
  auto* part = new ExtFieldSubString();
  part->m_Flags |= m_Flags;
  part->m_Step = m_Step;
  part->m_Text = text;
  part->m_PrintText = text;
  m_SubStrings.Add(part);
}

namespace {

// The width counts the characters of the printed value, not of the placeholder: CLK_YYYY stands
// for 4.
struct ClockCode {
  char16_t letter;
  const char* placeholder;
  int width;
};

// Letter case matters here: M selects CLK_mm, while m selects CLK_MM.
const ClockCode kClockCodes[] = {
    {u'B', "CLK_PGMM", 9}, {u'H', "CLK_HH", 2},   {u'I', "CLK_hh", 2},  {u'M', "CLK_mm", 2},
    {u'S', "CLK_ss", 2},   {u'U', "CLK_WW", 2},   {u'Y', "CLK_YYYY", 4}, {u'a', "CLK_DDD", 3},
    {u'b', "CLK_MMM", 3},  {u'd', "CLK_DD", 2},   {u'j', "CLK_JJJ", 3}, {u'm', "CLK_MM", 2},
    {u'p', "CLK_AMPM", 2}, {u'w', "CLK_D", 1},    {u'y', "CLK_YY", 2},
};

// The leading integer of a text (sign, digits), saturating at the 64-bit limits; anything
// else reads as 0.
std::int64_t ReadSaturating(const OString& text) {
  const std::u16string& s = text.Str();
  std::size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  // The negative side reaches one further, to 2^63, so the smallest 64-bit value can be read
  // exactly.
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  std::uint64_t v = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    const std::uint64_t d = s[i] - u'0';
    // Tests before multiplying, so v * 10 + d cannot pass the limit. With v at 922337203685477580
    // and no minus sign, a next digit 7 still fits and 8 saturates.
    if (v > (limit - d) / 10) {
      v = limit;
      break;
    }
    v = v * 10 + d;
  }
  // Negating in unsigned arithmetic keeps a magnitude of 2^63 from overflowing the signed type.
  return negative ? static_cast<std::int64_t>(std::uint64_t{0} - v) : static_cast<std::int64_t>(v);
}

// Computes a + b * c, pinned to the 64-bit limits. A sum can overflow only when both terms have
// the same sign, so the product's sign picks the limit.
std::int64_t SaturatingMulAdd(std::int64_t a, std::int64_t b, std::int64_t c) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(b, c, &product))
    product = ((b < 0) != (c < 0)) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, product, &sum))
    sum = product < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  return sum;
}

bool HasLowerCase(const OString& text) {
  for (char c : text.Narrow())
    if (c >= 'a' && c <= 'z') return true;
  return false;
}

// An empty result makes ShapeCounter count in decimals. That covers missing parameters, the
// decimal kind and an own alphabet whose word 6 is zero.
OString AlphabetOf(const SerializationParameters* p) {
  if (!p) return OString();
  switch (p->GetKind()) {
    case SERIAL_ALPHABET_LETTERS: return "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    case SERIAL_ALPHABET_ALPHANUMERIC: return "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    case SERIAL_ALPHABET_HEXADECIMAL: return "0123456789ABCDEF";
    case SERIAL_ALPHABET_OWN: return p->GetWord(6) != 0 ? p->GetOwnAlphabet() : OString();
    default: return OString();
  }
}

// Gives null when the stream's device is not an extdev, so callers must test the result.
extdev* DeviceOf(const extstream& stream) { return dynamic_cast<extdev*>(stream.get_prtdev()); }

}  // namespace

bool DayOfWeekAsCode(const extstream& stream) {
  extdev* device = DeviceOf(stream);
  return device && device->GetConfig().PrintDayOfWeekAsCode();
}

// Literal runs count their own length and codes their table width. "Lot%d" with the clock name
// "Clock 1" gives Lot, then the escaped placeholder CLK_DD:Clock 1, and a width of 3 + 2 = 5.
ClockTranslation TranslateClockFormat(const ClockData& clock, const OString& clockName, bool dayOfWeekAsCode) {
  ClockTranslation out;
  const OString& f = clock.Format;
  const int n = f.GetLength();
  OString literal;  // escaped as a run, so that surrogate pairs stay together
  auto flush = [&] {
    if (literal.IsEmpty()) return;
    out.text += EscapeXmlText(literal);
    out.width += literal.GetLength();
    literal.Empty();
  };
  int i = 0;
  while (i < n) {
    if (f[i] != u'%') {
      literal += f[i++];
      continue;
    }
    int j = i + 1;
    char16_t modifier = 0;
    // Either modifier is consumed before the letter is read, but only 1 before Y changes the
    // output: "%1Y" gives CLK_Y with width 1, while "%#d" equals "%d".
    if (j < n && (f[j] == u'#' || f[j] == u'1')) modifier = f[j++];
    if (j >= n) {
      // A "%", "%#" or "%1" that ends the format is literal text.
      literal += f.Mid(i);
      break;
    }
    const char16_t letter = f[j];
    i = j + 1;
    for (const ClockCode& code : kClockCodes) {
      if (code.letter != letter) continue;
      const char* placeholder = code.placeholder;
      if (letter == u'Y' && modifier == u'1') placeholder = "CLK_Y";
      if (letter == u'w' && dayOfWeekAsCode) placeholder = "CLK_A7";
      const int width = letter == u'Y' && modifier == u'1' ? 1 : code.width;
      // Pending literal text must go out before the placeholder to keep the format's order.
      flush();
      out.text += "&lt;";
      out.text += placeholder;
      out.text += ":";
      out.text += clockName;
      out.text += "&gt;";
      out.width += width;
      break;
    }
  }
  flush();
  return out;
}

CounterShape ShapeCounter(const FieldData& data, std::uint32_t serialCount) {
  CounterShape c;
  const std::shared_ptr<SerializationParameters> params = data.GetSerializationParameters();
  const bool alphabetKind = params && params->GetKind() != SERIAL_ALPHABET_DECIMAL;
  // An alphabet counter starts at its part's current text: the field's whole print text would
  // carry the fixed text and the clocks' current values into the counter.
  c.value = data.GetSerializablePart();
  if (alphabetKind) {
    // The whole print text remains only when no part carries the counter flag; otherwise the first
    // such part replaces it.
    c.value = data.GetPrintData();
    for (const FieldSubString* part : data.GetSubStrings())
      if (part->m_Flags & FIELD_FLAG_COUNTER) {
        c.value = part->m_PrintText;
        break;
      }
  }
  c.alphabet = AlphabetOf(params.get());
  c.lowerCase = HasLowerCase(c.value);

  // Width 9 with blank leading marks a number free to grow. Without the leading-zeros setting,
  // "007" keeps width 3, while "120" and a lone "0" get 9, because the one-character test comes
  // before the test for a first zero.
  const int length = c.value.GetLength();
  if (length == 0) {
    c.width = 1;
  } else if (params && params->LeadingZeros()) {
    c.width = length;
  } else if (length == 1) {
    c.width = 9;
    c.blankLeading = true;
  } else if (c.value[0] == u'0') {
    c.width = length;
  } else {
    c.width = 9;
    c.blankLeading = true;
  }

  const bool endGiven = params && params->HasEndValue() && params->GetWord(8) != 0;
  // The first print uses the start value itself, so only serialCount - 1 steps follow. Widening
  // before the subtraction turns a count of 0 into -1 instead of wrapping.
  const std::int64_t count = static_cast<std::int64_t>(serialCount) - 1;
  if (c.alphabet.IsEmpty()) {
    std::int64_t end;
    if (endGiven) {
      end = ReadSaturating(params->GetEndValue());
    } else {
      const std::int64_t v = ReadSaturating(c.value);
      std::int64_t step = data.m_Step;
      if (step < 0 && v == 0) step = 1;
      // Starting at "007" with 10 prints and step 5, the end is 7 + 9 * 5 = 52.
      end = SaturatingMulAdd(v, count, step);
    }
    const int w = c.width < 1 ? 1 : (c.width > 9 ? 9 : c.width);
    std::int64_t top = 1;
    for (int k = 0; k < w; ++k) top *= 10;
    top -= 1;
    // Holds the end between 0 and the largest number of w digits: from 3 with step -1 and 10
    // prints, -6 becomes 0.
    if (end < 0) end = 0;
    if (end > top) end = top;
    c.rangeEnd = FormatInt(end);
  } else if (endGiven) {
    // With an alphabet the given end is taken as text, without the numeric limits applied above.
    c.rangeEnd = params->GetEndValue();
  } else {
    // The value is counted in upper case, and so is the alphabet, so that an own alphabet of
    // lower-case letters still counts.
    OString v = c.value;
    OString alphabet = c.alphabet;
    if (c.lowerCase) {
      v.MakeUpper();
      alphabet.MakeUpper();
    }
    c.rangeEnd = SerializationUtility::Add(v, SaturatingMulAdd(0, count, data.m_Step), alphabet);
    if (c.lowerCase) c.rangeEnd.MakeLower();
  }
  return c;
}

std::unique_ptr<XmlString> WriteCounterElement(ExtFieldData& data, extstream& stream, const OString& objectName) {
  const extdev* device = DeviceOf(stream);
  // With no extdev the count is 1, so a computed end lies zero steps from the start.
  const std::uint32_t serialCount = device ? device->m_SerialCount : 1;
  const std::uint32_t prescaler = device ? device->m_Prescaler : 0;
  const CounterShape c = ShapeCounter(data, serialCount);

  const OString name = "Counter " + FormatInt(stream.TakeNumber(extstream::CounterElements));
  data.CounterName = name;

  auto counters = std::make_unique<XmlString>("Counters");
  XmlString* counter = counters->AddChild("Counter");
  counter->SetAttribute("type", "formatted_counter");
  auto text = [&](const char* child, const OString& value) { counter->AddChild(AddTypedElement(child, "string", value, true)); };
  auto value = [&](const char* child, const char* type, const OString& v) { counter->AddChild(AddTypedValueElement(child, type, v)); };
  text("Name", name);
  text("Parent", objectName);
  if (!c.alphabet.IsEmpty()) {
    OString mapping = c.alphabet;
    if (c.lowerCase) mapping.MakeLower();
    text("Mapping", mapping);
  }
  // One letter per counter position: width 3 without an alphabet gives NNN.
  text("Format", OString(c.alphabet.IsEmpty() ? u'N' : (c.lowerCase ? u'a' : u'A'), c.width));
  value("ResetEvent", "event", "none,1");
  value("TriggerEvent", "event", "printstart,1");
  value("BatchLink", "string", OString());
  value("EndingAction", "action", "none");
  text("LeadingChar", c.blankLeading ? "&#0;" : "0");
  value("Prescaler", "integer", FormatInt(prescaler));
  const std::int64_t step = data.m_Step;
  // The step is written without its sign, so the direction shows only in how RangeBegin and
  // RangeEnd compare.
  value("Stepwidth", "integer", FormatInt(step < 0 ? -step : step));
  const OString v = EscapeXmlAttribute(c.value);
  value("RangeBegin", "integer", v);
  value("RangeEnd", "integer", EscapeXmlAttribute(c.rangeEnd));
  value("CurrentValue", "integer", v);
  return counters;
}

std::unique_ptr<XmlString> WriteClockElement(ExtFieldSubString& part, extstream& stream, const OString& objectName) {
  const OString name = "Clock " + FormatInt(stream.TakeNumber(extstream::Clocks));
  // This same name goes into the format's placeholders below, tying them to this Clock element.
  part.ClockName = name;
  const ClockData* clock = part.GetClock();
  // A part without clock data is written from a default ClockData, so the element still appears.
  const ClockData none;
  const ClockData& d = clock ? *clock : none;

  auto element = std::make_unique<XmlString>("Clock");
  element->SetAttribute("type", "calendar_ctrl");
  auto value = [&](const char* child, std::int64_t v) { element->AddChild(AddTypedValueElement(child, "integer", FormatInt(v))); };
  element->AddChild(AddTypedElement("Name", "string", name, true));
  element->AddChild(AddTypedElement("Parent", "string", objectName, true));
  value("offsetYears", d.Years);
  value("offsetMonths", d.Months);
  value("offsetDays", d.Days);
  value("offsetHours", d.Hours);
  value("offsetMinutes", d.Minutes);
  value("offsetWeeks", 0);
  element->AddChild(AddTypedElement("Reference", "string", "today", true));
  element->AddChild(AddTypedElement("Format", "string", TranslateClockFormat(d, name, DayOfWeekAsCode(stream)).text, false));
  return element;
}

std::vector<std::unique_ptr<XmlString>> WriteClockElements(ExtFieldData& data, extstream& stream, const OString& objectName) {
  std::vector<std::unique_ptr<XmlString>> clocks;
  for (FieldSubString* part : data.GetSubStrings()) {
    if (!(part->m_Flags & FIELD_FLAG_CLOCK)) continue;
    // A clock part of another type is skipped before a number is taken, leaving no gap in the
    // numbering.
    if (auto* ext = dynamic_cast<ExtFieldSubString*>(part)) clocks.push_back(WriteClockElement(*ext, stream, objectName));
  }
  return clocks;
}

// Sums lengths in units of one full-width character for the three CJK faces, and plain UTF-16
// units for other fonts. The fraction is cut off at the end.
std::int32_t PrintedTextLength(const FieldData& data, const prtfield_text& field, bool dayOfWeekAsCode) {
  // A font width of 0 counts as the font's own width (ratio 1).
  const float ratio = field.m_FontWidth != 0 ? static_cast<float>(field.m_FontHeight) / static_cast<float>(field.m_FontWidth) : 1.0f;
  OStringArray fontParts;
  fontParts.Split(field.GetFontSelect(), ",");
  const OString face = fontParts.GetSize() > 0 ? fontParts[0] : OString();
  const bool cjk = face == "Chinese" || face == "Japanese" || face == "KaiTi_GB2312";
  float sum = 0.0f;
  for (const FieldSubString* part : data.GetSubStrings()) {
    if (part->m_Flags & FIELD_FLAG_CLOCK) {
      const ClockData none;
      const float w = static_cast<float>(TranslateClockFormat(part->GetClock() ? *part->GetClock() : none, OString(), dayOfWeekAsCode).width);
      sum += cjk ? w * ratio : w;
    } else if (!cjk) {
      sum += static_cast<float>(part->m_Text.GetLength());
    } else {
      // With font height 10 and width 20 the ratio is 0.5, so two ASCII letters and one Chinese
      // character count as 2.
      for (char16_t ch : part->m_Text.Str()) sum += ch < 0x80 ? ratio : 1.0f;
    }
  }
  if (!std::isfinite(sum) || sum <= 0.0f) return 0;
  // This is the largest float below 2^31; converting anything from 2^31 up to a 32-bit integer
  // would be undefined.
  if (sum >= 2147483520.0f) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(sum);
}
