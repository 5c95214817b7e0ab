/*
 * Follows a field from its description to its printed text. Set turns the parts of a
 * FieldDataDescription into sub-strings through the virtual AddSubString, and the field's data,
 * flags and counter record are then read back from the result. One test overrides that slot to
 * watch the calls, while the others use the base class. Clock parts print the time held by a
 * ManualClock, and the sub-strings are initialised before the print text is read.
 * SerializationParameters is also checked on its own, down to its bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "korvane/print_base/FieldData.h"
#include "korvane/testkit/ManualClock.h"

namespace {

// A module's sub-string class, made through slot 6 like the families do.
struct ModuleSubString : FieldSubString {
  void* owner = nullptr;
};

// Logs the text before deciding whether to drop it, so a test can compare the number of calls with
// the number of sub-strings that came out of them.
struct ModuleFieldData : FieldData {
  std::vector<OString> added;
  void AddSubString(OString text) override {
    added.push_back(text);
    // Returning here adds nothing to m_SubStrings, so Set has to cope with a call that yields no
    // new part. In CounterField the clock that follows the empty text still gets its own format
    // and lands at index 2.
    if (text.IsEmpty()) return;
    auto* sub = new ModuleSubString;
    // Flags and step are copied as the field holds them at this moment. A bit the field gains
    // later does not reach sub-strings that already exist.
    sub->m_Flags = m_Flags;
    sub->m_Step = m_Step;
    sub->m_Text = text;
    sub->owner = this;
    m_SubStrings.Add(sub);
  }
};

FieldDataDescription CounterField() {
  FieldDataDescription description;
  description.flags = FIELD_FLAG_CONCATENATE;
  description.parts.push_back(FieldPartDescription::Text("LOT "));
  // A counter that starts at 0005 and steps by -2. The step and the leading zeros are read back
  // through m_Step and LeadingZeros in the test below.
  description.parts.push_back(FieldPartDescription::Counter("0005", -2, SERIAL_ALPHABET_DECIMAL, true));
  description.parts.push_back(FieldPartDescription::Text(""));
  description.parts.push_back(FieldPartDescription::Clock("%d"));
  return description;
}

}  // namespace

TEST(FieldData, SetBuildsSubStringsThroughTheModuleSlot) {
  ModuleFieldData data;
  data.Set(CounterField());

  ASSERT_EQ(data.added.size(), 4u);  // the empty part reaches the slot, which drops it
  // Fatal on a mismatch, because the next lines index the array.
  ASSERT_EQ(data.GetSubStrings().GetSize(), 3);
  auto* text = data.GetSubStrings()[0];
  auto* counter = data.GetSubStrings()[1];
  auto* clock = data.GetSubStrings()[2];
  EXPECT_NE(dynamic_cast<ModuleSubString*>(text), nullptr);
  // Parts inherit the field's flags as they are made; the kind bit goes on the part alone.
  EXPECT_EQ(text->m_Flags, FIELD_FLAG_CONCATENATE);
  EXPECT_EQ(counter->m_Flags, FIELD_FLAG_CONCATENATE | FIELD_FLAG_COUNTER);
  EXPECT_EQ(clock->m_Flags, FIELD_FLAG_CONCATENATE | FIELD_FLAG_CLOCK);
  EXPECT_EQ(text->GetClock(), nullptr);
  ASSERT_NE(clock->GetClock(), nullptr);
  EXPECT_EQ(clock->GetClock()->Format, OString("%d"));
  EXPECT_FALSE(clock->GetClock()->IsOffset());
  EXPECT_EQ(counter->m_Step, -2);
  // The text part was made before the counter part, yet it carries the counter's step, so Set must
  // put the step on the field before it adds any part.
  EXPECT_EQ(text->m_Step, -2);

  // The field gains the counter bit but no clock bit; the clock is noticed through IsRTCData
  // instead.
  EXPECT_EQ(data.m_Flags, FIELD_FLAG_CONCATENATE | FIELD_FLAG_COUNTER);
  EXPECT_EQ(data.m_Step, -2);
  EXPECT_EQ(data.GetSerializablePart(), OString("0005"));
  EXPECT_EQ(data.GetNonSerializablePart(), OString("LOT "));
  // A clock adds its unexpanded format to the data: "LOT " + "0005" + "%d". Expansion shows only
  // in GetPrintData.
  EXPECT_EQ(data.GetData(), OString("LOT 0005%d"));
  EXPECT_TRUE(data.IsRTCData());
  EXPECT_FALSE(data.IsPCTData());
  EXPECT_FALSE(data.HasExternalSource());
  auto params = data.GetSerializationParameters();
  ASSERT_TRUE(params);
  EXPECT_EQ(params->GetKind(), SERIAL_ALPHABET_DECIMAL);
  EXPECT_TRUE(params->LeadingZeros());

  // Setting again replaces everything; plain text has no counter record.
  data.Set(FieldDataDescription::PlainText("ABC"));
  EXPECT_EQ(data.GetSubStrings().GetSize(), 1);
  EXPECT_EQ(data.m_Flags, 0u);
  EXPECT_FALSE(data.GetSerializationParameters());
  EXPECT_FALSE(data.IsRTCData());
  EXPECT_EQ(data.GetSerializablePart(), OString());
}

TEST(FieldData, SerialisationRecordBytes) {
  SerializationParameters own(SERIAL_ALPHABET_OWN, true, "XY", "YY");
  // Both texts are stored as 16-bit characters with a terminator, 6 bytes apiece. "XY" starts at
  // byte 10, "YY" at 10 + 6 = 16, and the record ends at 16 + 6 = 22.
  const std::vector<BYTE> expected = {22, 0, 4, 0, 0x03, 0, 10, 0, 16, 0,
                                      'X', 0, 'Y', 0, 0, 0, 'Y', 0, 'Y', 0, 0, 0};
  ASSERT_EQ(own.GetSize(), expected.size());
  EXPECT_EQ(std::vector<BYTE>(own.GetBytes(), own.GetBytes() + own.GetSize()), expected);
  EXPECT_EQ(own.GetOwnAlphabet(), OString("XY"));
  EXPECT_EQ(own.GetEndValue(), OString("YY"));
  EXPECT_TRUE(own.HasEndValue());

  // The own alphabet is kept only for that kind; no end value clears bit 1.
  SerializationParameters letters(SERIAL_ALPHABET_LETTERS, false, "XY", "");
  // With neither text kept, only the ten bytes in front of them remain.
  EXPECT_EQ(letters.GetSize(), 10u);
  EXPECT_EQ(letters.GetByte(4), 0);
  EXPECT_EQ(letters.GetWord(2), 1);
  EXPECT_EQ(letters.GetOwnAlphabet(), OString());
  // Reading past the end of the ten-byte record answers 0.
  EXPECT_EQ(letters.GetWord(100), 0);
}

TEST(FieldData, InitPrintsTextsAndShiftedClocks) {
  korvane::testkit::ManualClock clock;
  clock.SetLocalTime(SYSTEMTIME{2024, 1, 3, 31, 23, 59, 30, 0});

  // Years and months are shifted before days: 2024-01-31 less one year and one month is
  // 2022-12-31, and 31 days earlier is 2022-11-30. Adding 31 seconds to 23:59:30 carries into the
  // next day and month.
  struct Case {
    const char* format;
    LONG years, months, days, hours, minutes, seconds;
    const char* printed;
  } cases[] = {
      {"%d.%m.%Y %H:%M:%S", 0, 0, 0, 0, 0, 0, "31.01.2024 23:59:30"},
      {"%#d/%#m %1Y %j %a %b %p", 0, 0, 0, 0, 0, 0, "31/1 4 031 Wed Jan PM"},
      {"%Y-%m-%d", 0, 1, 0, 0, 0, 0, "2024-02-29"},            // day kept within the month
      {"%Y-%m-%d %H:%M:%S", 0, 0, 0, 0, 0, 31, "2024-02-01 00:00:01"},
      {"%Y-%m-%d %A", -1, -1, -31, 0, 0, 0, "2022-11-30 Wednesday"},
      {"100%% at %H%", 0, 0, 0, 0, 0, 0, "100% at 23%"},       // a trailing "%" is text
      {"end %#", 0, 0, 0, 0, 0, 0, "end %#"},
  };
  for (const Case& c : cases) {
    FieldDataDescription description;
    FieldPartDescription part = FieldPartDescription::Clock(c.format);
    part.years = c.years;
    part.months = c.months;
    part.days = c.days;
    part.hours = c.hours;
    part.minutes = c.minutes;
    part.seconds = c.seconds;
    description.parts.push_back(FieldPartDescription::Text("T "));
    description.parts.push_back(part);
    FieldData data;
    data.Set(description);
    // Init runs on the text part as well as the clock, so callers need not tell the kinds apart.
    for (FieldSubString* sub : data.GetSubStrings()) sub->Init();
    EXPECT_EQ(data.GetPrintData(), OString("T ") + c.printed) << c.format;
  }
}

TEST(FieldData, SetDataReplacesTheDataAndExternalPartsAreMarked) {
  FieldDataDescription description;
  FieldPartDescription prompt = FieldPartDescription::Text("?");
  prompt.external = true;
  description.parts.push_back(prompt);
  // CounterField sets neither this nor a part's external mark, and there both HasExternalSource
  // and IsPCTData answer false.
  description.prompted = true;
  FieldData data;
  data.Set(description);
  EXPECT_TRUE(data.HasExternalSource());
  EXPECT_TRUE(data.GetSubStrings()[0]->IsExternalSource());
  EXPECT_TRUE(data.IsPCTData());
  // Overrides what is read from the field but leaves the stored description alone, which is why
  // ParseData can bring "?" back.
  data.SetData("0123");
  EXPECT_EQ(data.GetData(), OString("0123"));
  EXPECT_EQ(data.GetPrintData(), OString("0123"));
  data.ParseData();  // back to the description
  EXPECT_EQ(data.GetData(), OString("?"));
}
