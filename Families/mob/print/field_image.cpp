/*
 * Owns the rows of a drawn bitmap and, in pass -1, cuts them into tiles, each sent as an item
 * header followed by a bitmap field. MakeImageField moves the rows out of the caller's bitmap, and
 * the destructor frees them. Tiles run left to right, then top to bottom.
 */
#include "field_image.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "SwimDocument.h"
#include "extdev.h"

#include "korvane/print_base/GraphicUtility.h"
#include "korvane/print_base/TransformGraphics.h"

field_image::~field_image() { FreeBitmapRows(m_Rows, m_RowCount); }

void field_image::TakeRows(BYTE** rows, std::int32_t count, std::int32_t byteWidth, std::int32_t x, std::int32_t y) {
  // Frees the old rows first, so `rows` must not be the array already held. Null rows leave a
  // count of 0 and an empty field.
  FreeBitmapRows(m_Rows, m_RowCount);
  m_Rows = rows;
  m_RowCount = rows ? count : 0;
  m_ByteWidth = byteWidth;
  m_X = x;
  m_Y = y;
  m_HasBitmap = rows != nullptr;
}

field_image* MakeImageField(extdev& device, SBITMAP& bitmap) {
  auto field = std::make_unique<field_image>(device.m_pFieldCollection, &device);
  TransformGraphics graphic(&device, bitmap, 0);
  // Returning here leaves the rows with the caller's bitmap; the unfinished field is freed by its
  // unique_ptr.
  if (!graphic.HasGraphic()) return nullptr;
  field->TakeRows(bitmap.bits, bitmap.bitsHeight, bitmap.bitsByteWidth, graphic.GetX(0), graphic.GetY(0));
  bitmap.bits = nullptr;  // the field frees the rows now
  return field.release();
}

void field_image::Phase(int pass) {
  if (pass == -1 && m_Device) WriteImageTiles(m_Device->GetDocument());
}

void field_image::WriteImageTiles(SwimDocument& doc) const {
  if (!m_HasBitmap || m_RowCount <= 0 || m_ByteWidth <= 0) return;
  std::vector<BYTE*> tileRows;
  for (std::int32_t top = 0; top < m_RowCount; top += TileRows) {
    // Tiles at the bottom and right edges shrink to what is left.
    const std::int32_t rows = std::min(TileRows, m_RowCount - top);
    for (std::int32_t left = 0; left < m_ByteWidth; left += TileBytes) {
      const std::int32_t bytes = std::min(TileBytes, m_ByteWidth - left);
      tileRows.assign(static_cast<std::size_t>(rows), nullptr);
      for (std::int32_t r = 0; r < rows; ++r) {
        BYTE* row = m_Rows[top + r];
        // A missing row stays null and converts as a blank row.
        tileRows[static_cast<std::size_t>(r)] = row ? row + left : nullptr;
      }
      OBuffer<BYTE> bitmap;
      // A byte holds 8 dots, so a tile starting at byte 4 lies 32 dots to the right. A tile that
      // converts to nothing adds no item.
      if (GraphicUtility::ConvertToBmpFormat_1BPP(tileRows.data(), bytes, rows, bitmap, false) > 0)
        WriteBitmapTile(doc, top, 8 * left, bitmap);
    }
  }
}

void field_image::WriteBitmapTile(SwimDocument& doc, std::int32_t rowOffset, std::int32_t dotOffset,
                                  const OBuffer<BYTE>& bitmap) const {
  // Summed in 64 bits so that the addition itself cannot overflow.
  std::int32_t x = static_cast<std::int32_t>(std::int64_t{m_X} + dotOffset);
  const std::uint8_t item = doc.GetItemNumber(x);
  doc.AppendField(SwimFieldItemHeader(item, 0, static_cast<std::uint8_t>(x),
                                      static_cast<std::uint8_t>(std::int64_t{m_Y} + rowOffset), 0));
  SwimFieldBitmap field;
  field.m_Bytes.assign(bitmap.GetData(), bitmap.GetData() + bitmap.GetSize());
  doc.AppendField(field);
}
