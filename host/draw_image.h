// Reading the image files of "image" drawing calls: PBM (P1 or P4) and uncompressed 1-bit BMP.
#pragma once
#include <filesystem>
#include <vector>

#include "korvane/win32.h"

namespace drvhost {

// An image of one bit per pixel: rows top first, most significant bit leftmost, a set bit black.
struct OneBitImage {
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes per row: (width + 7) / 8
  std::vector<BYTE> bits;
};

// The largest width or height accepted, in pixels (also for the size drawn on the page).
constexpr int kMaxImageSide = 16384;

// Throws HostError naming the file: unreadable, neither PBM nor 1-bit BMP, a compressed or
// oversized BMP, or a file that ends before its pixels do.
OneBitImage ReadOneBitImage(const std::filesystem::path& file);

}  // namespace drvhost
