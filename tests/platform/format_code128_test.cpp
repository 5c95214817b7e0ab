#include <gtest/gtest.h>

#include "korvane/print_base/FormatCode128.h"

namespace {

// Short markers keep the expected texts readable: ^ starts a code set, > switches to one.
FormatCode128 Encoder(unsigned startingCodeset = FormatCode128::CodesetAuto) {
  FormatCode128 e;
  e.StartA(OString("^A"));
  e.StartB(OString("^B"));
  e.StartC(OString("^C"));
  e.SwitchA(OString(">A"));
  e.SwitchB(OString(">B"));
  e.SwitchC(OString(">C"));
  e.FNC1(OString("#1"));
  e.FNC2(OString("#2"));
  e.SetStartingCodeset(startingCodeset);
  return e;
}

const std::u16string F1(1, FormatCode128::Fnc1Char);
const std::u16string F2(1, FormatCode128::Fnc2Char);

}  // namespace

TEST(FormatCode128, EncodeChoosesCodeSetsAndMarksFunctionCodes) {
  struct Case {
    int row;
    unsigned start;
    std::u16string in;
    std::u16string out;
  };
  const unsigned Auto = FormatCode128::CodesetAuto;
  const Case cases[] = {
      {1, Auto, u"", u""},
      {2, Auto, u"ABC", u"^BABC"},
      {3, Auto, u"abc", u"^Babc"},
      // Four or more digits at the start, or data of exactly two digits, start in set C.
      {4, Auto, u"1234", u"^C1234"},
      {5, Auto, u"12", u"^C12"},
      {6, Auto, u"123", u"^B123"},
      {7, Auto, u"12345", u"^C1234>B5"},
      // Set C for four digits that end the data, six or more elsewhere; an odd run keeps its first
      // digit in the current set.
      {8, Auto, u"AB123456", u"^BAB>C123456"},
      {9, Auto, u"AB12345", u"^BAB1>C2345"},
      {10, Auto, u"A1234B", u"^BA1234B"},
      {11, Auto, u"A123456B", u"^BA>C123456>BB"},
      // Control characters need set A, lower case set B; the first of them decides the start.
      {12, Auto, u"\x01" u"AB", u"^A\x01" u"AB"},
      {13, Auto, u"AB\tcd", u"^AAB\t>Bcd"},
      {14, Auto, u"ab\tcd", u"^Bab>A\t>Bcd"},
      // Function codes.
      {15, Auto, F1 + u"0112345678901231", u"^C#10112345678901231"},
      {16, Auto, u"1234" + F1 + u"56", u"^C1234#156"},
      {17, Auto, u"A" + F2 + u"B", u"^BA#2B"},
      {18, Auto, u"1234" + F2, u"^C1234>B#2"},
      // A starting code set given by the caller is always the start.
      {19, FormatCode128::CodesetC, u"AB", u"^C>BAB"},
      {20, FormatCode128::CodesetA, u"ab", u"^A>Bab"},
      {21, FormatCode128::CodesetB, u"1234", u"^B>C1234"},
      {22, FormatCode128::CodesetC, u"5678", u"^C5678"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encoder(c.start).Encode(OString(c.in)), OString(c.out)) << "row " << c.row;
  }
}

TEST(FormatCode128, DefaultMarkersAndRemovingALeadingFnc1) {
  EXPECT_EQ(FormatCode128().Encode(OString("12")), OString("<STARTC>12"));

  FormatCode128 e = Encoder();
  OString withChar(F1 + u"01");
  EXPECT_TRUE(e.RemoveLeadingFNC1(withChar));
  EXPECT_EQ(withChar, OString("01"));
  OString withMarker("#101");
  EXPECT_TRUE(e.RemoveLeadingFNC1(withMarker));
  EXPECT_EQ(withMarker, OString("01"));
  OString without("01");
  EXPECT_FALSE(e.RemoveLeadingFNC1(without));
  EXPECT_EQ(without, OString("01"));
}
