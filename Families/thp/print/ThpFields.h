// THP items: every drawing call of a page becomes one field, and every field one item of the
// page's design command: ",TtfItem=" (text), ",BarcodeItem=" (1D and 2D), ",BoxItem=",
// ",LineItem=" and ",PictureItem=" (with the picture inline as PCX). Fields count themselves in
// the counting pass (-2), write their item in pass 1 and their variables in pass 2; text and
// barcode fields measure their printed length in pass 3.
#pragma once
#include <cstdint>

#include "ThpVariables.h"

#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/ImagePCX.h"
#include "korvane/print_base/prtfield_barcode.h"
#include "korvane/print_base/prtfield_box.h"
#include "korvane/print_base/prtfield_image.h"
#include "korvane/print_base/prtfield_line.h"
#include "korvane/print_base/prtfield_text.h"

class extdev;

// The printer's rotation code of a quarter turn q (0 to 3): 0, 3, 1, 2.
std::uint32_t ThpRotationCode(unsigned quadrant);
// The item's anchor after the rotation correction by its extent (width w, height h).
void ThpRotateAnchor(unsigned quadrant, std::int64_t w, std::int64_t h, std::int64_t& x, std::int64_t& y);

class field_text : public prtfield_text {
public:
  field_text(const TextData& data, FieldCollection* collection, extdev& device);
  ~field_text() override;
  void Phase(int phase) override;

  // The quarter turn of the rotation: ((rotation + 450) ÷ 900) mod 4.
  unsigned Quadrant() const { return ((static_cast<unsigned>(m_Rotation) + 450u) / 900u) % 4u; }
  // The font size in whole points: (size + 128) ÷ 256.
  std::int64_t FontPoints() const { return (static_cast<std::int64_t>(m_FontSize) + 128) / 256; }
  bool IsPrompted() const { return data.IsPCTData(); }
  bool IsSerialized() const { return (data.m_Flags & FIELD_FLAG_COUNTER) != 0; }
  // The item's kind in warnings; with ItemNumber (its number on the page) it names the item.
  static const char* ItemKind() { return "TtfItem"; }
  void WriteTextItem();
  extdev& Device() const { return device_; }

  ExtFieldData data;
  std::uint32_t RotationCode = 0;
  // Tenths of a millimetre. 64 bits: a corrected position cannot overflow.
  std::int64_t ItemWidth = 0;
  std::int64_t ItemHeight = 0;
  std::int64_t ItemX = 0;
  std::int64_t ItemY = 0;
  std::uint32_t VariableNumber = 0;
  std::uint32_t ItemNumber = 0;

private:
  void CorrectWidth();
  extdev& device_;
};

class field_barcode : public prtfield_barcode {
public:
  field_barcode(const BarcodeData1D& data, FieldCollection* collection, extdev& device);
  field_barcode(const BarcodeData2D& data, FieldCollection* collection, extdev& device);
  ~field_barcode() override;
  void Phase(int phase) override;

  // False for a framework symbology outside the printer's tables: such a barcode is not drawn.
  bool HasSymbologyCode() const { return HasCode; }
  bool IsPrompted() const { return data.IsPCTData(); }
  bool IsSerialized() const { return (data.m_Flags & FIELD_FLAG_COUNTER) != 0; }
  static const char* ItemKind() { return "BarcodeItem"; }
  void UpdateBarcodeAnchor(LONG x, LONG y, unsigned quadrant);
  void WriteBarcodeItem();
  extdev& Device() const { return device_; }

  ExtFieldData data;
  std::uint32_t SymbologyCode = 0;
  bool HasCode = false;
  std::int32_t Parameter1 = 0, Parameter2 = 0, Parameter3 = 0, Parameter4 = 0, Parameter5 = 0, Parameter6 = 0;
  bool EndFlag = false;
  bool DataFlag = false;
  std::int64_t ItemX = 0;
  std::int64_t ItemY = 0;
  std::uint32_t RotationCode = 0;
  std::int32_t BarHeight = 0;
  std::int32_t BarWidth = 0;
  std::uint32_t SizeWord = 0;
  std::uint32_t VariableNumber = 0;
  std::uint32_t ItemNumber = 0;

private:
  void PrepareCode128();
  extdev& device_;
};

// The ratio code of an Interleaved 2 of 5 barcode from its narrow and wide bars.
std::int32_t ThpInterleavedRatioCode(std::int64_t narrowBar, std::int64_t wideBar);

class field_box : public prtfield_box {
public:
  field_box(const UTBoxData& box, FieldCollection* collection, extdev& device);
  ~field_box() override;
  void Phase(int phase) override;

  std::int32_t LineWidth;
  std::int32_t Width;
  std::int32_t Height;

private:
  extdev& device_;
};

class field_line : public prtfield_line {
public:
  field_line(const UTLineData& line, FieldCollection* collection, extdev& device);
  ~field_line() override;
  void Phase(int phase) override;

  std::int32_t Length;
  std::int32_t Thickness;

private:
  extdev& device_;
};

class field_image : public prtfield_image {
public:
  field_image(FieldCollection* collection, extdev& device) : prtfield_image(collection), device_(device) {}
  ~field_image() override;
  void Phase(int phase) override;

  ImagePCX Picture;
  std::int32_t ByteWidth = 0;
  std::int32_t PixelWidth = 0;
  std::int32_t PixelHeight = 0;
  bool HasBitmap = false;
  std::int32_t PositionX = 0;
  std::int32_t PositionY = 0;
  std::int32_t Format = 0;

private:
  extdev& device_;
};
