/*
 * Turns a bitmap's packed source bits into separately allocated rows at the size to be drawn, by
 * copying or scaling. The rows are stored in the bitmap, which releases them through FreeBits; the
 * transform object keeps only position and size.
 */
#include "korvane/print_base/TransformGraphics.h"

#include <cstring>

void FreeBitmapRows(BYTE** rows, LONG height) {
  if (rows == nullptr) return;
  for (LONG r = 0; r < height; ++r) delete[] rows[r];
  delete[] rows;
}

void SBITMAP::FreeBits() {
  // The height must still be that of the allocated rows here, so it is reset only afterwards.
  FreeBitmapRows(bits, bitsHeight);
  bits = nullptr;
  bitsByteWidth = bitsWidth = bitsHeight = 0;
}

namespace {

bool SourcePixel(const SBITMAP& b, LONG x, LONG y) {
  std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(b.sourceStride) +
                      static_cast<std::size_t>(x / 8);
  // Pixels beyond the end of a short source read as clear.
  if (index >= b.sourceBits.size()) return false;
  return (b.sourceBits[index] & (0x80 >> (x % 8))) != 0;
}

}  // namespace

TransformGraphics::TransformGraphics(prtdev* /*device*/, SBITMAP& bitmap, int /*mode*/) {
  // Drops earlier rows first, so an early return leaves the bitmap without any.
  bitmap.FreeBits();
  x_ = bitmap.x;
  y_ = bitmap.y;
  const LONG sw = bitmap.sourceWidth, sh = bitmap.sourceHeight;
  if (sw <= 0 || sh <= 0 || bitmap.sourceStride < (sw + 7) / 8 || bitmap.sourceBits.empty()) return;
  const LONG w = bitmap.destWidth > 0 ? bitmap.destWidth : sw;
  const LONG h = bitmap.destHeight > 0 ? bitmap.destHeight : sh;
  const LONG byteWidth = (w + 7) / 8;

  BYTE** rows = new BYTE*[static_cast<std::size_t>(h)];
  // Drawn at its own size from a whole source: the rows are copied.
  const bool copy = w == sw && h == sh &&
                    bitmap.sourceBits.size() >= static_cast<std::size_t>(sh) * static_cast<std::size_t>(bitmap.sourceStride);
  if (copy) {
    // Bits past the width are cleared.
    const BYTE lastMask = static_cast<BYTE>(0xFF << ((8 - w % 8) % 8));
    for (LONG r = 0; r < h; ++r) {
      rows[r] = new BYTE[static_cast<std::size_t>(byteWidth)];
      std::memcpy(rows[r], bitmap.sourceBits.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(bitmap.sourceStride),
                  static_cast<std::size_t>(byteWidth));
      // At width 10 the last byte holds two pixels and the mask is 0xC0; at width 16 it is 0xFF.
      rows[r][byteWidth - 1] &= lastMask;
    }
  }
  for (LONG r = 0; r < h && !copy; ++r) {
    rows[r] = new BYTE[static_cast<std::size_t>(byteWidth)]();
    // Picks the source row by proportion: 2 rows drawn as 4 use rows 0, 0, 1, 1. The wide type
    // keeps the product from overflowing.
    const LONG sy = static_cast<LONG>(static_cast<long long>(r) * sh / h);
    for (LONG c = 0; c < w; ++c) {
      const LONG sx = static_cast<LONG>(static_cast<long long>(c) * sw / w);
      if (SourcePixel(bitmap, sx, sy)) rows[r][c / 8] |= static_cast<BYTE>(0x80 >> (c % 8));
    }
  }
  bitmap.bits = rows;
  bitmap.bitsByteWidth = byteWidth;
  bitmap.bitsWidth = w;
  bitmap.bitsHeight = h;
  hasGraphic_ = true;
  byteWidth_ = byteWidth;
  width_ = w;
  height_ = h;
}

LONG TransformGraphics::GetX(int /*origin*/) const { return x_; }
LONG TransformGraphics::GetY(int /*origin*/) const { return y_; }
