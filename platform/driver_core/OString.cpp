/*
 * Holds text as UTF-16 units in s_ and does all conversion, searching and editing on those units.
 * Plain char input is read as Windows-1252 through Widen, while UTF-8 has to come in through
 * FromUtf8; Narrow and ToUtf8 lead back out. Positions and lengths are ints counted in units, so a
 * character above U+FFFF counts as two, and a failed search gives -1. Case folding and blank
 * trimming touch ASCII only. OStringArray uses the same searching and cutting to split texts into
 * lists and join them again.
 */
#include "korvane/driver_core/OString.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five undefined bytes, which map to themselves.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80..0x9F a byte equals its Unicode value, so only that range needs the table: 0x80
// becomes 0x20AC, while 0x81 has a 0 entry and stays 0x81. ToCp1252 turns every result back into
// the byte it came from.
char16_t FromCp1252(unsigned char b) {
  if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0) return kCp1252High[b - 0x80];
  return b;
}

char ToCp1252(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  // Unit 0x81 may pass because its byte is undefined in the code page, but unit 0x80 must become
  // '?': written as byte 0x80 it would read back as 0x20AC.
  if (c >= 0x80 && c < 0xA0) {
    unsigned idx = c - 0x80;
    if (kCp1252High[idx] == 0) return static_cast<char>(c);
    return '?';
  }
  // Here c is at least 0x100, so the zero entries of the table cannot match it.
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

std::u16string Widen(std::string_view narrow) {
  std::u16string out(narrow.size(), u'\0');
  // The cast comes first because a plain char may be signed, and a negative value would miss the
  // table range.
  for (std::size_t i = 0; i < narrow.size(); ++i) out[i] = FromCp1252(static_cast<unsigned char>(narrow[i]));
  return out;
}

char16_t FoldAscii(char16_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + 32) : c; }
bool IsSpace(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

// A null pointer gives the empty text, as it does for the wide constructor.
OString::OString(const char* narrow) : s_(narrow ? Widen(narrow) : std::u16string()) {}
OString::OString(const std::string& narrow) : s_(Widen(narrow)) {}
OString::OString(std::string_view narrow) : s_(Widen(narrow)) {}
OString::OString(const char16_t* wide) : s_(wide ? wide : u"") {}

// Decodes one sequence per pass and does not fail: a bad byte gives U+FFFD and decoding resumes at
// the very next byte.
OString OString::FromUtf8(std::string_view in) {
  std::u16string out;
  std::size_t i = 0;
  // True when byte i + k exists and has the form 10xxxxxx. The bounds test comes first, so a
  // sequence cut off by the end of the input is not read past it.
  auto cont = [&](std::size_t k) { return i + k < in.size() && (static_cast<unsigned char>(in[i + k]) & 0xC0) == 0x80; };
  while (i < in.size()) {
    unsigned char b = static_cast<unsigned char>(in[i]);
    char32_t cp;
    std::size_t len;
    // The lead byte sets the length and each continuation byte adds six bits. E2 82 AC gives (2 <<
    // 12) | (2 << 6) | 0x2C = 0x20AC.
    if (b < 0x80) { cp = b; len = 1; }
    else if ((b & 0xE0) == 0xC0 && cont(1)) { cp = ((b & 0x1F) << 6) | (in[i + 1] & 0x3F); len = 2; }
    else if ((b & 0xF0) == 0xE0 && cont(1) && cont(2)) {
      cp = ((b & 0x0F) << 12) | ((in[i + 1] & 0x3F) << 6) | (in[i + 2] & 0x3F); len = 3;
    } else if ((b & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
      cp = ((b & 0x07) << 18) | ((in[i + 1] & 0x3F) << 12) | ((in[i + 2] & 0x3F) << 6) | (in[i + 3] & 0x3F); len = 4;
    } else { cp = 0xFFFD; len = 1; }
    // Overlong forms, encoded surrogates and code points past U+10FFFF are not UTF-8: their first
    // byte becomes U+FFFD like any stray byte, so no text decodes to a character it does not
    // spell ("\xC0\xAF" is not '/') and every result converts back unchanged.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (len > 1 && (cp < kLeast[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) {
      cp = 0xFFFD;
      len = 1;
    }
    // Code points above U+FFFF need two units. 0x1F600 less 0x10000 is 0xF600; its upper ten bits
    // 0x3D give 0xD83D, its lower ten bits 0x200 give 0xDE00.
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(cp > 0x10FFFF ? u'\uFFFD' : static_cast<char16_t>(cp));
    }
    i += len;
  }
  return OString(std::move(out));
}

// Gives one byte per unit, so the length is kept and a surrogate pair comes out as two '?'.
std::string OString::Narrow() const {
  std::string out;
  out.reserve(s_.size());
  for (char16_t c : s_) out.push_back(ToCp1252(c));
  return out;
}

