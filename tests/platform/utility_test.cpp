/*
 * Checks the shared arithmetic helpers against fixed results: checksums, rounded scaling, hex text
 * and lengths held in microns. The checksum cases also compare whole input with input fed in
 * pieces, and the rounding cases cover both signs. Tables drive the scaling and parsing tests,
 * with the failing input in each message.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "korvane/driver_core/Measurement.h"
#include "korvane/driver_core/Utility.h"

TEST(Utility, Crc32KnownVectorsAndChaining) {
  // 0xCBF43926 is the well-known CRC-32 check value for these nine digits.
  EXPECT_EQ(CRC32_Calculator::Compute("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(CRC32_Calculator::Compute("", 0), 0u);

  // Splitting the input must not change the result, so both calls continue one running state.
  CRC32_Calculator chained;
  chained.CRC32(OString("1234"));
  chained.CRC32(OString("56789"));
  EXPECT_EQ(chained.CRC32(true), 0xCBF43926u);

  // A calculator seeded with an earlier value continues from it.
  CRC32_Calculator seeded(CRC32_Calculator::Compute("1234", 4));
  // The seed is a finished checksum, not an internal state, so the calculator must be able to
  // resume from the value it reports.
  seeded.Add("56789", 5);
  EXPECT_EQ(seeded.GetValue(), 0xCBF43926u);

  // Text goes in as its UTF-8 bytes, so names outside the narrow code page keep ids of their own.
  CRC32_Calculator e;
  e.CRC32(OString(u"\u00E9"));
  EXPECT_EQ(e.GetValue(), CRC32_Calculator::Compute("\xC3\xA9", 2));
  CRC32_Calculator a, b;
  a.CRC32(OString(u"\u4E00"));
  b.CRC32(OString(u"\u4E01"));
  EXPECT_NE(a.GetValue(), b.GetValue());
}

TEST(Utility, Crc16Arc) {
  // 0xBB3D is the published check value of the ARC variant; other CRC-16 variants give different
  // results for the same digits.
  EXPECT_EQ(CRC16("123456789", 9), 0xBB3D);
  EXPECT_EQ(CRC16("", 0), 0);
}

TEST(Utility, MulDivSRoundsHalfAwayFromZero) {
  // The last row's product, 4 * 10^18, still fits a signed 64-bit integer.
  struct Case { long v, n, d, expected; } cases[] = {
      {10, 1, 4, 3},      // 2.5 -> 3
      {-10, 1, 4, -3},    // -2.5 -> -3
      {10, -1, 4, -3},
      {9, 1, 4, 2},       // 2.25 -> 2
      {7, 1, 4, 2},       // 1.75 -> 2
      {100, 254, 300, 85},  // dots to tenths of a millimetre at 300 dpi: 84.67
      {5, 7, 0, 0},       // divisor 0
      {2000000000L, 2000000000L, 4000000000L, 1000000000L},  // product beyond 32 bits
  };
  for (const auto& c : cases)
    EXPECT_EQ(MathUtility::MulDivS(c.v, c.n, c.d), c.expected) << c.v << "*" << c.n << "/" << c.d;
}

TEST(Utility, FormatHexIsEightUpperCaseDigits) {
  EXPECT_EQ(FormatHex(0), OString("00000000"));
  EXPECT_EQ(FormatHex(0xFFFFFFFFu), OString("FFFFFFFF"));
  EXPECT_EQ(FormatHex(0xABCu), OString("00000ABC"));
}

TEST(Measurement, DefaultIsRecognisableAndTextDropsToUnit) {
  Measurement none;
  EXPECT_TRUE(none.IsUndefined());
  // An undefined measurement also reads as 0 microns, so only IsUndefined tells it from a real
  // zero.
  EXPECT_EQ(none.Microns(), 0);
  Measurement m(250);
  EXPECT_FALSE(m.IsUndefined());
  // The format asks for two decimals: 250 microns give 0.25 mm, and 1005 give 1.005, rounded up to
  // 1.01.
  EXPECT_EQ(m.Text("0.2 mm"), OString("0.25 mm"));
  EXPECT_EQ(Measurement(1005).Text("0.2 mm"), OString("1.01 mm"));
  EXPECT_EQ(Measurement(-50).Text("0.2 mm"), OString("-0.05 mm"));
  // 250 microns are 2.5 tenths of a millimetre, rounded to 3.
  EXPECT_EQ(m.MM10(), 3);
  Measurement t;
  t.SetMM10(12);
  EXPECT_EQ(t.Microns(), 1200);
}

TEST(Measurement, ParsesUnits) {
  // A bare number means microns, and 0.01 inch is 254 of them. A unit without a number or an
  // unknown unit fails.
  struct Case { const char* text; bool ok; long microns; } cases[] = {
      {"250", true, 250}, {"250 um", true, 250}, {"0.25 mm", true, 250}, {"0.01in", true, 254},
      {"-3", true, -3},   {"", false, 0},        {"mm", false, 0},       {"12 km", false, 0},
  };
  for (const auto& c : cases) {
    Measurement m;
    EXPECT_EQ(Measurement::Parse(c.text, m), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(m.Microns(), c.microns) << c.text;
    }
  }
}
