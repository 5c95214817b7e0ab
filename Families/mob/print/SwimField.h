// The fields of a MOB message document. Every element after the settings block is an escape
// prefix (0x1B as a 16-bit value), a one-byte tag and a payload whose layout the tag's class
// knows. Multi-byte values (16-bit characters and counts included) are written least
// significant byte first, or most significant first in a big-endian document.
#pragma once
#include <cstdint>
#include <vector>

#include "korvane/driver_core/OString.h"

using SwimBuffer = std::vector<std::uint8_t>;

// Appends values to a message buffer in the document's byte order.
struct SwimWriter {
  SwimBuffer& out;
  bool bigEndian;
  void U8(std::uint8_t v) { out.push_back(v); }
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  // Each unit of the text, then a 0 unit (16-bit, uncounted).
  void WideZ(const OString& text);
};

class SwimField {
public:
  static constexpr std::uint16_t Escape = 0x1B;

  explicit SwimField(std::uint8_t tag) : m_Tag(tag) {}
  virtual ~SwimField();                                                  // 0
  // Empties the buffer, then appends; answers the bytes written.
  virtual std::uint32_t Serialize(SwimBuffer& out, bool bigEndian) const;  // 1
  // Appends prefix and payload; answers the bytes appended.
  virtual std::uint32_t Append(SwimBuffer& out, bool bigEndian) const;     // 2
  virtual std::uint32_t GetPrefixSize() const { return 3; }               // 3
  virtual SwimField* Clone() const = 0;                                   // 4
  // Copies tag and payload from a field of the same class; others are ignored.
  virtual void CopyFrom(const SwimField& other);                          // 5
  virtual bool IsEqual(const SwimField& other) const;                     // 6

  std::uint8_t GetTag() const { return m_Tag; }

protected:
  SwimField(const SwimField&) = default;
  SwimField& operator=(const SwimField&) = default;
  virtual void AppendPayload(SwimWriter& w) const = 0;

  std::uint8_t m_Tag;
};

// Clone and CopyFrom for a class whose members are all copyable.
template <class Derived, class Base>
class SwimFieldOf : public Base {
public:
  using Base::Base;
  SwimField* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
  void CopyFrom(const SwimField& other) override {
    if (const auto* same = dynamic_cast<const Derived*>(&other)) static_cast<Derived&>(*this) = *same;
  }
};

// A text: 16-bit or 8-bit characters, optionally preceded by its count (length + 1, u16); a
// character equal to the separator's first character is written as 0.
class SwimFieldString : public SwimField {
public:
  // The most characters a counted string carries, so that its 16-bit count always matches.
  static constexpr int MaxCountedLength = 65534;

  SwimFieldString(std::uint8_t tag, bool wide, bool counted, OString separator = OString())
      : SwimField(tag), m_Wide(wide), m_Counted(counted), m_Separator(std::move(separator)) {}
  SwimField* Clone() const override { return new SwimFieldString(*this); }
  void CopyFrom(const SwimField& other) override;

  OString m_Text;
  bool m_Wide;
  bool m_Counted;
  OString m_Separator;

protected:
  void AppendPayload(SwimWriter& w) const override;
};

// An integer written as its lowest `width` bytes.
class SwimFieldInt : public SwimField {
public:
  SwimFieldInt(std::uint8_t tag, int width, std::uint32_t value = 0) : SwimField(tag), m_Value(value), m_Width(width) {}
  SwimField* Clone() const override { return new SwimFieldInt(*this); }
  void CopyFrom(const SwimField& other) override;

  std::uint32_t m_Value;
  int m_Width;

protected:
  void AppendPayload(SwimWriter& w) const override;
};

class SwimFieldWORD : public SwimFieldInt {
public:
  explicit SwimFieldWORD(std::uint8_t tag, std::uint32_t value = 0) : SwimFieldInt(tag, 2, value) {}
  SwimField* Clone() const override { return new SwimFieldWORD(*this); }
};

class SwimFieldBYTE : public SwimFieldInt {
public:
  explicit SwimFieldBYTE(std::uint8_t tag, std::uint32_t value = 0) : SwimFieldInt(tag, 1, value) {}
  SwimField* Clone() const override { return new SwimFieldBYTE(*this); }
};

