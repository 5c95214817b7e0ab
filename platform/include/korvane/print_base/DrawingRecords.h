// The drawing records that the framework hands to a device's drawing calls: text, 1D and 2D
// barcodes, bitmaps, lines and boxes. Positions and sizes are in device dots. Text and barcode
// records carry the description of their field data (FieldDataDescription), which the field binds with
// FieldData::Set.
#pragma once
#include <vector>

#include "korvane/win32.h"
#include "korvane/driver_core/OString.h"
#include "korvane/print_base/FieldData.h"

class TextData {
public:
  LONG x = 0;
  LONG y = 0;
  LONG width = 0;             // of the drawn text
  LONG height = 0;
  WORD rotation = 0;          // tenths of a degree, counter-clockwise
  LONG fontSize = 0;          // 1/256 point
  DWORD widthFactor = 0x10000;  // 16.16 fixed point, 1.0 = normal
  LONG fontHeight = 0;        // dots
  LONG fontWidth = 0;         // dots
  LONG charWidth = 0;         // dots per character
  BYTE italic = 0;
  BYTE inverse = 0;           // reverse video: light text on a dark background
  BYTE fixedPitch = 0;
  BYTE serialized = 0;
  BYTE bold = 0;
  BYTE underline = 0;
  BYTE strikeout = 0;
  LONG serialStep = 0;
  OString text;               // the text as drawn
  OString faceName;
  OString fontSelect;         // "typeface,height in dots,aspect" of the chosen printer font
  OString fileId;             // file name of a downloaded font; empty for resident fonts
  FieldDataDescription fieldData;

  const OString& GetFontSelect() const { return fontSelect; }
  const OString& GetFileID() const { return fileId; }
};

// The framework's 1D barcode record.
struct UTBarCodeData {
  WORD symbology = 0;
  WORD sizeWord = 0;
  WORD checkDigit = 0;        // non-zero: a check digit is asked for
  WORD supplementDigits = 0;  // 2 or 5 for the supplement variants
  DWORD extensionHeight = 0;
  DWORD checkDigitCount = 0;
  LONG x = 0;
  LONG y = 0;
  WORD rotation = 0;          // quarter turns, 0 to 3
  WORD endFlag = 0;
  WORD dataFlag = 0;
};

// Framework symbology numbers the modules name.
constexpr WORD BARCODE_CODE39 = 1;
constexpr WORD BARCODE_CODE93 = 2;
constexpr WORD BARCODE_CODE128 = 3;
constexpr WORD BARCODE_INTERLEAVED_2OF5 = 5;
constexpr WORD BARCODE_UPCA = 7;
constexpr WORD BARCODE_UPCE = 8;
constexpr WORD BARCODE_EAN13 = 9;
constexpr WORD BARCODE_EAN8 = 10;
constexpr WORD BARCODE_POSTAL = 13;
constexpr WORD BARCODE_DATAMATRIX = 16;
constexpr WORD BARCODE_QRCODE = 18;
constexpr WORD BARCODE_INDUSTRIAL_2OF5 = 39;

class BarcodeData1D {
public:
  UTBarCodeData barcode;
  LONG width = 0;             // of the whole symbol
  LONG height = 0;            // of the bars
  LONG narrowBar = 0;
  LONG wideBar = 0;
  LONG narrowSpace = 0;
  LONG wideSpace = 0;
  bool hrVisible = false;     // human-readable text shown
  bool hrAbove = false;       // ... above the bars
  WORD code128Mode = 0;       // 3 set A, 4 set B, 5 set C; other values: automatic
  bool code128UccEan = false;
  OString text;
  FieldDataDescription fieldData;

  const UTBarCodeData& GetBarcode() const { return barcode; }
};

// The framework's 2D barcode record.
struct UT2DBarCodeData {
  WORD symbology = 0;
  WORD parameters[7] = {};    // per symbology; word 3 holds a QR Code ECC letter
  LONG x = 0;
  LONG y = 0;
  WORD rotation = 0;          // quarter turns, 0 to 3
  WORD sizeWord = 0;
  WORD dataFlag = 0;
  char16_t eccLetter = 0;     // error-correction level letter (L, M, Q, H)
  WORD optionWord = 0;
};

class BarcodeData2D {
public:
  UT2DBarCodeData barcode;
  LONG width = 0;
  LONG height = 0;
  LONG moduleSize = 0;        // dots per module
  bool hrVisible = false;
  bool hrAbove = false;
  WORD dataMatrixRows = 0;
  WORD dataMatrixColumns = 0;
  WORD dataMatrixEcc = 0;
  WORD compositeType = 0;
  WORD compositePrimaryLen = 0;
  WORD compositeSecondaryLen = 0;
  OString text;
  FieldDataDescription fieldData;

  const UT2DBarCodeData& GetBarcode() const { return barcode; }
};

// A bitmap drawing: the source image and where it goes on the page. TransformGraphics fills the
// converted 1-bit rows; whoever takes them sets `bits` to null and frees them with FreeBitmapRows.
// Rows left in the record are freed with it.
struct SBITMAP {
  // Source: one bit per pixel, most significant bit leftmost, a set bit black, top row first,
  // `sourceStride` bytes per row.
  LONG sourceWidth = 0;
  LONG sourceHeight = 0;
  LONG sourceStride = 0;
  std::vector<BYTE> sourceBits;
  // Destination in dots; a size of 0 keeps the source size.
  LONG x = 0;
  LONG y = 0;
  LONG destWidth = 0;
  LONG destHeight = 0;
  // The converted rows (new BYTE*[bitsHeight], each new BYTE[bitsByteWidth]).
  BYTE** bits = nullptr;
  LONG bitsByteWidth = 0;
  LONG bitsWidth = 0;
  LONG bitsHeight = 0;

  SBITMAP() = default;
  SBITMAP(const SBITMAP&) = delete;
  SBITMAP& operator=(const SBITMAP&) = delete;
  ~SBITMAP() { FreeBits(); }
  void FreeBits();
};

// Frees converted rows: each of the `height` rows, then the table (delete[] each); null is left alone.
void FreeBitmapRows(BYTE** rows, LONG height);

struct UTLineData {
  LONG x = 0;
  LONG y = 0;
  LONG length = 0;
  LONG thickness = 0;
  WORD vertical = 0;
  WORD diagonal = 0;  // not 0: the line runs from (x, y) to (x2, y2)
  LONG x2 = 0;
  LONG y2 = 0;
};

struct UTBoxData {
  LONG x = 0;
  LONG y = 0;
  LONG width = 0;
  LONG height = 0;
  LONG lineWidth = 0;
  WORD fill = 0;
  WORD shape = 0;  // 0 rectangle, 1 circle, 2 ellipse
};
