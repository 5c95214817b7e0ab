// The TRV image field. The printer gets an image as a 1-bit BMP file of its own in its image
// store; the label refers to the file from a "bitPatternElement" through a static content whose
// binary value names the file.
#pragma once
#include <cstdint>

#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/prtfield_image.h"

class extdev;
class extstream;

class field_image : public prtfield_image {
public:
  field_image(FieldCollection* collection, extdev* device) : prtfield_image(collection), m_Device(device) {}
  ~field_image() override;                 // frees the rows
  void Phase(int phase) override;
  // The device that made the field (not owned); the field reaches it only through its getters.
  extdev* Device() const { return m_Device; }

  std::int32_t m_ByteWidth = 0;   // bytes per row
  std::int32_t m_Height = 0;      // rows
  std::int32_t m_Width = 0;       // pixels per row
  std::int32_t m_X = 0;
  std::int32_t m_Y = 0;
  BYTE** m_Bits = nullptr;        // m_Height rows of m_ByteWidth bytes, owned
  bool m_HasGraphic = false;
  OString m_FileName;

private:
  extdev* m_Device;
};

// The file name of a label's image: the first image of a page is the label name + "_gfx.bmp",
// the next ones are numbered from 2 (label name + "_gfx_2.bmp", ...), so every image of a label
// has a file of its own.
OString TrvImageFileName(const OString& labelName, int index);

// The image drawing of the device: a field holding the bitmap's converted rows (taken over from
// the bitmap) under the next free image file name of the page, or null when the drawing gives no
// graphic.
field_image* MakeImageField(extdev& device, SBITMAP& bitmap);

// Phase 3: the bit-pattern element and the static content naming the image file.
void BuildBitPatternElement(field_image& field, extstream& stream);
