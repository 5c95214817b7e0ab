// Bitmap file writers of the framework.
#pragma once
#include <cstddef>

#include "korvane/win32.h"
#include "korvane/driver_core/OBuffer.h"

namespace GraphicUtility {

// Writes a Windows BMP of one bit per pixel into `out` (replacing its contents) from `height` rows
// of `byteWidth` bytes each, first row at the top, most significant bit leftmost, a set bit black.
// The file has the 62-byte header (file header, information header, palette white then black),
// a width of the padded row bytes times 8 pixels and the rows bottom-up, each padded with zero bytes
// to a multiple of 4. `invert` flips every pixel. A null row is written as white. Returns the number
// of bytes written, 0 (and an empty buffer) when there are no rows or no row bytes.
std::size_t ConvertToBmpFormat_1BPP(BYTE* const* rows, int byteWidth, int height, OBuffer<BYTE>& out,
                                    bool invert);

}  // namespace GraphicUtility
