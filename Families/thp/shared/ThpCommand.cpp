/*
 * Writes the pieces of a command and filters the texts inside it. A caller writes the start, then
 * its fields with their commas, then the end; nothing here tracks whether a command is open.
 * QuotedText holds the filtering rule, which WriteQuoted applies on output and TextChanges applies
 * without writing.
 */
#include "ThpCommand.h"

namespace thp {

namespace {

// Printable ASCII: the text's bytes are its characters, and nothing in it changes on the way out.
bool IsPrintableAscii(const OString& text) {
  for (char16_t c : text.Str())
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

}  // namespace

unsigned QuotedText(const OString& text, std::string& bytes) {
  bytes.clear();
  if (IsPrintableAscii(text)) {
    for (char16_t c : text.Str()) bytes += static_cast<char>(c);
    return TextUnchanged;
  }
  unsigned changes = TextUnchanged;
  const std::string narrow = text.Narrow();
  // Converting back exposes losses: a replaced character returns as "?" and differs, while a "?"
  // that was in the text compares equal.
  if (!(OString::FromNarrow(narrow) == text)) changes |= CharactersReplaced;
  bytes.clear();
  bytes.reserve(narrow.size());
  for (char c : narrow) {
    // A framing byte left in would end the string or command early.
    if (IsFramingByte(static_cast<unsigned char>(c)))
      changes |= ControlCharactersLeftOut;
    else
      bytes += c;
  }
  return changes;
}

unsigned TextChanges(const OString& text) {
  std::string bytes;
  return QuotedText(text, bytes);
}

void WriteCommandStart(prtstream& stream, const char* keyword) { stream << SOH << keyword; }

unsigned WriteQuoted(prtstream& stream, const OString& text) {
  stream << STX;
  unsigned changes = TextUnchanged;
  if (IsPrintableAscii(text)) {
    // Most texts: written as they are, without a narrow copy.
    for (char16_t c : text.Str()) stream << static_cast<char>(c);
  } else {
    std::string bytes;
    changes = QuotedText(text, bytes);
    stream.write(bytes.data(), bytes.size());
  }
  stream << ETX;
  return changes;
}

// Nothing is filtered or reported here, so pass only fixed texts without framing bytes.
void WriteQuoted(prtstream& stream, const char* ascii) { stream << STX << ascii << ETX; }

void WriteCommandEnd(prtstream& stream) { stream << ETB; }

std::string DescribeTextChanges(unsigned changes) {
  std::string out;
  if (changes & ControlCharactersLeftOut) out = "SOH, STX, ETX or ETB left out";
  if (changes & CharactersReplaced) {
    if (!out.empty()) out += "; ";
    out += "characters Windows-1252 cannot carry written as \"?\"";
  }
  return out;
}

}  // namespace thp
