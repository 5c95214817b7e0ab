/*
 * Pins down how OString behaves at its edges: conversion between narrow text, UTF-8 and UTF-16,
 * clipping of parts, searching, replacing and formatting. OStringArray splitting and the register,
 * create and unregister cycle of DriverFactory are covered too.
 */
#include <gtest/gtest.h>

#include "korvane/driver_core.h"

TEST(OString, NarrowTextIsWindows1252AndUtf8IsExplicit) {
  OString euro("\x80 caf\xE9");
  EXPECT_EQ(euro.GetLength(), 6);
  EXPECT_EQ(euro.GetAt(0), u'\u20AC');
  EXPECT_EQ(euro.Narrow(), "\x80 caf\xE9");
  EXPECT_EQ(euro.ToUtf8(), "\xE2\x82\xAC caf\xC3\xA9");
  EXPECT_EQ(OString::FromUtf8("\xE2\x82\xAC caf\xC3\xA9"), euro);
  // A character with no Windows-1252 code becomes "?", so Narrow can lose text where ToUtf8 does
  // not.
  EXPECT_EQ(OString(u"\u4E2D").Narrow(), "?");
  // This character takes two UTF-16 units, and ToUtf8 has to join them into one four-byte form
  // again.
  EXPECT_EQ(OString::FromUtf8("\xF0\x9F\x98\x80").ToUtf8(), "\xF0\x9F\x98\x80");
}

// Ill-formed UTF-8 decodes to U+FFFD per stray byte, never to the character it would spell;
// the longest and shortest forms that are allowed still decode.
TEST(OString, FromUtf8RefusesOverlongSurrogateAndOutOfRangeForms) {
  const struct {
    const char* utf8;
    std::u16string text;
  } cases[] = {
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                    // overlong '/'
      {"\xC0\x80", u"\uFFFD\uFFFD"},                    // overlong NUL
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // a surrogate, encoded
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xC2\x80", u"\u0080"},
      {"\xED\x9F\xBF", u"\uD7FF"},
      {"\xEE\x80\x80", u"\uE000"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const auto& c : cases) {
    const OString text = OString::FromUtf8(c.utf8);
    EXPECT_EQ(text, OString(std::u16string_view(c.text))) << c.utf8;
    // A refused form does not come back as its original bytes, but the U+FFFD characters that
    // replaced it survive another round trip unchanged.
    EXPECT_EQ(OString::FromUtf8(text.ToUtf8()), text) << c.utf8;
  }
}

TEST(OString, PartsAreClippedToTheText) {
  OString s("abcdef");
  EXPECT_EQ(s.Mid(2, 2), OString("cd"));
  EXPECT_EQ(s.Mid(4, 100), OString("ef"));
  EXPECT_EQ(s.Mid(10), OString());
  // A negative start is moved to 0 and the count stays whole, giving "ab".
  EXPECT_EQ(s.Mid(-3, 2), OString("ab"));
  EXPECT_EQ(s.GetAt(6), 0);
  EXPECT_EQ(s.Right(2), OString("ef"));
  EXPECT_EQ(s.Find(OString("cd")), 2);
  EXPECT_EQ(s.Find(u'z'), -1);
  EXPECT_EQ(OString("a.b.c").ReverseFind(u'.'), 3);
}

TEST(OString, ReplaceCompareAndFormat) {
  OString s("a\\b/c:d");
  // Replace changes the text in place and returns the number of replacements.
  EXPECT_EQ(s.Replace(OString("\\"), OString("_")), 1);
  EXPECT_EQ(s, OString("a_b/c:d"));
  EXPECT_EQ(OString("Label").CompareNoCase(OString("LABEL")), 0);
  EXPECT_LT(OString("a").Compare(OString("b")), 0);
  // 2.25 is exact in binary, so the tie rounds to the even digit, 2.2, and is then padded with
  // zeros to five characters.
  EXPECT_EQ(OString::Formatted("Barcode %d %s %05.1f", 3, "x", 2.25), OString("Barcode 3 x 002.2"));
  EXPECT_EQ(OString("  x \t").Trim(), OString("x"));
}

TEST(OStringArray, SplitKeepsEmptyPartsAndEmptyTextHasNone) {
  struct Case { const char* text; int parts; };
  // The number of parts is the number of separators plus one, so "a.b." gives 3; only the empty
  // text departs from this and gives 0.
  const Case cases[] = {{"", 0}, {"a", 1}, {"a.b", 2}, {".", 2}, {"a..b", 3}, {"a.b.", 3}};
  for (const auto& c : cases) {
    OStringArray parts;
    EXPECT_EQ(parts.Split(OString(c.text), OString(".")), c.parts) << c.text;
  }
  OStringArray parts;
  parts.Split(OString("a.b.c"), OString("."));
  EXPECT_EQ(parts[2], OString("c"));
}

TEST(DriverFactory, RegisterCreateUnregister) {
  // Being static, the counter can be used by a lambda that captures nothing, and its address
  // serves as a recognisable non-null result.
  static int made = 0;
  DriverFactory::Register("TEST:Thing", [] () -> void* { ++made; return &made; });
  EXPECT_EQ(DriverFactory::Create("TEST:Thing"), &made);
  DriverFactory::Unregister("TEST:Thing");
  EXPECT_EQ(DriverFactory::Create("TEST:Thing"), nullptr);
  EXPECT_FALSE(DriverFactory::IsRegistered("TEST:Thing"));
}
