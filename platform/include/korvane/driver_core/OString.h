// The framework's string: UTF-16 code units inside. Narrow text is Windows-1252, one byte per
// character; UTF-8 is only produced or read when asked for explicitly.
#pragma once
#include <compare>
#include <cstdarg>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class OString {
public:
  OString() = default;
  OString(const char* narrow);                  // Windows-1252
  OString(const std::string& narrow);           // Windows-1252
  OString(std::string_view narrow);             // Windows-1252
  OString(const char16_t* wide);
  OString(std::u16string wide) : s_(std::move(wide)) {}
  OString(std::u16string_view wide) : s_(wide) {}
  OString(char16_t ch, int count = 1) : s_(count > 0 ? count : 0, ch) {}

  static OString FromUtf8(std::string_view utf8);
  static OString FromNarrow(std::string_view cp1252) { return OString(cp1252); }

  // Text conversions.
  std::string Narrow() const;                   // Windows-1252; unmappable characters become '?'
  std::string ToUtf8() const;
  const char16_t* Wide() const { return s_.c_str(); }
  const std::u16string& Str() const { return s_; }

  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  // The unit at index, or 0 outside the text.
  char16_t GetAt(int index) const;
  void SetAt(int index, char16_t ch);
  char16_t operator[](int index) const { return GetAt(index); }

  // Parts of the text; out-of-range arguments are clipped, never read past the end.
  OString Mid(int start, int count = -1) const;
  OString Left(int count) const;
  OString Right(int count) const;

  // Positions, or -1 when absent.
  int Find(const OString& what, int start = 0) const;
  int Find(char16_t ch, int start = 0) const;
  int ReverseFind(char16_t ch) const;
  int FindOneOf(const OString& set) const;

  // Replaces every occurrence; returns how many were replaced.
  int Replace(const OString& from, const OString& to);
  int Replace(char16_t from, char16_t to);
  int Remove(char16_t ch);
  OString& Insert(int index, const OString& text);
  OString& Delete(int index, int count = 1);

  OString& Trim();
  OString& TrimLeft();
  OString& TrimRight();
  OString& Trim(char16_t ch);
  OString& MakeUpper();
  OString& MakeLower();

  int Compare(const OString& other) const;        // <0, 0, >0 by code unit
  int CompareNoCase(const OString& other) const;  // ASCII letters folded

  // printf semantics in the C locale; %s takes a narrow (Windows-1252) char*.
  OString& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  OString& FormatV(const char* format, va_list args);
  static OString Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
  OString& AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

  long ToLong(long fallback = 0) const;  // leading decimal integer, C locale

  OString& operator+=(const OString& other) { s_ += other.s_; return *this; }
  OString& operator+=(char16_t ch) { s_ += ch; return *this; }
  OString& operator+=(const char* narrow) { return *this += OString(narrow); }
  friend OString operator+(OString a, const OString& b) { a += b; return a; }
  friend OString operator+(OString a, const char* b) { a += OString(b); return a; }
  friend OString operator+(const char* a, const OString& b) { return OString(a) + b; }
  friend OString operator+(OString a, char16_t b) { a += b; return a; }

  friend bool operator==(const OString& a, const OString& b) { return a.s_ == b.s_; }
  friend bool operator==(const OString& a, const char* b) { return a == OString(b); }
  friend std::strong_ordering operator<=>(const OString& a, const OString& b) { return a.s_ <=> b.s_; }

private:
  std::u16string s_;
};

// Streams as UTF-8 (diagnostics and tests).
std::ostream& operator<<(std::ostream& out, const OString& text);

// The array of strings that Split fills.
class OStringArray {
public:
  // Empty text gives no part; otherwise n separators give n + 1 parts (empty parts kept).
  int Split(const OString& text, const OString& separator);
  int Add(const OString& text) { items_.push_back(text); return static_cast<int>(items_.size()) - 1; }
  void RemoveAll() { items_.clear(); }
  void RemoveAt(int index, int count = 1);
  void InsertAt(int index, const OString& text);
  int GetSize() const { return static_cast<int>(items_.size()); }
  int GetCount() const { return GetSize(); }
  bool IsEmpty() const { return items_.empty(); }
  const OString& GetAt(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  OString& GetAt(int index) { return items_.at(static_cast<std::size_t>(index)); }
  const OString& operator[](int index) const { return GetAt(index); }
  OString& operator[](int index) { return GetAt(index); }
  int Find(const OString& text) const;
  OString Join(const OString& separator) const;

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

private:
  std::vector<OString> items_;
};
