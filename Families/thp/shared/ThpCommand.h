// The framing of every THP command, in the print module and in the configuration module: SOH,
// a keyword ending in "=", comma-separated fields, ETB. Text fields are quoted strings, STX text
// ETX, without escape or length; the language has no way to carry SOH, STX, ETX or ETB inside
// a text, so those are left out of it (the writer reports it, so nothing changes unseen).
#pragma once
#include <string>

#include "korvane/driver_core/OString.h"
#include "korvane/driver_core/prtstream.h"

namespace thp {

constexpr char SOH = 0x01;
constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ETB = 0x17;

// What writing a text changed in it (bits).
enum TextChange : unsigned {
  TextUnchanged = 0,
  ControlCharactersLeftOut = 1,  // SOH, STX, ETX or ETB were in the text
  CharactersReplaced = 2,        // characters Windows-1252 cannot carry went out as "?"
};

// True for the four bytes that frame commands and strings.
inline bool IsFramingByte(char16_t c) { return c == 0x01 || c == 0x02 || c == 0x03 || c == 0x17; }

// The bytes of a quoted string's text (its Windows-1252 narrow text without framing bytes) and
// what they changed.
unsigned QuotedText(const OString& text, std::string& bytes);
// What a text would lose on the way out, as QuotedText reports it.
unsigned TextChanges(const OString& text);

// SOH and the keyword ("DesignNew=", "RequestStatus=", ...).
void WriteCommandStart(prtstream& stream, const char* keyword);
// STX, the text, ETX. Answers what was changed in the text.
unsigned WriteQuoted(prtstream& stream, const OString& text);
// STX, a fixed ASCII text the framing can carry, ETX.
void WriteQuoted(prtstream& stream, const char* ascii);
// ETB.
void WriteCommandEnd(prtstream& stream);

// "SOH, STX, ETX or ETB left out" and/or "characters Windows-1252 cannot carry written as
// \"?\"", joined by "; " (empty when nothing changed).
std::string DescribeTextChanges(unsigned changes);

}  // namespace thp
