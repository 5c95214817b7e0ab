// The label layout: raster-name parsing, the built layout's bytes, the stroke pitch.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <limits>
#include <string>

#include "TrvElementPrint.h"
#include "TrvOLayout.h"
#include "TrvRaster.h"
#include "korvane/testkit/Golden.h"

using korvane::testkit::MatchesGolden;

TEST(TrvRaster, ParsesTheRasterName) {
  struct Case {
    const char* name;
    int digit, dots, technology;
    long pitchMicrons, lengthMM10;
    const char* quality;
    const char* qualityName;
    bool valid;
  } cases[] = {
      {"1L16HQ0510", 1, 16, 0, 5, 10, "HQ", "High Quality", true},
      {"2K32NQ8450", 2, 32, 1, 84, 50, "NQ", "NQ", true},
      {"1O07X12123", 1, 7, 2, 12, 123, "X", "X", true},
      {"1R9xHQ0510", 1, 9, 3, 5, 10, "HQ", "High Quality", true},   // digits of 2-3 only
      {"0T16HQ0510", 0, 16, 4, 5, 10, "HQ", "High Quality", false}, // leading digit 0
      {"1L16HQ050", 1, 16, 0, 5, 0, "HQ", "High Quality", false},   // no length
      {"1L160510A", 1, 16, 0, 5, 10, "", "", false},                // no quality letters
      {"1L16HQABC", 1, 16, 0, 0, 0, "", "", false},                 // no digit after the letters
      {"1X16HQ0510", 0, 0, -1, 0, 0, "", "", false},                // unknown technology letter
      {"1L16HQ05", 0, 0, -1, 0, 0, "", "", false},                  // shorter than 9: not parsed
  };
  for (const auto& c : cases) {
    const TrvRaster raster(c.name);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(raster.leadingDigit, c.digit);
    EXPECT_EQ(raster.dotCount, c.dots);
    EXPECT_EQ(raster.technology, c.technology);
    EXPECT_EQ(raster.pitch.Microns(), c.pitchMicrons);
    EXPECT_EQ(raster.length.MM10(), c.lengthMM10);
    EXPECT_EQ(raster.qualityCode, OString(c.quality));
    EXPECT_EQ(raster.qualityName, OString(c.qualityName));
    EXPECT_EQ(raster.valid, c.valid);
  }
  EXPECT_EQ(TrvRaster("1L16HQ05").name, OString());
  // An absurd length saturates instead of overflowing.
  EXPECT_GT(TrvRaster("1L16HQ059999999999999999999").length.Microns(), 0);
}

TEST(TrvLayout, BuiltLayoutWithStrokePitchAndOrderedChildren) {
  TrvOLayout layout(nullptr);
  const auto composite = BuildLayout(layout, "1L16HQ0510", 1200, false, 0.25);
  ASSERT_TRUE(composite);
  // Children are written by z-order, then in the order they were added.
  composite->AddChild(MakeBitPatternElement(nullptr, 10, 16), 5);
  auto output = std::make_shared<TrvOOutputElement>(nullptr, 20, 8);
  output->xPosition = 7u;
  output->visible = ContentIdNumber(3);
  composite->AddChild(output, 3);
  EXPECT_TRUE(MatchesGolden(Print(layout), "layout_pitch.xml"));
  EXPECT_TRUE(composite->children.IsEmpty());
}

TEST(TrvLayout, DefaultScalingAndBadRasterNames) {
  TrvOLayout layout(nullptr);
  BuildLayout(layout, "1Q16HQ0510", 640, true, 0.25);
  const std::string printed = Print(layout);
  EXPECT_EQ(printed.find("strokePitch"), std::string::npos);
  // The dot count of an unparsable raster name is 0 everywhere it is used.
  EXPECT_NE(printed.find("<maxFieldHeight>0</maxFieldHeight>"), std::string::npos);
  int zeroHeights = 0;
  for (auto at = printed.find("<height>0</height>"); at != std::string::npos;
       at = printed.find("<height>0</height>", at + 1))
    ++zeroHeights;
  EXPECT_EQ(zeroHeights, 3) << printed;  // both regions and the composite element
  EXPECT_NE(printed.find("<value>1Q16HQ0510</value>"), std::string::npos);
}

TEST(TrvLayout, StrokePitchText) {
  struct Case {
    double mm;
    const char* text;
  } cases[] = {
      {0.25, "0.25"}, {0.1, "0.10"}, {0.001, "0.00"}, {1.5, "1.50"},
      {0.2999, "0.30"},  // 299 microns, two decimals
      {0.000999, ""}, {0.0, ""}, {-1.0, ""}, {1e300, ""},
      {std::numeric_limits<double>::quiet_NaN(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TrvStrokePitchText(c.mm), OString(c.text)) << c.mm;
}
