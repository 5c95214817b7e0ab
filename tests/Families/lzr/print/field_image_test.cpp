// LZR images: the upload line with its BMP file in hexadecimal, and the "CObjBitmap" object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LzrPrintKit.h"
#include "ParameterSet.h"

#include "korvane/testkit/Golden.h"

namespace {

using korvane::testkit::MatchesGolden;
using namespace lzrprint;

// A width × height image with a diagonal and a frame, drawn at x, y.
Draw Image(LONG x, LONG y, LONG width, LONG height, LONG destWidth = 0, LONG destHeight = 0) {
  // The lambda copies all the arguments, because the job calls it only after Image has returned.
  return [=](prtdev& d) {
    SBITMAP b;
    b.sourceWidth = width;
    b.sourceHeight = height;
    // One bit per pixel, rounded up to whole bytes: a width of 10 gives (10 + 7) / 8 = 2 bytes, a
    // width of 0 gives none.
    b.sourceStride = (width + 7) / 8;
    b.sourceBits.assign(static_cast<std::size_t>(b.sourceStride * height), 0);
    // Sets the top row, the left column and the diagonal, with the leftmost pixel in the highest
    // bit of its byte. For 10 × 3 the rows are FFC0, C000 and A000, which the first test finds
    // again in reverse order.
    for (LONG r = 0; r < height; ++r)
      for (LONG c = 0; c < width; ++c)
        if (r == c || r == 0 || c == 0) b.sourceBits[static_cast<std::size_t>(r * b.sourceStride + c / 8)] |= 0x80 >> (c % 8);
    b.x = x;
    b.y = y;
    b.destWidth = destWidth;
    b.destHeight = destHeight;
    d.Draw(b);
  };
}

TEST(LzrImage, TenPixelsWideRowsArePaddedToFourBytes) {
  FixedGuids guids({"7D2F8C34-1A55-4E0B-9E66-0C5D2B7A1F00"});
  Device d;
  const auto units = d.Run(Job({{Image(30, 60, 10, 3)}}));
  ASSERT_EQ(units.size(), 3u);
  const std::string& upload = units[0];
  const std::string head = "UPLOADBINARY \"Graphics\\Label_";
  ASSERT_EQ(upload.compare(0, head.size(), head), 0);
  // The closing quote of the file name is the first quote followed by a space, so hex lands on the
  // first digit. The final 2 in the size below is the CR LF.
  const std::size_t hex = upload.find("\" ") + 2;
  // 62 header bytes, then 3 rows of 2 bytes and 2 padding bytes, bottom row first.
  EXPECT_EQ(upload.size(), hex + 2 * (62 + 3 * 4) + 2);
  EXPECT_EQ(upload.substr(hex, 2 * 62),
            "424D4A000000000000003E00000028000000200000000300000001000100000000000C00000000000000000000000200000000000000"
            "FFFFFFFF00000000");
  EXPECT_EQ(upload.substr(hex + 2 * 62), "A0000000C0000000FFC00000\r\n");
  EXPECT_TRUE(MatchesGolden(upload + Readable(units[1]), "image_padded.txt"));
}

TEST(LzrImage, TwoImagesUploadInFieldOrderUnderTheirOwnNames) {
  // Both GUIDs give the same file name at first: the second image draws new ones until its
  // name is free.
  FixedGuids guids({"7D2F8C34-1A55-4E0B-9E66-0C5D2B7A1F00", "7D2F8C34-1A55-4E0B-9E66-0C5D2B7A1F00",
                    "0B1C2D3E-4F50-4617-8829-3A4B5C6D7E8F"});
  Device d;
  d.device().GetConfig().DrawingParameterSets = ParameterSetId("Fine");
  const auto units = d.Run(Job({{Image(0, 0, 32, 2), Image(300, 150, 8, 8, 16, 4)}}));
  ASSERT_EQ(units.size(), 3u);
  const std::size_t firstEnd = units[0].find("\r\n");
  ASSERT_NE(firstEnd, std::string::npos);
  // The second line end must be the last two characters, so the unit holds two upload lines and
  // nothing more.
  EXPECT_EQ(units[0].find("\r\n", firstEnd + 2), units[0].size() - 2);
  // 23 is the length of the command, a space, the quote and the folder with its backslash: 12 + 1
  // + 1 + 9. The name therefore starts at "Label_"; in the second line everything is shifted by
  // firstEnd + 2.
  const std::string name1 = units[0].substr(23, units[0].find('"', 23) - 23);
  const std::string name2 = units[0].substr(firstEnd + 2 + 23, units[0].find('"', firstEnd + 2 + 23) - firstEnd - 2 - 23);
  EXPECT_NE(name1, name2);
  EXPECT_TRUE(MatchesGolden(units[0] + Readable(units[1]), "image_two.txt"));
}

TEST(LzrImage, NothingToConvertGivesNoFieldAndMapResolutionZeroGivesPixels) {
  {
    Device d;
    // Only the 0 × 0 image is dropped. The 8 × 8 image has destination sizes of 0 and still gives
    // the one upload line counted below.
    const auto units = d.Run(Job({{Image(0, 0, 0, 0), Image(0, 0, 8, 8, 0, 0)}}));
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(std::count(units[0].begin(), units[0].end(), '\n'), 1);
  }
  std::string model = kWideModel;
  // 18 is the length of the replaced text, so the rest of the model stays as it is.
  model.replace(model.find("MapResolution=2540"), 18, "MapResolution=0");
  Device d(model, true);
  FixedGuids guids({"7D2F8C34-1A55-4E0B-9E66-0C5D2B7A1F00"});
  const auto units = d.Run(Job({{Image(30, 60, 10, 3), Image(0, 0, 0, 5)}}));
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(std::count(units[0].begin(), units[0].end(), '\n'), 1);
  const std::string project = Readable(units[1]);
  // The values are now pixels / 100, so x = 30 gives 0.30. ScaleX comes from the padded row, 4
  // bytes or 32 pixels, and not from the 10 pixels drawn; ScaleY comes from the 3 rows.
  EXPECT_NE(project.find("<Offset type=\"CPoint\" value=\"0.30 0.60\"/>"), std::string::npos);
  EXPECT_NE(project.find("<ScaleX type=\"float\" value=\"0.32\"/>"), std::string::npos);
  EXPECT_NE(project.find("<ScaleY type=\"float\" value=\"0.03\"/>"), std::string::npos);
}

}  // namespace
