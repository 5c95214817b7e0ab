// An image of the page: uploaded to the marker's graphics store as a 1-bit BMP ("UPLOADBINARY"
// line, hexadecimal) and placed as a "CObjBitmap" object that names the file.
#pragma once
#include <cstdint>

#include "korvane/driver_core/OBuffer.h"
#include "korvane/driver_core/OString.h"
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/prtfield_image.h"

class extdev;

class field_image : public prtfield_image {
public:
  static constexpr std::size_t HeaderSize = 62;

  // Converts the bitmap; HasBitmap() tells whether it gave rows.
  field_image(FieldCollection* collection, extdev* device, SBITMAP& bitmap, const OString& projectName);
  ~field_image() override;
  // -33 and -32: the upload line; -1: the object.
  void Phase(int phase) override;

  bool HasBitmap() const { return hasBitmap_; }
  const OString& GetFileName() const { return fileName_; }
  std::int32_t RowBytes() const { return rowBytes_; }
  std::int32_t PaddedRowBytes() const { return paddedRowBytes_; }
  std::int32_t Rows() const { return rows_; }
  const BYTE* Header() const { return header_.GetData(); }

private:
  void WriteUpload();
  void WriteObject();

  extdev* device_;
  std::int32_t rowBytes_ = 0;
  std::int32_t paddedRowBytes_ = 0;
  std::int32_t rows_ = 0;
  BYTE** rowTable_ = nullptr;
  OBuffer<BYTE> header_;
  OString fileName_;
  BYTE padding_[4] = {0, 0, 0, 0};
  std::uint8_t paddingCount_ = 0;
  bool hasBitmap_ = false;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
};
