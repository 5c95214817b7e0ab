#include "korvane/print_base/ImagePCX.h"

#include "korvane/driver_core/ByteOrder.h"
#include "korvane/driver_core/prtstream.h"

namespace {

constexpr std::size_t kHeaderSize = 128;

// One row, run-length encoded: a run of 2 to 63 equal bytes, or a single byte with both top
// bits set, is a count byte (0xC0 | n) followed by the byte; any other byte stands for itself.
void EncodeRow(const std::vector<std::uint8_t>& row, std::vector<std::uint8_t>& out) {
  std::size_t i = 0;
  while (i < row.size()) {
    const std::uint8_t b = row[i];
    std::size_t run = 1;
    while (i + run < row.size() && row[i + run] == b && run < 63) ++run;
    if (run > 1 || (b & 0xC0) == 0xC0) {
      out.push_back(static_cast<std::uint8_t>(0xC0 | run));
      out.push_back(b);
    } else {
      out.push_back(b);
    }
    i += run;
  }
}

}  // namespace

bool ImagePCX::Convert(const SBITMAP& bitmap) {
  return Convert(bitmap.bits, bitmap.bitsByteWidth, bitmap.bitsWidth, bitmap.bitsHeight);
}

bool ImagePCX::Convert(BYTE* const* rows, LONG byteWidth, LONG width, LONG height) {
  bytes_.clear();
  if (!rows || width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
  const std::size_t usedBytes = (static_cast<std::size_t>(width) + 7) / 8;
  if (byteWidth < 0 || static_cast<std::size_t>(byteWidth) < usedBytes) return false;
  const std::size_t lineBytes = (usedBytes + 1) & ~std::size_t{1};  // even, as PCX asks

  std::vector<std::uint8_t> out(kHeaderSize, 0);
  out[0] = 0x0A;  // PCX
  out[1] = 5;     // version 5
  out[2] = 1;     // run-length encoding
  out[3] = 1;     // bits per pixel
  korvane::StoreLE16(&out[8], static_cast<std::uint16_t>(width - 1));   // xmax
  korvane::StoreLE16(&out[10], static_cast<std::uint16_t>(height - 1)); // ymax
  // Palette (bytes 16 to 63): entry 0 black (0, 0, 0), entry 1 white.
  out[19] = out[20] = out[21] = 0xFF;
  out[65] = 1;  // planes
  korvane::StoreLE16(&out[66], static_cast<std::uint16_t>(lineBytes));
  korvane::StoreLE16(&out[68], 1);  // palette kind: monochrome

  std::vector<std::uint8_t> row(lineBytes);
  const unsigned tailBits = static_cast<unsigned>(width % 8);
  for (LONG y = 0; y < height; ++y) {
    const BYTE* source = rows[y];
    for (std::size_t x = 0; x < lineBytes; ++x)
      row[x] = x < usedBytes && source ? static_cast<std::uint8_t>(~source[x]) : 0xFF;
    // Pixels past the width are white.
    if (tailBits) row[usedBytes - 1] |= static_cast<std::uint8_t>(0xFF >> tailBits);
    EncodeRow(row, out);
  }
  bytes_ = std::move(out);
  return true;
}

void ImagePCX::output(prtstream& stream) const {
  if (!bytes_.empty()) stream.write(bytes_.data(), bytes_.size());
}