std::string OString::ToUtf8() const {
  // Most texts are plain ASCII: one byte per unit.
  if (std::all_of(s_.begin(), s_.end(), [](char16_t c) { return c < 0x80; })) {
    std::string ascii(s_.size(), '\0');
    for (std::size_t i = 0; i < s_.size(); ++i) ascii[i] = static_cast<char>(s_[i]);
    return ascii;
  }
  std::string out;
  out.reserve(s_.size());
  for (std::size_t i = 0; i < s_.size(); ++i) {
    char32_t cp = s_[i];
    // A high surrogate directly followed by a low one is joined, and the extra ++i consumes the
    // second unit. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s_.size() && s_[i + 1] >= 0xDC00 && s_[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s_[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;  // a lone surrogate is not text
    }
    if (cp < 0x80) out.push_back(static_cast<char>(cp));
    else if (cp < 0x800) { out.push_back(static_cast<char>(0xC0 | (cp >> 6))); out.push_back(static_cast<char>(0x80 | (cp & 0x3F))); }
    else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// An index outside the text answers 0, so a caller can look past the end without a check of its
// own.
char16_t OString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) return 0;
  return s_[static_cast<std::size_t>(index)];
}

void OString::SetAt(int index, char16_t ch) {
  if (index >= 0 && index < GetLength()) s_[static_cast<std::size_t>(index)] = ch;
}

