/*
 * Turns clock formats and serial texts into fields that the printer counts on by itself.
 * WriteClockFormat walks the format, gathers plain characters into text fields and hands each
 * complete "%" code to ParseClockFormat, which takes a clock-offset slot, appends the clock
 * element and sets the name list it needs. The slots and name lists live in the SwimDocument and
 * are shared by its clocks. WriteSerialNumber works apart from this and appends one field with
 * start, end and step.
 */
#include "MobClock.h"

#include <memory>

#include "SwimDocument.h"
#include "korvane/print_base/FieldData.h"

namespace {

const char* const kLongMonths =
    "January,February,March,April,May,June,July,August,September,October,November,December";
const char* const kShortMonths = "Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec";
const char* const kLongWeekdays = "Monday,Tuesday,Wednesday,Thursday,Friday,Saturday,Sunday";
const char* const kShortWeekdays = "Mon,Tue,Wed,Thu,Fri,Sat,Sun";

// The element letter of a code (with its modifier), or 0 for a code the printer has no element for.
char ElementLetter(char16_t code, char16_t modifier) {
  switch (code) {
    case u'd': return 'A';
    // Only the year looks at the modifier: "%1Y" gives C, while "%Y" and "%#Y" give E.
    case u'Y': return modifier == u'1' ? 'C' : 'E';
    case u'y': return 'D';
    case u'm': return 'F';
    // Long and short names share one element; they differ only in the list that ParseClockFormat
    // stores in the document.
    case u'B': case u'b': return 'G';
    case u'H': return 'H';
    case u'I': return 'Q';
    case u'p': return 'R';
    case u'M': return 'M';
    case u'S': return 'N';
    case u'A': case u'a': return 'J';
    case u'U': return 'K';
    case u'w': return 'L';
    case u'j': return 'P';
    default: return 0;
  }
}

// The slot of the clock's offset: an equal used slot, a new one while fewer than four are used,
// else 255.
std::uint8_t OffsetSlot(SwimDocument& document, const ClockData& clock) {
  // IsEqual leaves m_Slot out of the comparison, so the slot number is filled in only once a new
  // slot is taken.
  SwimFieldClockOffset offset;
  offset.m_Years = static_cast<std::uint8_t>(clock.Years);
  offset.m_Days = static_cast<std::uint16_t>(clock.Days);
  offset.m_Hours = static_cast<std::uint8_t>(clock.Hours);
  offset.m_Minutes = static_cast<std::uint8_t>(clock.Minutes);
  offset.m_Months = static_cast<std::uint8_t>(clock.Months);
  for (std::uint8_t i = 0; i < document.ClockOffsetCount && i < SwimDocument::ClockOffsetSlots; ++i)
    if (document.ClockOffsets[i].IsEqual(offset)) return i;
  // With four different offsets in use, a fifth gets 255, and ParseClockFormat then appends no
  // element for it.
  if (document.ClockOffsetCount >= SwimDocument::ClockOffsetSlots) return 255;
  const std::uint8_t slot = document.ClockOffsetCount++;
  offset.m_Slot = slot;
  document.ClockOffsets[slot] = offset;
  return slot;
}

// The document holds one month list and one weekday list, so the last code parsed decides: "%B"
// followed by "%b" leaves the short month names.
void SetNames(SwimFieldString& names, bool& used, const char* list) {
  names.m_Text = list;
  used = true;
}

}  // namespace

int ParseClockFormat(SwimDocument& document, const ClockData& clock, const OString& format, int at) {
  const int length = format.GetLength();
  if (at + 1 >= length) return 0;
  char16_t modifier = 0;
  char16_t code = format.GetAt(at + 1);
  int taken = 2;
  if (code == u'#' || code == u'1') {
    if (at + 2 >= length) return 0;
    modifier = code;
    code = format.GetAt(at + 2);
    taken = 3;
  }
  // The slot is taken before the code is looked at: a code without an element still takes one.
  const std::uint8_t slot = OffsetSlot(document, clock);
  const char letter = ElementLetter(code, modifier);
  // The code's full length is still answered, so the caller steps over it and its characters do
  // not turn up as literal text.
  if (slot == 255 || letter == 0) return taken;
  document.AppendField(SwimFieldClock(static_cast<std::uint8_t>(letter), slot));
  switch (code) {
    case u'B': SetNames(document.MonthNames, document.MonthNamesUsed, kLongMonths); break;
    case u'b': SetNames(document.MonthNames, document.MonthNamesUsed, kShortMonths); break;
    case u'A': SetNames(document.WeekdayNames, document.WeekdayNamesUsed, kLongWeekdays); break;
    case u'a': SetNames(document.WeekdayNames, document.WeekdayNamesUsed, kShortWeekdays); break;
    default: break;
  }
  return taken;
}

void WriteClockFormat(SwimDocument& document, const ClockData& clock) {
  const OString& format = clock.Format;
  const int length = format.GetLength();
  OString literal;
  int i = 0;
  // For "On %d.%m" this appends the text "On ", element A, the text "." and element F, in that
  // order.
  while (i < length) {
    const char16_t c = format.GetAt(i);
    const char16_t next = format.GetAt(i + 1);
    // These are exactly the cases in which ParseClockFormat answers 0. They must be caught here,
    // because adding 0 to i would repeat the loop for ever.
    const bool cutOff = i + 1 >= length || ((next == u'#' || next == u'1') && i + 2 >= length);
    if (c != u'%' || cutOff) {  // a "%" code cut off by the end of the format is literal text
      literal += c;
      ++i;
      continue;
    }
    // The gathered text has to go out before the code is parsed, or it would land behind the clock
    // element.
    if (!literal.IsEmpty()) {
      document.AppendField(SwimFieldText(literal));
      literal.Empty();
    }
    i += ParseClockFormat(document, clock, format, i);
  }
  if (!literal.IsEmpty()) document.AppendField(SwimFieldText(literal));
}

void WriteSerialNumber(SwimDocument& document, const FieldData& data, std::int32_t step) {
  const OString counting = data.GetSerializablePart();
  const int n = counting.GetLength();
  SwimFieldSerialNumber field;
  field.m_Start = counting.Left(16);
  OString end;
  // The end value has the width of the counting text and shows the direction. For "0042" a
  // positive step ends at "9999", a negative one at "0001", and step 0 at "0042" itself.
  if (step > 0) end = OString(u'9', n);
  else if (step < 0) end = OString(u'0', n > 1 ? n - 1 : 0) + u'1';
  else end = counting;
  field.m_End = end.Left(16);
  // In 64 bits, so that the step -2147483648 has its absolute value.
  const std::int64_t magnitude = step < 0 ? -std::int64_t{step} : std::int64_t{step};
  OString stepText = OString::Formatted("%lld", static_cast<long long>(magnitude));
  // Zeros on the left bring the step to the width of the counting text: step 5 or -5 with "0042"
  // becomes "0005". The sign is not written.
  if (stepText.GetLength() < n) stepText = OString(u'0', n - stepText.GetLength()) + stepText;
  field.m_Step = stepText.Left(16);
  const std::shared_ptr<SerializationParameters> params = data.GetSerializationParameters();
  // Without serialization parameters the flag is 'N'; otherwise the lowest bit of byte 4 decides.
  field.m_Flag1 = params && (params->GetByte(4) & 0x01) ? 'Y' : 'N';
  field.m_Flag2 = 'N';
  field.m_Text6 = counting.Left(18);
  document.AppendField(field);
}
