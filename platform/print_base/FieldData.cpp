/*
 * Turns a field description into an ordered list of text pieces and joins those into the field's
 * stored or printed text. Set rebuilds the pieces, the field flags and, when there is a counter, a
 * packed serialization record. A clock piece keeps its format as stored text; Init later fills its
 * print text from the local time, moved by the clock's offsets. Text given to SetData replaces
 * both joined results until Set runs again, which parsing also triggers.
 */
#include "korvane/print_base/FieldData.h"

#include <cstring>
#include <string>

#include "korvane/driver_core/ByteOrder.h"
#include "korvane/driver_core/TimeUtility.h"

// ---- ClockData -------------------------------------------------------------------------------

bool ClockData::IsOffset() const {
  return Years != 0 || Months != 0 || Days != 0 || Hours != 0 || Minutes != 0 || Seconds != 0;
}

// ---- SerializationParameters ----------------------------------------------------------------

namespace {

void PutWord(std::vector<BYTE>& b, std::size_t at, WORD v) { korvane::StoreLE16(b.data() + at, v); }

// Appends the text as zero-terminated UTF-16 units; returns its position, or 0 when the record
// would outgrow its 16-bit positions.
WORD AppendText(std::vector<BYTE>& b, const OString& text) {
  std::size_t at = b.size();
  // The count includes the terminator: "AB" at position 10 needs 6 bytes and ends the record at
  // 16. Position 0 can mean failure because the header's ten bytes come before any text.
  std::size_t need = (static_cast<std::size_t>(text.GetLength()) + 1) * 2;
  if (at + need > 0xFFFF) return 0;
  for (char16_t c : text.Str()) korvane::AppendLE16(b, c);
  korvane::AppendLE16(b, 0);
  return static_cast<WORD>(at);
}

}  // namespace

// Packs a little-endian record: total size at byte 0, kind at 2, flags at 4, positions of the own
// alphabet at 6 and the end value at 8, then the texts. With only the end value "99", the text
// starts at 10 and the size is 16.
SerializationParameters::SerializationParameters(WORD kind, bool leadingZeros, const OString& ownAlphabet,
                                                 const OString& endValue)
    : bytes_(10, 0) {
  PutWord(bytes_, 2, kind);
  BYTE flags = leadingZeros ? FLAG_LEADING_ZEROS : 0;
  // AppendText may reallocate the vector. That is harmless here because PutWord takes the data
  // pointer only after the append has finished.
  if (kind == SERIAL_ALPHABET_OWN && !ownAlphabet.IsEmpty()) PutWord(bytes_, 6, AppendText(bytes_, ownAlphabet));
  if (!endValue.IsEmpty()) {
    WORD at = AppendText(bytes_, endValue);
    PutWord(bytes_, 8, at);
    // The flag is set only if the text fitted, so a reader never follows a zero position as an end
    // value.
    if (at != 0) flags |= FLAG_END_VALUE;
  }
  bytes_[4] = flags;
  // Written last, since the texts above change the size; AppendText's limit keeps it within 16
  // bits.
  PutWord(bytes_, 0, static_cast<WORD>(bytes_.size()));
}

// Both bytes must lie inside the record; otherwise the result is 0, which TextAt in turn reads as
// no text.
WORD SerializationParameters::GetWord(std::size_t offset) const {
  if (offset + 1 >= bytes_.size()) return 0;
  return korvane::ReadLE16(bytes_.data() + offset);
}

BYTE SerializationParameters::GetByte(std::size_t offset) const {
  return offset < bytes_.size() ? bytes_[offset] : 0;
}

// Takes the text's own position, not that of the header word holding it. Reading stops at the zero
// unit or at the end of the record, whichever comes first.
OString SerializationParameters::TextAt(std::size_t offset) const {
  std::u16string text;
  if (offset == 0) return OString();
  for (std::size_t i = offset; i + 1 < bytes_.size(); i += 2) {
    const char16_t c = korvane::ReadLE16(bytes_.data() + i);
    if (c == 0) break;
    text += c;
  }
  return OString(std::move(text));
}

// ---- FieldSubString --------------------------------------------------------------------------

