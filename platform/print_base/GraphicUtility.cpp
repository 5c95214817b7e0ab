/*
 * Builds a complete one-bit BMP file in memory from separate pixel rows, headers and two-colour
 * palette included.
 */
#include "korvane/print_base/GraphicUtility.h"

#include "korvane/driver_core/ByteOrder.h"

using korvane::StoreLE16;
using korvane::StoreLE32;

std::size_t GraphicUtility::ConvertToBmpFormat_1BPP(BYTE* const* rows, int byteWidth, int height,
                                                     OBuffer<BYTE>& out, bool invert) {
  out.Empty();
  if (rows == nullptr || byteWidth <= 0 || height <= 0) return 0;

  // BMP rows fill whole groups of four bytes, so a width of 5 bytes becomes 8.
  const std::size_t padded = (static_cast<std::size_t>(byteWidth) + 3) / 4 * 4;
  const std::size_t imageSize = padded * static_cast<std::size_t>(height);
  const std::size_t headerSize = 62;
  out.SetSize(headerSize + imageSize);
  BYTE* p = out.GetData();
  for (std::size_t i = 0; i < out.GetSize(); ++i) p[i] = 0;

  p[0] = 'B';
  p[1] = 'M';
  StoreLE32(p + 2, static_cast<std::uint32_t>(headerSize + imageSize));
  StoreLE32(p + 10, headerSize);
  StoreLE32(p + 14, 40);
  // The declared width covers the padding as well: 5 bytes per row give an image 64 pixels wide.
  StoreLE32(p + 18, static_cast<std::uint32_t>(padded * 8));
  StoreLE32(p + 22, static_cast<std::uint32_t>(height));
  StoreLE16(p + 26, 1);
  StoreLE16(p + 28, 1);
  StoreLE32(p + 34, static_cast<std::uint32_t>(imageSize));
  StoreLE32(p + 46, 2);
  StoreLE32(p + 54, 0xFFFFFFFFu);  // colour 0: white
  StoreLE32(p + 58, 0x00000000u);  // colour 1: black

  // The palette makes a set bit black, as in the rows; a clear bit, and the row padding, white.
  BYTE* pixel = p + headerSize;
  // A positive height in the header means bottom-up storage, so the last row is written first.
  for (int r = height - 1; r >= 0; --r, pixel += padded) {
    const BYTE* row = rows[r];
    for (int b = 0; b < byteWidth; ++b) {
      // A missing row counts as clear bits, which inversion turns black.
      BYTE v = row != nullptr ? row[b] : 0;
      pixel[b] = invert ? static_cast<BYTE>(~v) : v;
    }
  }
  return out.GetSize();
}
