// The MOB image field: the printer bitmap of an image drawn on the written page, written as
// tiles of at most 32 rows by 32 bytes (256 dots), each its own item with a bitmap field.
#pragma once
#include <cstdint>

#include "korvane/driver_core/OBuffer.h"

#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/prtfield_image.h"

class extdev;
class SwimDocument;

class field_image : public prtfield_image {
public:
  static constexpr int TileRows = 32;
  static constexpr int TileBytes = 32;

  field_image(FieldCollection* collection, extdev* device) : prtfield_image(collection), m_Device(device) {}
  ~field_image() override;        // 0: frees the rows
  void Phase(int pass) override;  // 1: -1 the tiles

  // Takes over rows (each `byteWidth` bytes; null rows are blank) placed at (x, y).
  void TakeRows(BYTE** rows, std::int32_t count, std::int32_t byteWidth, std::int32_t x, std::int32_t y);
  void WriteImageTiles(SwimDocument& doc) const;

private:
  void WriteBitmapTile(SwimDocument& doc, std::int32_t rowOffset, std::int32_t dotOffset,
                       const OBuffer<BYTE>& bitmap) const;

  std::int32_t m_ByteWidth = 0;
  std::int32_t m_RowCount = 0;
  BYTE** m_Rows = nullptr;
  bool m_HasBitmap = false;
  std::int32_t m_X = 0;
  std::int32_t m_Y = 0;
  extdev* m_Device;
};

// An image field from a bitmap drawing, or null when the framework's transform gives no bitmap.
field_image* MakeImageField(extdev& device, SBITMAP& bitmap);
