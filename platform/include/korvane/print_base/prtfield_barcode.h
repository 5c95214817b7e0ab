// The framework's barcode field, made from a 1D or a 2D barcode drawing call: position, size,
// rotation, bar and space widths, human-readable text, symbology settings and field data.
#pragma once
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/prtfield.h"

// Serves 1D and 2D barcodes with one class: m_Is2D tells which of the two held records the
// symbology getters consult. Those getters test it first, so a caller can query a field without
// knowing its kind. A derived field can override Phase, GetY and GetHeight, while the remaining
// getters are not virtual.
class prtfield_barcode : public prtfield {
public:
  prtfield_barcode(const BarcodeData1D& data, FieldCollection* collection);
  prtfield_barcode(const BarcodeData2D& data, FieldCollection* collection);
  ~prtfield_barcode() override;                 // 0

  // The placeholders keep the virtual slots in order: prtfield takes 0 and 1, so dropping one of
  // these would move GetY off slot 9.
  virtual void reserved02();                    // 2
  virtual void reserved03();                    // 3
  virtual void reserved04();                    // 4
  virtual void reserved05();                    // 5
  virtual void reserved06();                    // 6
  virtual void reserved07();                    // 7
  virtual void reserved08();                    // 8
  // Virtual, unlike GetX, so a derived field can report another position; reading m_Y directly
  // bypasses such an override.
  virtual LONG GetY() const;                    // 9
  virtual LONG GetHeight() const;               // 10

  LONG GetX() const { return m_X; }
  LONG GetWidth() const { return m_Width; }
  // Quarter turns, 0 to 3.
  int GetRotation() const { return m_Rotation % 4; }
  LONG GetNarrowBar() const { return m_NarrowBar; }
  LONG GetWideBar() const { return m_WideBar; }
  LONG GetNarrowSpace() const { return m_NarrowSpace; }
  LONG GetWideSpace() const { return m_WideSpace; }
  bool HRVisible() const { return m_HRVisible; }
  bool HRAbove() const { return m_HRAbove; }
  bool CheckDigit() const { return !m_Is2D && m_Barcode1D.checkDigit != 0; }
  // The number alone does not tell the kind of barcode; pair it with Is2D() before comparing it
  // with a symbology constant.
  WORD GetSymbology() const { return m_Is2D ? m_Barcode2D.symbology : m_Barcode1D.symbology; }
  bool Is2D() const { return m_Is2D; }
  bool IsCode128() const { return !m_Is2D && m_Barcode1D.symbology == BARCODE_CODE128; }
  // 3 set A, 4 set B, 5 set C; any other value: the encoder chooses.
  int Code128_GetMode() const { return m_Code128Mode; }
  bool Code128_IsUCCEAN() const { return m_Code128UccEan; }
  bool Is_DataMatrix() const { return m_Is2D && m_Barcode2D.symbology == BARCODE_DATAMATRIX; }
  int DataMatrix_GetRows() const { return m_DataMatrixRows; }
  int DataMatrix_GetColumns() const { return m_DataMatrixColumns; }
  int DataMatrix_GetECC() const { return m_DataMatrixEcc; }
  int Composite_GetType() const { return m_CompositeType; }
  int Composite_GetPrimaryLen() const { return m_CompositePrimaryLen; }
  int Composite_GetSecondaryLen() const { return m_CompositeSecondaryLen; }

  const UTBarCodeData& GetBarcode1D() const { return m_Barcode1D; }
  const UT2DBarCodeData& GetBarcode2D() const { return m_Barcode2D; }
  const OString& GetText() const { return m_Text; }
  const FieldDataDescription& GetFieldDataDescription() const { return m_FieldDataDescription; }

  // Must agree with the record that was filled, since it selects between m_Barcode1D and
  // m_Barcode2D. The scalar members from here on have no initialisers, so both constructors have
  // to set them.
  bool m_Is2D;
  UTBarCodeData m_Barcode1D;
  UT2DBarCodeData m_Barcode2D;
  LONG m_X;
  LONG m_Y;
  LONG m_Width;
  LONG m_Height;
  // May hold more than 3; GetRotation reduces it, so 5 reads as 1.
  WORD m_Rotation;
  LONG m_NarrowBar;
  LONG m_WideBar;
  LONG m_NarrowSpace;
  LONG m_WideSpace;
  bool m_HRVisible;
  bool m_HRAbove;
  int m_Code128Mode;
  bool m_Code128UccEan;
  int m_DataMatrixRows;
  int m_DataMatrixColumns;
  int m_DataMatrixEcc;
  int m_CompositeType;
  int m_CompositePrimaryLen;
  int m_CompositeSecondaryLen;
  OString m_Text;
  FieldDataDescription m_FieldDataDescription;
};
