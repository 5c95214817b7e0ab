// The drawing calls of a job file: text, barcode1d, barcode2d and image calls read into the
// framework's drawing records, and the PBM and 1-bit BMP readers of image calls.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "commands.h"
#include "draw_common.h"
#include "draw_image.h"
#include "job_draw.h"
#include "job_fielddata.h"
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/prtdev.h"

using namespace drvhost;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A device that keeps the records it is given.
struct Recorder : prtdev {
  Recorder() : prtdev(nullptr) {}
  using prtdev::Draw;
  // Overriding some Draw overloads in a derived class hides the base's others by name, which is
  // why the using declaration stands above. The records are copied into lists in drawing order, so
  // a test can check both their number and their fields.
  void Draw(const TextData& t) override { texts.push_back(t); }
  void Draw(const BarcodeData1D& b) override { linear.push_back(b); }
  void Draw(const BarcodeData2D& b) override { square.push_back(b); }
  // The bitmap is taken apart here: the source size, stride and bits go to image, the target place
  // to imageAt. Unlike the lists above, a second image call would overwrite the first.
  void Draw(SBITMAP& b) override {
    image = {b.sourceWidth, b.sourceHeight, b.sourceStride, b.sourceBits};
    // The order is x, y, width, height; the image test compares against it by position.
    imageAt = {b.x, b.y, b.destWidth, b.destHeight};
  }
  std::vector<TextData> texts;
  std::vector<BarcodeData1D> linear;
  std::vector<BarcodeData2D> square;
  OneBitImage image;
  std::vector<LONG> imageAt;
};

// The folder is named by process id, so test programs running side by side do not share one. Two
// objects alive in the same process would share a folder, and the first destroyed would empty it
// for the other; keep one per test.
struct TempDir {
  TempDir() : path(fs::temp_directory_path() / ("drawcalls-" + std::to_string(getpid()))) { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
  // Binary mode keeps pixel bytes such as 0x0A unchanged on every platform. The stream is a
  // temporary, closed at the end of its statement, so the file is complete before its path is
  // returned.
  fs::path Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
    return path / name;
  }
  fs::path path;
};

// Parses the call as JSON, turns it into a drawing action for the family TRV and runs that action
// at once on a fresh recorder. An error from either step leaves through this function, which is
// what Error relies on. The folder matters to image calls, whose tests put their files there.
std::unique_ptr<Recorder> Record(const std::string& call, const fs::path& dir = fs::path()) {
  auto r = std::make_unique<Recorder>();
  ParseDrawCall(json::parse(call), DrawContext{dir, "TRV"})(*r);
  return r;
}

// Gives the text of the HostError a call raises. A call that is wrongly accepted yields "no
// error", which matches none of the expected messages, so the row fails with readable output.
// Exceptions of other types pass through and fail the test.
std::string Error(const std::string& call, const fs::path& dir = fs::path()) {
  try {
    Record(call, dir);
  } catch (const HostError& e) {
    return e.what();
  }
  return "no error";
}