class SwimFieldEnable : public SwimFieldBYTE {
public:
  using SwimFieldBYTE::SwimFieldBYTE;
  SwimField* Clone() const override { return new SwimFieldEnable(*this); }
};

// The prefix alone.
class SwimFieldDelimiter : public SwimField {
public:
  using SwimField::SwimField;
  SwimField* Clone() const override { return new SwimFieldDelimiter(*this); }

protected:
  void AppendPayload(SwimWriter&) const override {}
};

// Bytes written as they stand, without a length.
class SwimFieldByteBuffer : public SwimField {
public:
  using SwimField::SwimField;
  SwimField* Clone() const override { return new SwimFieldByteBuffer(*this); }

  std::vector<std::uint8_t> m_Bytes;

protected:
  void AppendPayload(SwimWriter& w) const override;
};

// "O": forward and reverse strokes, two u32.
class SwimFieldMessageOffset : public SwimFieldOf<SwimFieldMessageOffset, SwimField> {
public:
  SwimFieldMessageOffset() : SwimFieldOf('O') {}
  std::uint32_t m_Forward = 0;
  std::uint32_t m_Reverse = 0;

protected:
  void AppendPayload(SwimWriter& w) const override;
};

// The message offset the device builds from the job configuration's stroke values.
class SwimFieldMessageOffsetStrokes : public SwimFieldMessageOffset {
public:
  SwimFieldMessageOffsetStrokes(std::uint32_t forward, std::uint32_t reverse) {
    m_Forward = forward;
    m_Reverse = reverse;
  }
  SwimField* Clone() const override { return new SwimFieldMessageOffsetStrokes(*this); }
};

// "V": message height, u16.
class SwimFieldMessageHeight : public SwimFieldWORD {
public:
  SwimFieldMessageHeight() : SwimFieldWORD('V') {}
  SwimField* Clone() const override { return new SwimFieldMessageHeight(*this); }
};

// "Q": message width, u8.
class SwimFieldMessageWidth : public SwimFieldBYTE {
public:
  SwimFieldMessageWidth() : SwimFieldBYTE('Q') {}
  SwimField* Clone() const override { return new SwimFieldMessageWidth(*this); }
};

// "F": reference item, own item, x offset, y, last byte.
class SwimFieldItemHeader : public SwimFieldOf<SwimFieldItemHeader, SwimField> {
public:
  SwimFieldItemHeader(std::uint8_t reference = 0, std::uint8_t own = 0, std::uint8_t x = 0, std::uint8_t y = 0,
                      std::uint8_t last = 0)
      : SwimFieldOf('F'), m_Bytes{reference, own, x, y, last} {}
  std::uint8_t m_Bytes[5];

protected:
  void AppendPayload(SwimWriter& w) const override;
};

// "t": 16-bit, counted.
class SwimFieldText : public SwimFieldString {
public:
  explicit SwimFieldText(OString text = OString()) : SwimFieldString('t', true, true) { m_Text = std::move(text); }
  SwimField* Clone() const override { return new SwimFieldText(*this); }
};

// "Z": 8-bit, uncounted.
class SwimFieldRasterFile : public SwimFieldString {
public:
  explicit SwimFieldRasterFile(OString text = OString()) : SwimFieldString('Z', false, false) { m_Text = std::move(text); }
  SwimField* Clone() const override { return new SwimFieldRasterFile(*this); }
};

// "y": 8-bit, uncounted.
class SwimFieldFontFile : public SwimFieldString {
public:
  explicit SwimFieldFontFile(OString text = OString()) : SwimFieldString('y', false, false) { m_Text = std::move(text); }
  SwimField* Clone() const override { return new SwimFieldFontFile(*this); }
};

// "E": the weekday names, 16-bit, uncounted, "," written as 0.
class SwimFieldClockWeekdayText : public SwimFieldString {
public:
  SwimFieldClockWeekdayText() : SwimFieldString('E', true, false, ",") {}
  SwimField* Clone() const override { return new SwimFieldClockWeekdayText(*this); }
};

// "D": the month names, as the weekday names.
class SwimFieldClockMonthText : public SwimFieldString {
public:
  SwimFieldClockMonthText() : SwimFieldString('D', true, false, ",") {}
  SwimField* Clone() const override { return new SwimFieldClockMonthText(*this); }
};

