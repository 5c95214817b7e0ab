// "image": a bitmap drawing call (SBITMAP) from a PBM or 1-bit BMP file.
#include "draw_image.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

#include "commands.h"
#include "draw_common.h"
#include "job_draw.h"
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/prtdev.h"

namespace drvhost {
namespace {

// 64 * 1,048,576 = 67,108,864 bytes.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

[[noreturn]] void Bad(const std::filesystem::path& file, const std::string& what) {
  throw HostError("image file " + file.string() + ": " + what);
}

// Little-endian: bytes 36 01 (hex) give 0x0136, or 310. The cast to BYTE stops a char of 0x80 or
// more from being sign-extended. The caller must make sure that both bytes exist.
std::uint32_t U16(const std::string& b, std::size_t at) {
  return static_cast<BYTE>(b[at]) | (static_cast<std::uint32_t>(static_cast<BYTE>(b[at + 1])) << 8);
}
std::uint32_t U32(const std::string& b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

// Takes long long so that sizes are tested before they are narrowed to int. Both readers call it
// before Blank, whose allocation relies on positive, bounded sides.
void CheckSize(const std::filesystem::path& file, long long w, long long h) {
  if (w <= 0 || h <= 0) Bad(file, "the image has no pixels");
  if (w > kMaxImageSide || h > kMaxImageSide)
    Bad(file, "the image is larger than " + std::to_string(kMaxImageSide) + " pixels a side");
}

OneBitImage Blank(int w, int h) {
  OneBitImage img;
  img.width = w;
  img.height = h;
  // Rows are rounded up to whole bytes: 10 pixels take (10 + 7) / 8 = 2 bytes. All bits start at
  // 0, which is white, so readers set just the black pixels.
  img.stride = (w + 7) / 8;
  img.bits.assign(static_cast<std::size_t>(img.stride) * static_cast<std::size_t>(h), 0);
  return img;
}

void SetPixel(OneBitImage& img, int x, int y) {
  // The leftmost pixel is the highest bit. For x = 10 this is byte 1 of the row and mask 0x80 >> 2
  // = 0x20.
  img.bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(img.stride) + static_cast<std::size_t>(x / 8)] |=
      static_cast<BYTE>(0x80 >> (x % 8));
}

// PBM header numbers and P1 pixels: whitespace and "#" comments between tokens.
class PbmTokens {
public:
  PbmTokens(const std::filesystem::path& file, const std::string& bytes) : file_(file), b_(bytes) {}
  void SkipSpace() {
    while (pos_ < b_.size()) {
      // A comment is skipped up to its line end, which the next round then consumes as whitespace.
      if (b_[pos_] == '#') {
        while (pos_ < b_.size() && b_[pos_] != '\n' && b_[pos_] != '\r') ++pos_;
      } else if (std::isspace(static_cast<unsigned char>(b_[pos_]))) {
        ++pos_;
      } else {
        break;
      }
    }
  }
  long long Number() {
    SkipSpace();
    if (pos_ >= b_.size() || !std::isdigit(static_cast<unsigned char>(b_[pos_]))) Bad(file_, "bad PBM header");
    long long v = 0;
    while (pos_ < b_.size() && std::isdigit(static_cast<unsigned char>(b_[pos_]))) {
      v = v * 10 + (b_[pos_] - '0');
      // Testing after every digit keeps v at no more than 1,000,000,000 before the next
      // multiplication, so a long run of digits cannot overflow.
      if (v > 1000000000) Bad(file_, "bad PBM header");
      ++pos_;
    }
    return v;
  }
  // Takes a single character, not a whole number, so P1 pixels may be written with or without
  // spaces: "0110" is four pixels.
  char Pixel() {
    SkipSpace();
    if (pos_ >= b_.size()) Bad(file_, "the file ends before its pixels do");
    return b_[pos_++];
  }
  // Lets ReadPbm find where the header ended and go on with the raw bytes of a P4 file.
  std::size_t& Pos() { return pos_; }

private:
  const std::filesystem::path& file_;
  const std::string& b_;
  // Starts after the two-byte signature, which ReadOneBitImage has already checked.
  std::size_t pos_ = 2;
};

OneBitImage ReadPbm(const std::filesystem::path& file, const std::string& b) {
  PbmTokens t(file, b);
  const long long w = t.Number(), h = t.Number();
  CheckSize(file, w, h);
  OneBitImage img = Blank(static_cast<int>(w), static_cast<int>(h));
  if (b[1] == '4') {
    // One whitespace character ends the header; then the packed rows, 1 = black.
    std::size_t at = t.Pos() + 1;
    // The position was just after the last digit of the height, so one byte further is the first
    // pixel byte. P4 rows have the same layout as OneBitImage, and the bytes can be copied
    // unchanged.
    if (at + img.bits.size() > b.size()) Bad(file, "the file ends before its pixels do");
    for (std::size_t i = 0; i < img.bits.size(); ++i) img.bits[i] = static_cast<BYTE>(b[at + i]);
    if (img.width % 8 != 0) {  // clear the bits past the last pixel of each row
      // For a width of 10, 10 % 8 = 2 and 0xFF << 6 cut to a byte is 0xC0, which keeps the first
      // two bits of the row's last byte.
      const BYTE keep = static_cast<BYTE>(0xFF << (8 - img.width % 8));
      for (int y = 0; y < img.height; ++y)
        img.bits[static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(img.stride) - 1] &= keep;
    }
    return img;
  }
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const char c = t.Pixel();
      if (c == '1') SetPixel(img, x, y);
      else if (c != '0') Bad(file, "a PBM pixel must be 0 or 1");
    }
  return img;
}

OneBitImage ReadBmp(const std::filesystem::path& file, const std::string& b) {
  // 14 bytes of file header plus 40 of info header. This check covers all the fixed offsets read
  // below, the last being the four bytes at 30.
  if (b.size() < 54) Bad(file, "the file ends in its header");
  const std::uint32_t offBits = U32(b, 10), infoSize = U32(b, 14);
  if (infoSize < 40 || infoSize > b.size()) Bad(file, "unsupported BMP header");
  // Width and height are signed 32-bit fields. Widening them to long long lets even the lowest
  // height, -2147483648, be negated without overflow.
  const long long w = static_cast<std::int32_t>(U32(b, 18));
  const long long hRaw = static_cast<std::int32_t>(U32(b, 22));
  if (U16(b, 26) != 1 || U16(b, 28) != 1) Bad(file, "only BMP files of one bit per pixel are read");
  if (U32(b, 30) != 0) Bad(file, "compressed BMP files are not read");
  const long long h = hRaw < 0 ? -hRaw : hRaw;
  CheckSize(file, w, h);
  // The palette follows the info header, whose length varies, so its place is computed from
  // infoSize. Two entries of four bytes each must fit.
  const std::size_t palette = 14 + static_cast<std::size_t>(infoSize);
  if (palette + 8 > b.size()) Bad(file, "the file ends in its palette");
  // A palette entry prints black when it is dark.
  bool black[2];
  for (int i = 0; i < 2; ++i) {
    const std::size_t e = palette + 4 * static_cast<std::size_t>(i);
    const int blue = static_cast<BYTE>(b[e]), green = static_cast<BYTE>(b[e + 1]), red = static_cast<BYTE>(b[e + 2]);
    // Weighted brightness on a scale of 0 to 255: pure red gives 76245 / 1000 = 76 and is black,
    // pure green gives 149 and stays white. Going by colour and not by index handles files with
    // either palette order.
    black[i] = (299 * red + 587 * green + 114 * blue) / 1000 < 128;
  }
  // BMP rows are padded to a multiple of four bytes: 33 pixels give (33 + 31) / 32 * 4 = 8.
  const std::size_t rowBytes = (static_cast<std::size_t>(w) + 31) / 32 * 4;
  // The offset is tested first, because the unsigned subtraction would wrap if offBits were beyond
  // the end of the file.
  if (offBits > b.size() || rowBytes * static_cast<std::size_t>(h) > b.size() - offBits)
    Bad(file, "the file ends before its pixels do");
  OneBitImage img = Blank(static_cast<int>(w), static_cast<int>(h));
  for (int y = 0; y < img.height; ++y) {
    // With three rows stored bottom-up, output row 0 comes from stored row 2. A height of zero was
    // refused by CheckSize.
    const int stored = hRaw > 0 ? img.height - 1 - y : y;  // rows are bottom-up unless the height is negative
    const std::size_t row = offBits + static_cast<std::size_t>(stored) * rowBytes;
    for (int x = 0; x < img.width; ++x) {
      // The highest bit is the leftmost pixel; x = 10 reads byte 1 shifted right by 5. The result,
      // 0 or 1, selects a palette entry.
      const int index = (static_cast<BYTE>(b[row + static_cast<std::size_t>(x / 8)]) >> (7 - x % 8)) & 1;
      if (black[index]) SetPixel(img, x, y);
    }
  }
  return img;
}

DrawCall ParseImage(const nlohmann::json& call, const DrawContext& context) {
  CallReader r(call, "image", {"x", "y", "width", "height", "file"});
  const LONG x = static_cast<LONG>(r.RequiredInt("x", kMinPosition, kMaxPosition));
  const LONG y = static_cast<LONG>(r.RequiredInt("y", kMinPosition, kMaxPosition));
  const LONG width = static_cast<LONG>(r.Int("width", 0, 0, kMaxImageSide));
  const LONG height = static_cast<LONG>(r.Int("height", 0, 0, kMaxImageSide));
  std::filesystem::path file = std::filesystem::u8path(r.RequiredString("file"));
  // A relative name is resolved against the job's folder, so a job does not depend on the current
  // directory.
  if (file.is_relative()) file = context.jobDir / file;
  // The file is read while the call is parsed, so a missing or malformed image fails before
  // drawing, and later changes to the file have no effect.
  const OneBitImage image = ReadOneBitImage(file);
  // The pixels are captured by value, so the function can run after this call has returned. An
  // omitted width or height is passed on as 0.
  return [image, x, y, width, height](prtdev& device) {
    SBITMAP b;
    b.sourceWidth = image.width;
    b.sourceHeight = image.height;
    b.sourceStride = image.stride;
    b.sourceBits = image.bits;
    b.x = x;
    b.y = y;
    b.destWidth = width;
    b.destHeight = height;
    device.Draw(b);
  };
}

// Registers the kind when this static object is constructed.
const RegisterDrawKind imageRegistration("image", ParseImage);

}  // namespace

// Checks the size on disk before loading, so an oversized file is refused without filling memory.
// The format is then chosen by the leading bytes, not by the file extension. The readers get the
// whole file as one string and do their own bounds checks.
OneBitImage ReadOneBitImage(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) Bad(file, "cannot be read");
  if (size > kMaxFileBytes) Bad(file, "is larger than 64 MB");
  std::ifstream in(file, std::ios::binary);
  if (!in) Bad(file, "cannot be read");
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() >= 2 && bytes[0] == 'P' && (bytes[1] == '1' || bytes[1] == '4')) return ReadPbm(file, bytes);
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return ReadBmp(file, bytes);
  // Bad never returns, so this path needs no return value.
  Bad(file, "is neither a PBM (P1, P4) nor a BMP file");
}

}  // namespace drvhost