namespace {

// The month must be 1 to 12, as it indexes the table directly.
int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// Converts days since 1 January 1970 to a date. Years are counted from March, so the leap day
// falls at the end and month lengths follow one formula. Day 0 gives era 4, year 369 of the era
// and day 306, which is 1 January 1970.
void CivilFromDays(long long z, long long& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

// The time moved by the clock's offsets: years and months on the calendar (the day kept
// within the month), the rest as elapsed time.
SYSTEMTIME Shifted(SYSTEMTIME t, const ClockData& c) {
  // Works on a single month count, so offsets carry across years: 31 January 2023 plus one month
  // is month 24277, giving February 2023, and the day drops to 28.
  long long months = static_cast<long long>(t.wYear) * 12 + (t.wMonth >= 1 && t.wMonth <= 12 ? t.wMonth - 1 : 0) +
                     static_cast<long long>(c.Years) * 12 + c.Months;
  // Rounds down for negative counts too, which keeps the month between 1 and 12.
  long long year = months >= 0 ? months / 12 : (months - 11) / 12;
  int month = static_cast<int>(months - year * 12) + 1;
  if (year < 1601) year = 1601;
  if (year > 30827) year = 30827;
  int day = t.wDay >= 1 ? t.wDay : 1;
  if (day > DaysInMonth(static_cast<int>(year), month)) day = DaysInMonth(static_cast<int>(year), month);
  long long seconds = TimeUtility::DaysFromCivil(year, month, day) * 86400 + t.wHour * 3600LL + t.wMinute * 60LL + t.wSecond +
                      static_cast<long long>(c.Days) * 86400 + static_cast<long long>(c.Hours) * 3600 +
                      static_cast<long long>(c.Minutes) * 60 + c.Seconds;
  // Rounds down so that the rest stays between 0 and 86399: -1 second becomes day -1 at 23:59:59.
  long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  long long rest = seconds - days * 86400;
  long long y;
  int m, d;
  CivilFromDays(days, y, m, d);
  // Nothing in t has changed yet, so a result outside the year range returns the unshifted time.
  if (y < 1601 || y > 30827) return t;
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(m);
  t.wDay = static_cast<WORD>(d);
  t.wHour = static_cast<WORD>(rest / 3600);
  t.wMinute = static_cast<WORD>(rest / 60 % 60);
  t.wSecond = static_cast<WORD>(rest % 60);
  // Day 0 was a Thursday, weekday 4 with Sunday as 0. The extra 7 in 11 keeps negative day numbers
  // from giving a negative weekday.
  t.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);
  return t;
}

// Expands a clock format: "%" + optional flag + letter is the strftime code of the letter;
// the flag "#" drops leading zeros, "1" before "Y" keeps the last digit of the year. A "%"
// without a letter after it is literal text.
OString ExpandClock(const ClockData& clock, const SYSTEMTIME& t) {
  const OString& f = clock.Format;
  OString out;
  int n = f.GetLength();
  for (int i = 0; i < n;) {
    char16_t c = f.GetAt(i);
    if (c != u'%' || i + 1 >= n) {
      out += c;
      ++i;
      continue;
    }
    char16_t flag = 0;
    int at = i + 1;
    if ((f.GetAt(at) == u'#' || f.GetAt(at) == u'1')) {
      if (at + 1 >= n) {  // a flag with no letter: literal
        out += f.Mid(i);
        break;
      }
      flag = f.GetAt(at);
      ++at;
    }
    char16_t letter = f.GetAt(at);
    // Moves past the whole code before any of the exits below, so each of them continues with the
    // next character.
    i = at + 1;
    if (letter == u'%') {
      out += u'%';
      continue;
    }
    // A letter outside ASCII cannot go into the narrow code string; the code is dropped with its
    // flag.
    if (letter > 0x7F) continue;
    char code[3] = {'%', static_cast<char>(letter), 0};
    OString part = TimeUtility::FormatSystemTime(t, OString(code));
    // At least one character stays, so "05" becomes "5" and "00" becomes "0".
    if (flag == u'#') {
      while (part.GetLength() > 1 && part.GetAt(0) == u'0') part = part.Mid(1);
    } else if (flag == u'1' && letter == u'Y') {
      part = part.Right(1);
    }
    out += part;
  }
  return out;
}

}  // namespace

FieldSubString::~FieldSubString() = default;

// Sets the print text afresh on each call, so a clock piece shows the time of its latest Init.
// Other pieces go back to their stored text.
void FieldSubString::Init() {
  if ((m_Flags & FIELD_FLAG_CLOCK) && m_Clock) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    m_PrintText = ExpandClock(*m_Clock, Shifted(now, *m_Clock));
    return;
  }
  m_PrintText = m_Text;
}

// ---- FieldData -------------------------------------------------------------------------------

FieldData::~FieldData() = default;

OString FieldData::GetData() const { return NewGetData(); }
OString FieldData::GetPrintData() const { return NewGetPrintData(); }
void FieldData::ParseData() { NewParseData(); }
bool FieldData::IsPCTData() const { return NewIsPCTData(); }
bool FieldData::IsRTCData() const { return NewIsRTCData(); }