// A negative start moves to 0 without shortening count, and a negative count means the rest of the
// text. Mid(-2, 3) of "abcdef" is "abc".
OString OString::Mid(int start, int count) const {
  int len = GetLength();
  if (start < 0) start = 0;
  if (start >= len) return OString();
  // Comparing count with what is left avoids the sum start + count, which could overflow an int.
  int avail = len - start;
  if (count < 0 || count > avail) count = avail;
  return OString(s_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

// Mid would take a negative count as the whole rest, so it is turned into 0 here and gives an
// empty text.
OString OString::Left(int count) const { return Mid(0, count < 0 ? 0 : count); }

OString OString::Right(int count) const {
  if (count <= 0) return OString();
  int len = GetLength();
  if (count >= len) return *this;
  return Mid(len - count);
}

int OString::Find(const OString& what, int start) const {
  if (start < 0) start = 0;
  // start may equal the length, where an empty search text is still found: Find("", 3) in "abc"
  // gives 3.
  if (start > GetLength()) return -1;
  auto pos = s_.find(what.s_, static_cast<std::size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int OString::Find(char16_t ch, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  auto pos = s_.find(ch, static_cast<std::size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int OString::ReverseFind(char16_t ch) const {
  auto pos = s_.rfind(ch);
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int OString::FindOneOf(const OString& set) const {
  auto pos = s_.find_first_of(set.s_);
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

// Builds the result in a separate buffer while s_ stays unchanged, so inserted text is not
// searched again and to may be this same object. Replacing "a" with "aa" in "aba" gives "aabaa"
// and the count 2.
int OString::Replace(const OString& from, const OString& to) {
  // An empty search text would match at every position without moving i forward, and the loop
  // would not end.
  if (from.s_.empty()) return 0;
  int n = 0;
  std::u16string out;
  std::size_t i = 0;
  while (true) {
    auto pos = s_.find(from.s_, i);
    if (pos == std::u16string::npos) break;
    out.append(s_, i, pos - i);
    out += to.s_;
    i = pos + from.s_.size();
    ++n;
  }
  if (n == 0) return 0;
  out.append(s_, i, std::u16string::npos);
  s_ = std::move(out);
  return n;
}

int OString::Replace(char16_t from, char16_t to) {
  int n = 0;
  for (auto& c : s_)
    if (c == from) { c = to; ++n; }
  return n;
}

int OString::Remove(char16_t ch) {
  auto old = s_.size();
  s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
  return static_cast<int>(old - s_.size());
}

OString& OString::Insert(int index, const OString& text) {
  // A negative index inserts at the front and one past the end appends.
  index = std::clamp(index, 0, GetLength());
  s_.insert(static_cast<std::size_t>(index), text.s_);
  return *this;
}

// A count reaching past the end removes up to the end, since erase cuts it to what is there.
OString& OString::Delete(int index, int count) {
  if (index < 0 || index >= GetLength() || count <= 0) return *this;
  s_.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  return *this;
}

OString& OString::TrimLeft() {
  std::size_t i = 0;
  while (i < s_.size() && IsSpace(s_[i])) ++i;
  s_.erase(0, i);
  return *this;
}

OString& OString::TrimRight() {
  while (!s_.empty() && IsSpace(s_.back())) s_.pop_back();
  return *this;
}

OString& OString::Trim() { return TrimRight().TrimLeft(); }

OString& OString::Trim(char16_t ch) {
  while (!s_.empty() && s_.back() == ch) s_.pop_back();
  std::size_t i = 0;
  while (i < s_.size() && s_[i] == ch) ++i;
  s_.erase(0, i);
  return *this;
}

OString& OString::MakeUpper() {
  for (auto& c : s_)
    if (c >= 'a' && c <= 'z') c = static_cast<char16_t>(c - 32);
  return *this;
}

OString& OString::MakeLower() {
  for (auto& c : s_) c = FoldAscii(c);
  return *this;
}

// compare promises only a sign, so it is reduced to -1, 0 or 1. The order is by unit value, not by
// language.
int OString::Compare(const OString& other) const { return s_.compare(other.s_) < 0 ? -1 : (s_ == other.s_ ? 0 : 1); }

// Folding to lower case puts '_' (0x5F) before the letters. When one text is the beginning of the
// other, the shorter one comes first.
int OString::CompareNoCase(const OString& other) const {
  std::size_t n = std::min(s_.size(), other.s_.size());
  for (std::size_t i = 0; i < n; ++i) {
    char16_t a = FoldAscii(s_[i]), b = FoldAscii(other.s_[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (s_.size() == other.s_.size()) return 0;
  return s_.size() < other.s_.size() ? -1 : 1;
}

// Replaces the text with the formatted result, measuring first and writing second. The bytes are
// then read as Windows-1252, so UTF-8 passed through %s would come out as several characters.
OString& OString::FormatV(const char* format, va_list args) {
  va_list copy;
  // vsnprintf uses up the list it is given, so the measuring pass needs a copy and args stays
  // fresh for the writing pass.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) { s_.clear(); return *this; }
  // The extra byte takes the terminating zero that vsnprintf writes; the resize below drops it.
  std::string buf(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(buf.data(), buf.size(), format, args);
  buf.resize(static_cast<std::size_t>(n));
  s_ = Widen(buf);
  return *this;
}

OString& OString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
  return *this;
}

OString OString::Formatted(const char* format, ...) {
  OString out;
  va_list args;
  va_start(args, format);
  out.FormatV(format, args);
  va_end(args);
  return out;
}

OString& OString::AppendFormat(const char* format, ...) {
  // FormatV replaces its target, so the new part is made in a string of its own. A format that
  // fails adds nothing.
  OString more;
  va_list args;
  va_start(args, format);
  more.FormatV(format, args);
  va_end(args);
  return *this += more;
}

// Reads the number at the start and ignores what follows: "12 mm" gives 12. Without digits the
// fallback is returned, and a value out of range is held at the limits of long by strtol.
long OString::ToLong(long fallback) const {
  std::string n = Narrow();
  const char* p = n.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  char* end = nullptr;
  long v = std::strtol(p, &end, 10);
  return end == p ? fallback : v;
}

std::ostream& operator<<(std::ostream& out, const OString& text) { return out << text.ToUtf8(); }

// Keeps empty fields: "a,,b" gives three items and "a," gives "a" and an empty one. An empty text
// gives no items, an empty separator gives the whole text as one.
int OStringArray::Split(const OString& text, const OString& separator) {
  items_.clear();
  if (text.IsEmpty()) return 0;
  if (separator.IsEmpty()) { items_.push_back(text); return 1; }
  int start = 0;
  while (true) {
    int pos = text.Find(separator, start);
    // After a separator at the very end, start equals the length and Mid adds the trailing empty
    // item.
    if (pos < 0) { items_.push_back(text.Mid(start)); break; }
    items_.push_back(text.Mid(start, pos - start));
    start = pos + separator.GetLength();
  }
  return GetSize();
}

// An index outside the list changes nothing, and RemoveAt(2, 5) on four items removes the last
// two.
void OStringArray::RemoveAt(int index, int count) {
  if (index < 0 || index >= GetSize() || count <= 0) return;
  auto first = items_.begin() + index;
  auto last = items_.begin() + std::min(GetSize(), index + count);
  items_.erase(first, last);
}

void OStringArray::InsertAt(int index, const OString& text) {
  index = std::clamp(index, 0, GetSize());
  items_.insert(items_.begin() + index, text);
}

int OStringArray::Find(const OString& text) const {
  for (int i = 0; i < GetSize(); ++i)
    if (items_[static_cast<std::size_t>(i)] == text) return i;
  return -1;
}

// Puts a text back together that Split took apart with the same separator.
OString OStringArray::Join(const OString& separator) const {
  OString out;
  for (int i = 0; i < GetSize(); ++i) {
    if (i) out += separator;
    out += items_[static_cast<std::size_t>(i)];
  }
  return out;
}
