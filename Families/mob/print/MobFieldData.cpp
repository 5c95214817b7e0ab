/*
 * Holds the MOB variant of the field data and writes its parts into the message document. The data
 * methods forward to the framework's New... versions, AddSubString builds the parts, and
 * WriteSubString later turns each one into a text field or clock elements, depending on its clock
 * flag.
 */
#include "MobFieldData.h"

#include "MobClock.h"
#include "SwimDocument.h"

ExtFieldData::~ExtFieldData() = default;
OString ExtFieldData::GetData() const { return NewGetData(); }
OString ExtFieldData::GetPrintData() const { return NewGetPrintData(); }
void ExtFieldData::ParseData() { NewParseData(); }
bool ExtFieldData::IsPCTData() const { return false; }
bool ExtFieldData::IsRTCData() const { return NewIsRTCData(); }

void ExtFieldData::AddSubString(OString text) {
  if (text.IsEmpty()) return;
  auto* sub = new ExtFieldSubString;
  sub->m_Flags |= m_Flags;
  sub->m_Step = m_Step;
  sub->m_Text = std::move(text);
  m_SubStrings.Add(sub);
}

// Only the parts are looked at, but AddSubString hands the field data's own flags down to each
// part it adds.
bool ExtFieldData::HasClockPart() const {
  for (FieldSubString* sub : m_SubStrings)
    if (sub->m_Flags & FIELD_FLAG_CLOCK) return true;
  return false;
}

ExtFieldSubString::~ExtFieldSubString() = default;

void WriteSubString(FieldSubString& substring, SwimDocument& document, int pass) {
  if (pass == -2) {
    substring.Init();
    return;
  }
  if (pass != -1) return;
  if ((substring.m_Flags & FIELD_FLAG_CLOCK) == 0) {
    // A clock part without clock data appends nothing.
    document.AppendField(SwimFieldText(substring.m_PrintText));
  } else if (const ClockData* clock = substring.GetClock()) {
    WriteClockFormat(document, *clock);
  }
}