// Appends the lowest byte first, as BMP stores its numbers: 62 in four bytes becomes 3E 00 00 00.
// Bytes above the given count are dropped.
void Le(std::string& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 1-bit BMP of the given rows (each row's bytes as stored, already padded), palette 0 and 1.
std::string Bmp(std::int32_t width, std::int32_t height, std::uint32_t colour0, std::uint32_t colour1,
                const std::string& pixels, std::uint16_t bpp = 1, std::uint32_t compression = 0) {
  std::string b = "BM";
  // The pixels start after 62 bytes: a 14-byte file header, a 40-byte info header and two palette
  // entries of 4 bytes. With 8 pixel bytes the file size is 70.
  Le(b, 62 + static_cast<std::uint32_t>(pixels.size()), 4);
  Le(b, 0, 4);
  Le(b, 62, 4);
  Le(b, 40, 4);
  Le(b, static_cast<std::uint32_t>(width), 4);
  // The cast keeps the two's complement bits, so a height of -2 is stored as FE FF FF FF. A
  // negative height marks a BMP whose top row comes first.
  Le(b, static_cast<std::uint32_t>(height), 4);
  Le(b, 1, 2);
  Le(b, bpp, 2);
  Le(b, compression, 4);
  Le(b, static_cast<std::uint32_t>(pixels.size()), 4);
  Le(b, 0, 4);
  Le(b, 0, 4);
  Le(b, 2, 4);
  Le(b, 0, 4);
  // Palette entry 0 is the colour of clear bits and entry 1 that of set bits, so swapping the two
  // arguments inverts the picture for the same pixel bytes.
  Le(b, colour0, 4);
  Le(b, colour1, 4);
  return b + pixels;
}

}  // namespace

TEST(DrawCalls, TextRecordAndItsDefaults) {
  // The data have two parts, a fixed string and a counter. The call leaves out text, charWidth,
  // width and height, so the checks below see what is filled in for them.
  auto r = Record(R"({"kind": "text", "x": -4, "y": 3, "font": "5,24,100", "rotation": 900, "italic": true,
                       "data": ["LOT ", {"counter": {"start": "0001", "leadingZeros": true}}]})");
  ASSERT_EQ(r->texts.size(), 1u);
  const TextData& t = r->texts[0];
  EXPECT_EQ(t.x, -4);
  EXPECT_EQ(t.y, 3);
  EXPECT_EQ(t.rotation, 900);
  EXPECT_EQ(t.fontSelect, OString("5,24,100"));
  EXPECT_EQ(t.text, OString("LOT 0001"));  // as the data print
  EXPECT_EQ(t.charWidth, 24);              // the font's height unless given
  // The default width is the character width times the length of the shown text: "LOT 0001" has 8
  // characters, so 24 * 8 = 192.
  EXPECT_EQ(t.width, 24 * 8);
  EXPECT_EQ(t.height, 24);
  EXPECT_EQ(t.italic, 1);
  EXPECT_EQ(t.inverse, 0);
  ASSERT_EQ(t.fieldData.parts.size(), 2u);
  EXPECT_EQ(t.fieldData.parts[1].kind, FieldPartDescription::Kind::Counter);

  // Here the optional values are given and must win over the defaults; "text" differs from "data"
  // to show that the drawn text is taken from the former. The record is copied, since the recorder
  // is destroyed at the end of this statement.
  const TextData given = Record(R"({"kind": "text", "x": 1, "y": 2, "font": "3,7,100", "charWidth": 5, "width": 11,
                                  "height": 9, "text": "drawn", "reverse": true, "data": "printed"})")->texts[0];
  EXPECT_EQ(given.text, OString("drawn"));
  EXPECT_EQ(given.charWidth, 5);
  EXPECT_EQ(given.width, 11);
  EXPECT_EQ(given.height, 9);
  EXPECT_EQ(given.inverse, 1);
}

