/*
 * Turns the JSON value of a field into a FieldDataDescription and checks it strictly on the way.
 * ReadFieldData settles which outer form the value has and hands the elements one by one to
 * ReadPart, which passes counters and clocks on to ReadCounter and ReadClock. Small typed getters
 * look up a key, check its type and supply the default. Nested levels extend `where`, so an error
 * names the exact place. The first mistake ends the reading with a HostError, and no state is kept
 * between calls.
 */
#include "job_fielddata.h"

#include <limits>
#include <set>

#include "commands.h"

namespace drvhost {

namespace {

using nlohmann::json;

// Being [[noreturn]], it lets Alphabet end in a call to it without a return value. An empty
// `where` drops the colon as well, leaving just the message.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw HostError(where.empty() ? what : where + ": " + what);
}

// Callers check is_object() first: on a non-empty array, it.key() would throw the JSON library's
// own exception instead of a HostError.
void CheckKeys(const json& object, const std::set<std::string>& allowed, const std::string& where) {
  for (auto it = object.begin(); it != object.end(); ++it)
    if (!allowed.count(it.key())) Fail(where, "unknown key \"" + it.key() + "\"");
}

// Null means the key is absent. A key given as JSON null is present, so it fails the getters' type
// checks instead of taking the default. The pointer refers into `object` and must not outlive it.
const json* Member(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// `required` covers absence only: an empty string passes. An absent optional key also gives an
// empty OString, so callers that test IsEmpty() treat both cases alike.
OString Text(const json& object, const char* key, const std::string& where, bool required = false) {
  const json* v = Member(object, key);
  if (!v) {
    if (required) Fail(where, std::string("missing \"") + key + "\"");
    return OString();
  }
  if (!v->is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
  return OString::FromUtf8(v->get<std::string>());
}

bool Bool(const json& object, const char* key, bool fallback, const std::string& where) {
  const json* v = Member(object, key);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
  return v->get<bool>();
}

LONG Int32(const json& object, const char* key, LONG fallback, const std::string& where) {
  const json* v = Member(object, key);
  if (!v) return fallback;
  if (!v->is_number_integer()) Fail(where, std::string("\"") + key + "\" must be an integer");
  // Values above the signed 64-bit range must be caught before the conversion below:
  // 18446744073709551615 would turn into -1 there and pass the range check.
  if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(
                                                                   std::numeric_limits<LONG>::max()))
    Fail(where, std::string("\"") + key + "\" is out of range: " + v->dump());
  const long long n = v->get<long long>();
  if (n < std::numeric_limits<LONG>::min() || n > std::numeric_limits<LONG>::max())
    Fail(where, std::string("\"") + key + "\" is out of range: " + std::to_string(n));
  return static_cast<LONG>(n);
}

// A counter without the key counts in decimal. Names are matched exactly, so "Decimal" is refused.
WORD Alphabet(const json& counter, const std::string& where) {
  const json* v = Member(counter, "alphabet");
  if (!v) return SERIAL_ALPHABET_DECIMAL;
  if (!v->is_string()) Fail(where, "\"alphabet\" must be a string");
  const std::string name = v->get<std::string>();
  if (name == "decimal") return SERIAL_ALPHABET_DECIMAL;
  if (name == "letters") return SERIAL_ALPHABET_LETTERS;
  if (name == "alphanumeric") return SERIAL_ALPHABET_ALPHANUMERIC;
  if (name == "hexadecimal") return SERIAL_ALPHABET_HEXADECIMAL;
  if (name == "own") return SERIAL_ALPHABET_OWN;
  Fail(where, "unknown alphabet \"" + name +
                  "\" (decimal, letters, alphanumeric, hexadecimal or own)");
}

FieldPartDescription ReadCounter(const json& counter, const std::string& where) {
  if (!counter.is_object()) Fail(where, "must be an object");
  CheckKeys(counter, {"start", "step", "alphabet", "ownAlphabet", "leadingZeros", "endValue"}, where);
  FieldPartDescription part = FieldPartDescription::Counter(Text(counter, "start", where, true), Int32(counter, "step", 1, where),
                                              Alphabet(counter, where), Bool(counter, "leadingZeros", false, where));
  part.ownAlphabet = Text(counter, "ownAlphabet", where);
  // The alphabet kind and its letters must agree in both directions: "own" without letters fails
  // here, and letters beside another kind, the default decimal included, fail below instead of
  // being ignored.
  if (part.alphabet == SERIAL_ALPHABET_OWN && part.ownAlphabet.IsEmpty())
    Fail(where, "the alphabet \"own\" needs its letters in \"ownAlphabet\"");
  if (part.alphabet != SERIAL_ALPHABET_OWN && !part.ownAlphabet.IsEmpty())
    Fail(where, "\"ownAlphabet\" is only for the alphabet \"own\"");
  part.endValue = Text(counter, "endValue", where);
  return part;
}

FieldPartDescription ReadClock(const json& clock, const std::string& where) {
  // The short form: "clock": "FORMAT" means the same as {"format": "FORMAT"} without an offset.
  // Both forms refuse an empty format.
  if (clock.is_string()) {
    if (clock.get<std::string>().empty()) Fail(where, "the clock's format must not be empty");
    return FieldPartDescription::Clock(OString::FromUtf8(clock.get<std::string>()));
  }
  if (!clock.is_object()) Fail(where, "must be a format string or an object");
  CheckKeys(clock, {"format", "offset"}, where);
  FieldPartDescription part = FieldPartDescription::Clock(Text(clock, "format", where, true));
  if (part.text.IsEmpty()) Fail(where, "the clock's \"format\" must not be empty");
  // The units are independent and may be negative, and those left out stay 0: {"days": 30,
  // "hours": -1} sets days to 30 and hours to -1. The values are stored as given, with no carrying
  // from one unit to the next.
  if (const json* offset = Member(clock, "offset")) {
    const std::string at = where + ", \"offset\"";
    if (!offset->is_object()) Fail(at, "must be an object");
    CheckKeys(*offset, {"years", "months", "days", "hours", "minutes", "seconds"}, at);
    part.years = Int32(*offset, "years", 0, at);
    part.months = Int32(*offset, "months", 0, at);
    part.days = Int32(*offset, "days", 0, at);
    part.hours = Int32(*offset, "hours", 0, at);
    part.minutes = Int32(*offset, "minutes", 0, at);
    part.seconds = Int32(*offset, "seconds", 0, at);
  }
  return part;
}

FieldPartDescription ReadPart(const json& value, const std::string& where) {
  // A bare string is shorthand for {"text": ...}, but it has no place for "external"; a text part
  // that needs the flag must use the object form.
  if (value.is_string()) return FieldPartDescription::Text(OString::FromUtf8(value.get<std::string>()));
  if (!value.is_object()) Fail(where, "a part must be a string or an object");
  CheckKeys(value, {"text", "counter", "clock", "external"}, where);
  // Counting the kinds catches both mistakes with one test: {"external": true} gives 0, and a part
  // with "text" and "clock" gives 2. It also guarantees that the key read with value[...] below
  // exists, which operator[] on a const object requires.
  const int kinds = (value.contains("text") ? 1 : 0) + (value.contains("counter") ? 1 : 0) +
                    (value.contains("clock") ? 1 : 0);
  if (kinds != 1) Fail(where, "a part holds exactly one of \"text\", \"counter\" and \"clock\"");
  FieldPartDescription part;
  if (value.contains("text"))
    part = FieldPartDescription::Text(Text(value, "text", where));
  else if (value.contains("counter"))
    part = ReadCounter(value["counter"], where + ", \"counter\"");
  else
    part = ReadClock(value["clock"], where + ", \"clock\"");
  // Set last, because the assignments above replace the whole part and would overwrite the flag.
  part.external = Bool(value, "external", false, where);
  return part;
}

}  // namespace

FieldDataDescription ReadFieldData(const json& value, const std::string& where) {
  FieldDataDescription description;
  if (value.is_string()) return FieldDataDescription::PlainText(OString::FromUtf8(value.get<std::string>()));
  // Points at the array of parts in either form: the value itself when it is an array, its "parts"
  // member when it is an object. Only the object form can set the flags; a bare array keeps the
  // defaults.
  const json* parts = &value;
  if (value.is_object()) {
    CheckKeys(value, {"parts", "concatenate", "prompted"}, where);
    parts = Member(value, "parts");
    if (!parts) Fail(where, "missing \"parts\"");
    if (Bool(value, "concatenate", false, where)) description.flags |= FIELD_FLAG_CONCATENATE;
    description.prompted = Bool(value, "prompted", false, where);
  } else if (!value.is_array()) {
    Fail(where, "must be a string, an array of parts or an object with \"parts\"");
  }
  if (!parts->is_array()) Fail(where, "\"parts\" must be an array");
  int counters = 0;
  for (std::size_t i = 0; i < parts->size(); ++i) {
    FieldPartDescription part = ReadPart((*parts)[i], where + ", part " + std::to_string(i + 1));
    // The count goes up only for counter parts, thanks to the short-circuit. Text, counter, text
    // passes with a count of 1, while a second counter makes it 2 and fails. Any number of text
    // and clock parts is accepted, and so is an empty array.
    if (part.kind == FieldPartDescription::Kind::Counter && ++counters > 1)
      Fail(where, "a field holds at most one counter part");
    description.parts.push_back(std::move(part));
  }
  return description;
}

}  // namespace drvhost
