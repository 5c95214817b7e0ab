// The MOB barcode field: a 1D barcode, DataMatrix or QR code drawn on the written page becomes
// one barcode item: item header, barcode start or dot-code field, the data as text and clock
// parts, barcode end. The printer draws the bars itself.
#pragma once
#include "MobFieldData.h"
#include "SwimField.h"
#include "korvane/print_base/FormatCode128.h"
#include "korvane/print_base/prtfield_barcode.h"

class extdev;

class field_barcode : public prtfield_barcode {
public:
  static constexpr LONG HumanReadableHeight = 5;

  field_barcode(const BarcodeData1D& data, FieldCollection* collection, extdev* device);
  field_barcode(const BarcodeData2D& data, FieldCollection* collection, extdev* device);
  ~field_barcode() override;        // 0
  void Phase(int pass) override;    // 1: -2 sub-string init, -1 the barcode item
  // The item's y: above the bars by the human-readable height when the text shows and the code
  // is turned upside down.
  LONG GetY() const override;       // 9
  // The bars, plus the human-readable height when the text shows.
  LONG GetHeight() const override;  // 10

  extdev* Device() const { return m_Device; }
  ExtFieldData& Data() { return m_FieldData; }

private:
  void WriteBarcodeItem(SwimDocument& doc);
  void WriteItemHeader(SwimDocument& doc);
  void WriteLinearBarcodeItem(SwimDocument& doc, SwimFieldBarCodeStart start);
  void WriteDataMatrixItem(SwimDocument& doc);
  void WriteQrCodeItem(SwimDocument& doc);
  // The data walk: clock start when a clock part is there, the clock parts and the parts not from
  // an external source through the sub-string writer (rewritten first when `rewrite` is given),
  // clock end.
  void WriteData(SwimDocument& doc, OString (*rewrite)(const OString&, const void*), const void* context);

  LONG m_HumanReadableHeight = HumanReadableHeight;
  ExtFieldData m_FieldData;
  FormatCode128 m_Code128;
  extdev* m_Device;
};

// The barcode start ratios: wide to narrow space (2 from 3 up; 0 for a narrow space of 0), and
// ten times wide to narrow bar (low byte; 0 for a narrow bar of 0).
std::uint8_t SpaceRatio(LONG wideSpace, LONG narrowSpace);
std::uint8_t BarRatio(LONG wideBar, LONG narrowBar);
// The DataMatrix text with its carets rewritten: "^^" one caret, "^1".."^3" the digit ORed with
// 0x8000; any other caret stays.
OString RewriteDataMatrixCarets(const OString& text);