TEST(DrawCalls, BarcodeRecords) {
  const BarcodeData1D b = Record(R"({"kind": "barcode1d", "x": 20, "y": 4, "width": 120, "height": 16,
                                  "symbology": "code39", "narrowBar": 2, "wideBar": 6, "checkDigit": true,
                                  "humanReadable": "above", "rotation": 2, "data": "CODE39"})")->linear[0];
  EXPECT_EQ(b.GetBarcode().symbology, BARCODE_CODE39);
  EXPECT_EQ(b.GetBarcode().x, 20);
  EXPECT_EQ(b.GetBarcode().rotation, 2);
  EXPECT_EQ(b.GetBarcode().checkDigit, 1);
  EXPECT_EQ(b.narrowBar, 2);
  EXPECT_EQ(b.wideBar, 6);
  EXPECT_EQ(b.narrowSpace, 2);  // spaces as the bars unless given
  EXPECT_EQ(b.wideSpace, 6);
  // The one key "humanReadable" with the value "above" sets both flags, visible and above.
  EXPECT_TRUE(b.hrVisible);
  EXPECT_TRUE(b.hrAbove);
  EXPECT_EQ(b.text, OString("CODE39"));
  // A symbology may also be given as a number, which reaches the record unchanged.
  EXPECT_EQ(Record(R"({"kind": "barcode1d", "x": 0, "y": 0, "width": 1, "height": 1, "symbology": 41, "data": "1"})")
                ->linear[0].GetBarcode().symbology, 41);

  const BarcodeData2D q = Record(R"({"kind": "barcode2d", "x": 40, "y": 2, "width": 24, "height": 24,
                                  "symbology": "qrcode", "ecc": "Q", "option": 1, "data": "https://example.com"})")->square[0];
  EXPECT_EQ(q.GetBarcode().symbology, BARCODE_QRCODE);
  EXPECT_EQ(q.GetBarcode().eccLetter, u'Q');
  EXPECT_EQ(q.GetBarcode().optionWord, 1);
  // The call gives no module size, so this is the default.
  EXPECT_EQ(q.moduleSize, 1);
  EXPECT_FALSE(q.hrVisible);
}

TEST(DrawCalls, BadCallsNameTheProblem) {
  // Each row is wrong in one way. The width 18446744073709551615 is the largest unsigned 64-bit
  // number, which would turn into -1 if read as signed; it has to be reported as out of range like
  // any other large value.
  const struct Row {
    const char* call;
    const char* error;
  } rows[] = {
      {R"({"kind": "text", "x": 1, "y": 2, "font": "3,7,100", "data": "A", "colour": 1})", "text: unknown key \"colour\""},
      {R"({"kind": "text", "y": 2, "font": "3,7,100", "data": "A"})", "text: \"x\" is missing"},
      {R"({"kind": "text", "x": 1, "y": 2, "data": "A"})", "text: \"font\" is missing"},
      {R"({"kind": "text", "x": 1, "y": 2, "font": "3,7,100"})", "text: \"data\" is missing"},
      {R"({"kind": "text", "x": 1.5, "y": 2, "font": "3,7,100", "data": "A"})", "text: \"x\" must be an integer"},
      {R"({"kind": "text", "x": 1, "y": 2, "font": "3,7,100", "rotation": 3600, "data": "A"})",
       "text: \"rotation\" must be from 0 to 3599"},
      {R"({"kind": "text", "x": 1, "y": 2, "font": "3,7,100", "width": 18446744073709551615, "data": "A"})",
       "text: \"width\" must be from 0 to 100000"},
      {R"({"kind": "barcode1d", "x": 0, "y": 0, "width": 1, "height": 1, "symbology": "code11", "data": "1"})",
       "barcode1d: unknown symbology \"code11\""},
      {R"({"kind": "barcode1d", "x": 0, "y": 0, "width": 1, "height": 1, "symbology": 3, "humanReadable": true, "data": "1"})",
       "barcode1d: \"humanReadable\" must be a string"},
      {R"({"kind": "barcode1d", "x": 0, "y": 0, "width": 1, "height": 1, "symbology": 3, "rotation": 4, "data": "1"})",
       "barcode1d: \"rotation\" must be from 0 to 3"},
      {R"({"kind": "barcode2d", "x": 0, "y": 0, "width": 1, "height": 1, "symbology": "qrcode", "ecc": "MQ", "data": "1"})",
       "barcode2d: \"ecc\" must be one letter"},
      {R"({"kind": "image", "x": 0, "y": 0})", "image: \"file\" is missing"},
      {R"({"kind": "image", "x": 0, "y": 0, "file": "no-such.pbm"})", "no-such.pbm: cannot be read"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.call);
    // The expected text may be a part of the whole message. The second call to Error runs only
    // when the check fails, to show what was really said.
    EXPECT_NE(Error(r.call).find(r.error), std::string::npos) << Error(r.call);
  }
}