// Backslash: 1 normal, 2 inverse video.
class SwimFieldInverseVideo : public SwimFieldEnable {
public:
  explicit SwimFieldInverseVideo(bool inverse = false) : SwimFieldEnable('\\', inverse ? 2 : 1) {}
  SwimField* Clone() const override { return new SwimFieldInverseVideo(*this); }
};

// "q": barcode number, symbology code, check digit, human readable, 0, narrow bar, space ratio,
// bar ratio.
class SwimFieldBarCodeStart : public SwimFieldOf<SwimFieldBarCodeStart, SwimField> {
public:
  explicit SwimFieldBarCodeStart(std::uint8_t code) : SwimFieldOf('q') { m_Code = code; }
  std::uint8_t m_Number = 0;
  std::uint8_t m_Code = 0;
  std::uint8_t m_CheckDigit = 0;
  std::uint8_t m_HumanReadable = 0;
  std::uint8_t m_NarrowBar = 0;
  std::uint8_t m_SpaceRatio = 0;
  std::uint8_t m_BarRatio = 0;

protected:
  void AppendPayload(SwimWriter& w) const override;
};

template <std::uint8_t Code>
class SwimFieldBarCodeOf : public SwimFieldBarCodeStart {
public:
  SwimFieldBarCodeOf() : SwimFieldBarCodeStart(Code) {}
  SwimField* Clone() const override { return new SwimFieldBarCodeOf(*this); }
};
using SwimFieldBarCode_2_5_5_BarsCodeIndustrial = SwimFieldBarCodeOf<1>;
using SwimFieldBarCode_Interleaved_2_5 = SwimFieldBarCodeOf<2>;
using SwimFieldBarCode_Code39 = SwimFieldBarCodeOf<5>;
using SwimFieldBarCode_Code93 = SwimFieldBarCodeOf<6>;
using SwimFieldBarCode_EAN8 = SwimFieldBarCodeOf<7>;
using SwimFieldBarCode_EAN13 = SwimFieldBarCodeOf<8>;
using SwimFieldBarCode_UPC_A = SwimFieldBarCodeOf<9>;
using SwimFieldBarCode_UPC_E = SwimFieldBarCodeOf<10>;
using SwimFieldBarCode_Code128 = SwimFieldBarCodeOf<11>;
using SwimFieldBarCode_EAN128 = SwimFieldBarCodeOf<12>;

// "f", "<", ">".
class SwimFieldBarcodeEnd : public SwimFieldDelimiter {
public:
  SwimFieldBarcodeEnd() : SwimFieldDelimiter('f') {}
  SwimField* Clone() const override { return new SwimFieldBarcodeEnd(*this); }
};
class SwimFieldClockStart : public SwimFieldDelimiter {
public:
  SwimFieldClockStart() : SwimFieldDelimiter('<') {}
  SwimField* Clone() const override { return new SwimFieldClockStart(*this); }
};
class SwimFieldClockEnd : public SwimFieldDelimiter {
public:
  SwimFieldClockEnd() : SwimFieldDelimiter('>') {}
  SwimField* Clone() const override { return new SwimFieldClockEnd(*this); }
};

// "z": barcode number, code, 4, then four bytes of the kind.
class SwimFieldDotcode : public SwimFieldOf<SwimFieldDotcode, SwimField> {
public:
  explicit SwimFieldDotcode(std::uint8_t code) : SwimFieldOf('z') { m_Code = code; }
  std::uint8_t m_Number = 0;
  std::uint8_t m_Code = 0;
  std::uint8_t m_Extra[4] = {0, 0, 0, 0};

protected:
  void AppendPayload(SwimWriter& w) const override;
};

// DataMatrix (13): rows, columns, narrow bar width, 0.
class SwimFieldDotCode_Datamatrix : public SwimFieldDotcode {
public:
  SwimFieldDotCode_Datamatrix(std::uint8_t number = 0, std::uint8_t rows = 0, std::uint8_t columns = 0,
                              std::uint8_t narrowBar = 0)
      : SwimFieldDotcode(13) {
    m_Number = number;
    m_Extra[0] = rows;
    m_Extra[1] = columns;
    m_Extra[2] = narrowBar;
  }
  SwimField* Clone() const override { return new SwimFieldDotCode_Datamatrix(*this); }
};