void FieldData::AddSubString(OString text) {
  // An empty text adds no piece; Set detects this by the unchanged list size.
  if (text.IsEmpty()) return;
  auto* sub = new FieldSubString;
  // A new piece inherits the field's current flags and step, so Set must have prepared both before
  // adding pieces.
  sub->m_Flags = m_Flags;
  sub->m_Step = m_Step;
  sub->m_Text = std::move(text);
  m_SubStrings.Add(sub);
}

void FieldData::Set(const FieldDataDescription& description) {
  // NewParseData passes the stored description itself, hence the check against self-assignment.
  if (&description != &description_) description_ = description;
  m_SubStrings.RemoveAll();
  m_Serialization.reset();
  m_SetData.Empty();
  m_HasSetData = false;
  // Counter and clock bits belong to single pieces. They are removed here so that plain text
  // pieces do not inherit them.
  m_Flags = description_.flags & ~(FIELD_FLAG_COUNTER | FIELD_FLAG_CLOCK);
  m_Step = 0;
  const FieldPartDescription* counter = nullptr;
  for (const FieldPartDescription& part : description_.parts) {
    // The first counter supplies the field's step and serialization record; later counters still
    // get their own step on their piece.
    if (part.kind == FieldPartDescription::Kind::Counter && !counter) counter = &part;
  }
  if (counter) m_Step = counter->step;

  for (const FieldPartDescription& part : description_.parts) {
    int before = m_SubStrings.GetSize();
    AddSubString(part.text);  // through the module's slot
    // Without this check, a part that added no piece would have its settings written onto the
    // previous part's piece.
    if (m_SubStrings.GetSize() <= before) continue;
    FieldSubString* sub = m_SubStrings.GetAt(m_SubStrings.GetSize() - 1);
    if (!sub) continue;
    sub->m_External = part.external;
    if (part.kind == FieldPartDescription::Kind::Counter) {
      sub->m_Flags |= FIELD_FLAG_COUNTER;
      sub->m_Step = part.step;
    } else if (part.kind == FieldPartDescription::Kind::Clock) {
      sub->m_Flags |= FIELD_FLAG_CLOCK;
      auto clock = std::make_unique<ClockData>();
      // The same text is both the piece's stored text and its clock format, so GetData shows the
      // unexpanded format.
      clock->Format = part.text;
      clock->Years = part.years;
      clock->Months = part.months;
      clock->Days = part.days;
      clock->Hours = part.hours;
      clock->Minutes = part.minutes;
      clock->Seconds = part.seconds;
      sub->m_Clock = std::move(clock);
    }
    // Gives the piece printable text before Init has run; for a clock that is still the raw
    // format.
    sub->m_PrintText = sub->m_Text;
  }
  if (counter) {
    // Set only after the loop, because AddSubString copies the field's flags into each piece.
    m_Flags |= FIELD_FLAG_COUNTER;
    m_Serialization = std::make_shared<SerializationParameters>(counter->alphabet, counter->leadingZeros,
                                                                counter->ownAlphabet, counter->endValue);
  }
}

bool FieldData::HasExternalSource() const {
  for (FieldSubString* sub : m_SubStrings)
    if (sub->IsExternalSource()) return true;
  return false;
}

// Reads the description rather than the pieces, so text from SetData has no effect. Only the first
// counter's text is returned.
OString FieldData::GetSerializablePart() const {
  for (const FieldPartDescription& part : description_.parts)
    if (part.kind == FieldPartDescription::Kind::Counter) return part.text;
  return OString();
}

// Joins the plain text parts in order, leaving out counters and clocks.
OString FieldData::GetNonSerializablePart() const {
  OString text;
  for (const FieldPartDescription& part : description_.parts)
    if (part.kind == FieldPartDescription::Kind::Text) text += part.text;
  return text;
}

void FieldData::SetData(const OString& text) {
  m_SetData = text;
  // A separate flag lets an empty text count as an override too.
  m_HasSetData = true;
}

OString FieldData::NewGetData() const {
  if (m_HasSetData) return m_SetData;
  OString text;
  for (FieldSubString* sub : m_SubStrings) text += sub->m_Text;
  return text;
}

// Differs from NewGetData only in joining print texts, so clock pieces appear expanded once Init
// has run.
OString FieldData::NewGetPrintData() const {
  if (m_HasSetData) return m_SetData;
  OString text;
  for (FieldSubString* sub : m_SubStrings) text += sub->m_PrintText;
  return text;
}

// Rebuilds from the stored description, which also discards any text given to SetData.
void FieldData::NewParseData() { Set(description_); }

bool FieldData::NewIsPCTData() const { return description_.prompted; }

bool FieldData::NewIsRTCData() const {
  for (FieldSubString* sub : m_SubStrings)
    if (sub->m_Flags & FIELD_FLAG_CLOCK) return true;
  return false;
}