// Every reader gives the same picture, a set bit black: row 0 "X..", row 1 ".X.".
TEST(DrawCalls, ImageFilesAreReadTopRowFirstWithSetBitsBlack) {
  TempDir dir;
  // Each row of three pixels fills one byte. 0x9F is 10011111 and 0x5F is 01011111; with the five
  // bits past the width cleared they become 0x80 and 0x40.
  const std::string p4 = std::string("P4\n# comment\n3 2\n") + "\x9F\x5F";  // stray bits after the width
  // BMP rows are padded to four bytes, and the explicit length 8 keeps the zero bytes in the
  // string. The bottom-up file stores 0x40 first and 0x80 second. In the black-first file clear
  // bits are black, so 0xBF and 0x7F invert to 0x40 and 0x80, again bottom row first.
  const struct Row {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"ascii.pbm", "P1\n# a comment\n3 2\n1 0 0\n0 1 0\n"},
      {"packed.pbm", p4},
      {"bottom-up.bmp", Bmp(3, 2, 0xFFFFFF, 0x000000, std::string("\x40\0\0\0\x80\0\0\0", 8))},
      {"top-down.bmp", Bmp(3, -2, 0xFFFFFF, 0x000000, std::string("\x80\0\0\0\x40\0\0\0", 8))},
      {"black-first.bmp", Bmp(3, 2, 0x000000, 0xFFFFFF, std::string("\xBF\0\0\0\x7F\0\0\0", 8))},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    dir.Write(r.name, r.bytes);
    auto rec = Record(R"({"kind": "image", "x": 5, "y": -2, "width": 6, "file": ")" + std::string(r.name) + "\"}", dir.path);
    EXPECT_EQ(rec->image.width, 3);
    EXPECT_EQ(rec->image.height, 2);
    // Three pixels need one byte, so the padding of the BMP rows must be gone from the record.
    EXPECT_EQ(rec->image.stride, 1);
    EXPECT_EQ(rec->image.bits, (std::vector<BYTE>{0x80, 0x40}));
    // The call gives no height, and the record then holds 0.
    EXPECT_EQ(rec->imageAt, (std::vector<LONG>{5, -2, 6, 0}));
  }
}

TEST(DrawCalls, BadImageFiles) {
  TempDir dir;
  // The short files are cut within their pixels. A P4 of 16 by 2 needs 2 * 2 = 4 bytes and has
  // one; a BMP 40 pixels wide needs 5 bytes a row, padded to 8, so three rows take 24 and only 8
  // are there.
  const struct Row {
    const char* name;
    std::string bytes;
    const char* error;
  } rows[] = {
      {"text.pbm", "hello", "is neither a PBM (P1, P4) nor a BMP file"},
      {"short.pbm", "P4\n16 2\n\x01", "ends before its pixels do"},
      {"pixel.pbm", "P1\n2 1\n1 2\n", "a PBM pixel must be 0 or 1"},
      {"huge.pbm", "P1\n20000 1\n", "larger than 16384 pixels a side"},
      {"empty.pbm", "P4\n0 5\n", "no pixels"},
      {"colour.bmp", Bmp(1, 1, 0, 0, std::string(4, '\0'), 24), "only BMP files of one bit per pixel"},
      {"packed.bmp", Bmp(1, 1, 0, 0, std::string(4, '\0'), 1, 1), "compressed BMP files are not read"},
      {"short.bmp", Bmp(40, 3, 0, 0xFFFFFF, std::string(8, '\0')), "ends before its pixels do"},
      {"header.bmp", "BM1234", "ends in its header"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    dir.Write(r.name, r.bytes);
    const std::string e = Error(R"({"kind": "image", "x": 0, "y": 0, "file": ")" + std::string(r.name) + "\"}", dir.path);
    EXPECT_NE(e.find(r.error), std::string::npos) << e;
    // The message must also name the file, so that a job with several images shows which one is
    // bad.
    EXPECT_NE(e.find(r.name), std::string::npos) << e;
  }
}
