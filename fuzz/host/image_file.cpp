// Fuzz target: an image file named by an "image" drawing call of a job file (PBM P1 or P4, or a
// 1-bit BMP), read by drvhost's image reader. Bad files must end in HostError; an image read
// must have the size it says, within the reader's limits, with no bit set past its width.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "commands.h"
#include "draw_image.h"

namespace {

struct Scratch {
  std::filesystem::path file;
  Scratch() {
    file = std::filesystem::temp_directory_path() / ("korvane-fuzz-image-" + std::to_string(::getpid()));
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Scratch scratch;
  {
    std::ofstream out(scratch.file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  drvhost::OneBitImage image;
  try {
    image = drvhost::ReadOneBitImage(scratch.file);
  } catch (const drvhost::HostError&) {
    return 0;
  }
  FUZZ_CHECK(image.width > 0 && image.width <= drvhost::kMaxImageSide);
  FUZZ_CHECK(image.height > 0 && image.height <= drvhost::kMaxImageSide);
  FUZZ_CHECK(image.stride == (image.width + 7) / 8);
  FUZZ_CHECK(image.bits.size() == static_cast<std::size_t>(image.stride) * static_cast<std::size_t>(image.height));
  if (image.width % 8 != 0) {
    const BYTE past = static_cast<BYTE>(0xFF >> (image.width % 8));
    for (int y = 0; y < image.height; ++y)
      FUZZ_CHECK((image.bits[static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(image.stride) - 1] & past) == 0);
  }
  return 0;
}