// QR (15): four bytes 0.
class SwimFieldDotCode_QRCode : public SwimFieldDotcode {
public:
  SwimFieldDotCode_QRCode() : SwimFieldDotcode(15) {}
  SwimField* Clone() const override { return new SwimFieldDotCode_QRCode(*this); }
};

// "w": clock-offset slot, element letter, "0".
class SwimFieldClock : public SwimFieldOf<SwimFieldClock, SwimField> {
public:
  SwimFieldClock(std::uint8_t letter, std::uint8_t slot) : SwimFieldOf('w'), m_Slot(slot), m_Letter(letter) {}
  std::uint8_t m_Slot;
  std::uint8_t m_Letter;

protected:
  void AppendPayload(SwimWriter& w) const override;
};

template <char Letter>
class SwimFieldClockOf : public SwimFieldClock {
public:
  explicit SwimFieldClockOf(std::uint8_t slot = 0) : SwimFieldClock(static_cast<std::uint8_t>(Letter), slot) {}
  SwimField* Clone() const override { return new SwimFieldClockOf(*this); }
};
using SwimFieldClockDayOfMonth = SwimFieldClockOf<'A'>;
using SwimFieldClockJulianYearOfDecade = SwimFieldClockOf<'C'>;
using SwimFieldClockYear2 = SwimFieldClockOf<'D'>;
using SwimFieldClockYear4 = SwimFieldClockOf<'E'>;
using SwimFieldClockMonthNumber = SwimFieldClockOf<'F'>;
using SwimFieldClockMonthName = SwimFieldClockOf<'G'>;
using SwimFieldClockHours24 = SwimFieldClockOf<'H'>;
using SwimFieldClockWeekdayName = SwimFieldClockOf<'J'>;
using SwimFieldClockWeekNumber = SwimFieldClockOf<'K'>;
using SwimFieldClockWeekdayNumber = SwimFieldClockOf<'L'>;
using SwimFieldClockMinutes = SwimFieldClockOf<'M'>;
using SwimFieldClockSeconds = SwimFieldClockOf<'N'>;
using SwimFieldClockJulianDayOfYear = SwimFieldClockOf<'P'>;
using SwimFieldClockHours12 = SwimFieldClockOf<'Q'>;
using SwimFieldClockHours12AmPm = SwimFieldClockOf<'R'>;

// "o": slot index, an empty 16-bit text, years (u8), days (u16), hours, minutes, months (u8),
// two bytes 0.
class SwimFieldClockOffset : public SwimFieldOf<SwimFieldClockOffset, SwimField> {
public:
  SwimFieldClockOffset() : SwimFieldOf('o') {}
  // True when the offset values are equal (the slot index is not compared).
  bool IsEqual(const SwimField& other) const override;

  std::uint8_t m_Slot = 0;
  std::uint8_t m_Years = 0;
  std::uint16_t m_Days = 0;
  std::uint8_t m_Hours = 0;
  std::uint8_t m_Minutes = 0;
  std::uint8_t m_Months = 0;

protected:
  void AppendPayload(SwimWriter& w) const override;
};

// "x": the printer's own serial number: start, end and step with their flags and texts.
class SwimFieldSerialNumber : public SwimFieldOf<SwimFieldSerialNumber, SwimField> {
public:
  SwimFieldSerialNumber() : SwimFieldOf('x') {}
  std::uint8_t m_Lead1 = '1';
  std::uint8_t m_Lead2 = 'N';
  OString m_Start;
  OString m_End;
  OString m_Step;
  std::uint8_t m_Flag1 = 'N';
  std::uint8_t m_Flag2 = 'N';
  std::uint16_t m_Value1 = 0;
  OString m_Text4;
  OString m_Text5;
  OString m_Text6;
  std::uint16_t m_Value3 = 0;

protected:
  void AppendPayload(SwimWriter& w) const override;
};

// "}": a bitmap tile in the bitmap file format, as it stands.
class SwimFieldBitmap : public SwimFieldByteBuffer {
public:
  SwimFieldBitmap() : SwimFieldByteBuffer('}') {}
  SwimField* Clone() const override { return new SwimFieldBitmap(*this); }
};
