// Reading a drawing call's field data from a job file.
#include <gtest/gtest.h>

#include <string>

#include "commands.h"
#include "job_fielddata.h"

using drvhost::HostError;
using drvhost::ReadFieldData;
using nlohmann::json;

// Checks how ReadFieldData turns a JSON value into a FieldDataDescription, and how it refuses bad
// input with a HostError. The first test feeds the accepted forms (a string, an object with
// "parts", a bare array) and reads the parts back in their JSON order. The second runs a table of
// bad inputs and compares whole messages. The second argument, "data", is the name the expected
// messages start with; the place inside the value follows it, with parts counted from 1.
TEST(JobFieldData, ReadsTextCounterAndClockParts) {
  FieldDataDescription plain = ReadFieldData(json("Caf\u00e9"), "data");
  ASSERT_EQ(plain.parts.size(), 1u);
  EXPECT_EQ(plain.parts[0].kind, FieldPartDescription::Kind::Text);
  EXPECT_EQ(plain.parts[0].text, OString(u"Caf\u00e9"));
  // An empty string gives no parts at all, not one empty text part, so code that reads the result
  // must not count on parts[0].
  EXPECT_TRUE(ReadFieldData(json(""), "data").parts.empty());

  // parts[0] comes from the bare string, so the counter is parts[1], the external text parts[2]
  // and the two clocks parts[3] and parts[4].
  FieldDataDescription description = ReadFieldData(json::parse(R"({
    "parts": [
      "LOT ",
      {"counter": {"start": "007", "step": -2, "alphabet": "own", "ownAlphabet": "0123456789",
                   "leadingZeros": true, "endValue": "999"}},
      {"text": "?", "external": true},
      {"clock": "%d.%m.%Y"},
      {"clock": {"format": "%H:%M", "offset": {"years": 1, "months": -2, "days": 3, "hours": -4,
                                                "minutes": 5, "seconds": -2147483648}}}
    ],
    "concatenate": true})"), "data");
  EXPECT_EQ(description.flags, FIELD_FLAG_CONCATENATE);
  ASSERT_EQ(description.parts.size(), 5u);
  const FieldPartDescription& counter = description.parts[1];
  EXPECT_EQ(counter.kind, FieldPartDescription::Kind::Counter);
  // The counter's start stays a string: as a number, "007" would lose its two zeros.
  EXPECT_EQ(counter.text, OString("007"));
  EXPECT_EQ(counter.step, -2);
  EXPECT_EQ(counter.alphabet, SERIAL_ALPHABET_OWN);
  EXPECT_EQ(counter.ownAlphabet, OString("0123456789"));
  EXPECT_TRUE(counter.leadingZeros);
  EXPECT_EQ(counter.endValue, OString("999"));
  EXPECT_TRUE(description.parts[2].external);
  EXPECT_EQ(description.parts[3].kind, FieldPartDescription::Kind::Clock);
  EXPECT_EQ(description.parts[3].text, OString("%d.%m.%Y"));
  const FieldPartDescription& shifted = description.parts[4];
  EXPECT_EQ(shifted.text, OString("%H:%M"));
  EXPECT_EQ(shifted.years, 1);
  EXPECT_EQ(shifted.months, -2);
  EXPECT_EQ(shifted.days, 3);
  EXPECT_EQ(shifted.hours, -4);
  EXPECT_EQ(shifted.minutes, 5);
  // Written as a subtraction because the literal 2147483648 does not fit a 32-bit int, and a minus
  // sign is applied only afterwards. This lowest 32-bit value is accepted; the table below refuses
  // -2147483649 for "days".
  EXPECT_EQ(shifted.seconds, -2147483647 - 1);

  // The array form, and the counter's defaults.
  FieldDataDescription array = ReadFieldData(json::parse(R"([{"counter": {"start": "C", "alphabet": "letters"}}])"), "data");
  ASSERT_EQ(array.parts.size(), 1u);
  // A bare array has no place for "concatenate", so no flag is set.
  EXPECT_EQ(array.flags, 0u);
  EXPECT_EQ(array.parts[0].step, 1);
  EXPECT_EQ(array.parts[0].alphabet, SERIAL_ALPHABET_LETTERS);
  EXPECT_FALSE(array.parts[0].leadingZeros);
}

TEST(JobFieldData, BadInputNamesTheProblem) {
  // The JSON texts must be valid, since a parse error is not a HostError and would escape the
  // catch below. The "step" row uses 2147483648, one above the largest 32-bit int.
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {"12", "data: must be a string, an array of parts or an object with \"parts\""},
      {R"({"parts": "x"})", "data: \"parts\" must be an array"},
      {R"({"part": []})", "data: unknown key \"part\""},
      {R"({"concatenate": true})", "data: missing \"parts\""},
      {R"([7])", "data, part 1: a part must be a string or an object"},
      {R"([{"text": "a", "clock": "%d"}])", "data, part 1: a part holds exactly one of \"text\", \"counter\" and \"clock\""},
      {R"([{}])", "data, part 1: a part holds exactly one of \"text\", \"counter\" and \"clock\""},
      {R"([{"counter": {}}])", "data, part 1, \"counter\": missing \"start\""},
      {R"([{"counter": {"start": 5}}])", "data, part 1, \"counter\": \"start\" must be a string"},
      {R"([{"counter": {"start": "1", "step": 2147483648}}])", "data, part 1, \"counter\": \"step\" is out of range: 2147483648"},
      {R"([{"counter": {"start": "1", "step": 1.5}}])", "data, part 1, \"counter\": \"step\" must be an integer"},
      {R"([{"counter": {"start": "1", "alphabet": "roman"}}])",
       "data, part 1, \"counter\": unknown alphabet \"roman\" (decimal, letters, alphanumeric, hexadecimal or own)"},
      {R"([{"counter": {"start": "1", "alphabet": "own"}}])",
       "data, part 1, \"counter\": the alphabet \"own\" needs its letters in \"ownAlphabet\""},
      {R"([{"counter": {"start": "1", "ownAlphabet": "AB"}}])",
       "data, part 1, \"counter\": \"ownAlphabet\" is only for the alphabet \"own\""},
      {R"([{"counter": {"start": "1", "leadingZeros": 1}}])",
       "data, part 1, \"counter\": \"leadingZeros\" must be true or false"},
      {R"([{"counter": {"start": "1"}}, {"counter": {"start": "2"}}])", "data: a field holds at most one counter part"},
      {R"([{"clock": 5}])", "data, part 1, \"clock\": must be a format string or an object"},
      {R"([{"clock": {"format": ""}}])", "data, part 1, \"clock\": the clock's \"format\" must not be empty"},
      {R"([{"clock": {"format": "%d", "offset": {"weeks": 1}}}])",
       "data, part 1, \"clock\", \"offset\": unknown key \"weeks\""},
      {R"([{"clock": {"format": "%d", "offset": {"days": -2147483649}}}])",
       "data, part 1, \"clock\", \"offset\": \"days\" is out of range: -2147483649"},
      {R"([{"text": "a", "external": "yes"}])", "data, part 1: \"external\" must be true or false"},
  };
  for (const Case& c : cases) {
    try {
      ReadFieldData(json::parse(c.json), "data");
      // Reached only when nothing was thrown. ADD_FAILURE records the failure without leaving the
      // test, so the later cases still run.
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const HostError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.json;
    }
  }
}
