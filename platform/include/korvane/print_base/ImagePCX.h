// The framework's PCX encoder: a 1-bit bitmap as a PCX file of version 5 with a 128-byte header,
// one plane of one bit, run-length encoded rows of an even byte width and a palette whose entry
// 0 is black and entry 1 white, so a black pixel is written as a 0 bit.
#pragma once
#include <cstdint>
#include <vector>

#include "korvane/win32.h"
#include "korvane/print_base/DrawingRecords.h"

class prtstream;

class ImagePCX {
public:
  // Encodes the bitmap's converted rows (a set bit black). False, and nothing kept, when the
  // bitmap holds no rows or is larger than a PCX header can describe (65535 pixels a side).
  bool Convert(const SBITMAP& bitmap);
  bool Convert(BYTE* const* rows, LONG byteWidth, LONG width, LONG height);

  // The encoded file's size in bytes (0 before a successful Convert).
  DWORD GetSize() const { return static_cast<DWORD>(bytes_.size()); }
  const std::vector<std::uint8_t>& GetBytes() const { return bytes_; }
  // Writes the encoded file to the stream.
  void output(prtstream& stream) const;

private:
  std::vector<std::uint8_t> bytes_;
};
