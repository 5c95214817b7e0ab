/*
 * Turns a barcode field into document fields in two passes: -2 initializes the sub-strings, -1
 * picks the writer for the symbology. Linear codes and DataMatrix take a number from the device
 * and send their parts through WriteData, which brackets them with clock fields when needed. QR
 * codes, and UPC-E without clock or external parts, send their print data as a single text
 * instead. Pass -2 has to come first, since pass -1 reads the sub-strings it prepares.
 */
#include "field_barcode.h"

#include "extdev.h"

#include "korvane/driver_core/Utility.h"

field_barcode::field_barcode(const BarcodeData1D& data, FieldCollection* collection, extdev* device)
    : prtfield_barcode(data, collection), m_Device(device) {
  m_FieldData.Set(this);
}

field_barcode::field_barcode(const BarcodeData2D& data, FieldCollection* collection, extdev* device)
    : prtfield_barcode(data, collection), m_Device(device) {
  m_FieldData.Set(this);
}

field_barcode::~field_barcode() = default;

LONG field_barcode::GetY() const {
  const LONG y = prtfield_barcode::GetY();
  // Together with GetHeight this keeps the item's far edge in place: y 20 and height 30 become y
  // 15 and height 35, both ending at 50. In other rotations y stays and the item grows past the
  // bars.
  return HRVisible() && GetRotation() == 2 ? y - m_HumanReadableHeight : y;
}

LONG field_barcode::GetHeight() const {
  const LONG height = prtfield_barcode::GetHeight();
  return HRVisible() ? height + m_HumanReadableHeight : height;
}

std::uint8_t SpaceRatio(LONG wideSpace, LONG narrowSpace) {
  if (narrowSpace == 0) return 0;
  // Division drops the fraction, so 5 to 2 gives 2 and 3 to 2 gives 1. The 64-bit operand keeps
  // the quotient in range for every LONG pair.
  const long long ratio = static_cast<long long>(wideSpace) / narrowSpace;
  return ratio >= 3 ? 2 : static_cast<std::uint8_t>(ratio);
}

std::uint8_t BarRatio(LONG wideBar, LONG narrowBar) {
  if (narrowBar == 0) return 0;
  // Multiplying before dividing keeps one decimal: 5 to 2 gives 25, 7 to 3 gives 23. The product
  // is formed in 64 bits so that it cannot overflow a 32-bit LONG.
  return static_cast<std::uint8_t>(static_cast<long long>(wideBar) * 10 / narrowBar);
}

OString RewriteDataMatrixCarets(const OString& text) {
  OString out;
  bool rewritten = false;
  const int n = text.GetLength();
  for (int i = 0; i < n; ++i) {
    const char16_t c = text.GetAt(i);
    if (c == u'^' && i + 1 < n) {
      const char16_t next = text.GetAt(i + 1);
      // Pairs are consumed from left to right, and this test comes first: "^^1" becomes "^1" and
      // its digit stays plain, while "^1" alone becomes the one character 0x8031. A caret at the
      // very end has no partner and is copied.
      if (next == u'^') {
        out += u'^';
        ++i;
        rewritten = true;
        continue;
      }
      if (next == u'1' || next == u'2' || next == u'3') {
        out += static_cast<char16_t>(next | 0x8000);
        ++i;
        rewritten = true;
        continue;
      }
    }
    out += c;
  }
  return rewritten ? out : text;
}

void field_barcode::Phase(int pass) {
  if (pass == -2) {
    for (FieldSubString* sub : m_FieldData.GetSubStrings()) sub->Init();
    return;
  }
  if (pass == -1 && m_Device) WriteBarcodeItem(m_Device->GetDocument());
}

void field_barcode::WriteBarcodeItem(SwimDocument& doc) {
  switch (GetSymbology()) {
    case BARCODE_CODE39: WriteLinearBarcodeItem(doc, SwimFieldBarCode_Code39()); break;
    case BARCODE_CODE93: WriteLinearBarcodeItem(doc, SwimFieldBarCode_Code93()); break;
    case BARCODE_CODE128:
      if (Code128_IsUCCEAN()) WriteLinearBarcodeItem(doc, SwimFieldBarCode_EAN128());
      else WriteLinearBarcodeItem(doc, SwimFieldBarCode_Code128());
      break;
    case BARCODE_INTERLEAVED_2OF5: WriteLinearBarcodeItem(doc, SwimFieldBarCode_Interleaved_2_5()); break;
    case BARCODE_UPCA: WriteLinearBarcodeItem(doc, SwimFieldBarCode_UPC_A()); break;
    case BARCODE_UPCE: {
      const OString data = m_FieldData.GetData();
      // The data is replaced before the item is written, because the writer below reads it back
      // through the field data. Empty data is left alone, as there is no first character to keep.
      if (!data.IsEmpty()) m_FieldData.SetData(OString(data.GetAt(0)) + UPCE_Expand(data));
      WriteLinearBarcodeItem(doc, SwimFieldBarCode_UPC_E());
      break;
    }
    case BARCODE_EAN13: WriteLinearBarcodeItem(doc, SwimFieldBarCode_EAN13()); break;
    case BARCODE_EAN8: WriteLinearBarcodeItem(doc, SwimFieldBarCode_EAN8()); break;
    case BARCODE_DATAMATRIX: WriteDataMatrixItem(doc); break;
    case BARCODE_QRCODE: WriteQrCodeItem(doc); break;
    case BARCODE_INDUSTRIAL_2OF5: WriteLinearBarcodeItem(doc, SwimFieldBarCode_2_5_5_BarsCodeIndustrial()); break;
    default: break;  // the printer has no such symbology: no item
  }
}

// Position and height get one byte each in the header, so they must lie within 0 to 255 to arrive
// unchanged.
void field_barcode::WriteItemHeader(SwimDocument& doc) {
  std::int32_t x = GetX();
  const std::uint8_t item = doc.GetItemNumber(x);
  doc.AppendField(SwimFieldItemHeader(item, 0, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(GetY()),
                                      static_cast<std::uint8_t>(GetHeight())));
}

void field_barcode::WriteData(SwimDocument& doc, OString (*rewrite)(const OString&, const void*),
                              const void* context) {
  const bool clock = m_FieldData.HasClockPart();
  if (clock) doc.AppendField(SwimFieldClockStart());
  for (FieldSubString* sub : m_FieldData.GetSubStrings()) {
    const bool isClock = (sub->m_Flags & FIELD_FLAG_CLOCK) != 0;
    // A clock part is written even if it comes from an external source; other external parts are
    // skipped.
    if (!isClock && sub->IsExternalSource()) continue;
    // The rewritten text is stored back in the sub-string, so the walk is meant to run once per
    // field: a second one would rewrite its own result. Clock parts keep their text.
    if (!isClock && rewrite) sub->m_PrintText = rewrite(sub->m_PrintText, context);
    WriteSubString(*sub, doc, -1);
  }
  if (clock) doc.AppendField(SwimFieldClockEnd());
}

// `start` is taken by value as the base class, so of the symbology class passed in only its m_Code
// matters here. The device must not be null, which Phase checks before any item is written.
void field_barcode::WriteLinearBarcodeItem(SwimDocument& doc, SwimFieldBarCodeStart start) {
  WriteItemHeader(doc);
  start.m_Number = m_Device->TakeBarcodeNumber();
  start.m_CheckDigit = CheckDigit() ? 1 : 0;
  start.m_HumanReadable = HRVisible() ? 1 : 0;
  start.m_NarrowBar = static_cast<std::uint8_t>(GetNarrowBar());
  start.m_SpaceRatio = SpaceRatio(GetWideSpace(), GetNarrowSpace());
  start.m_BarRatio = BarRatio(GetWideBar(), GetNarrowBar());
  doc.AppendField(start);

  // UPC-E with a clock or external part fails this test and ends in the plain WriteData call
  // below.
  if (GetSymbology() == BARCODE_UPCE && m_FieldData.GetSubStrings().GetSize() > 0 && !m_FieldData.HasClockPart() &&
      !m_FieldData.HasExternalSource()) {
    // The expanded number replaces the field's data; it is the data the printer encodes.
    doc.AppendField(SwimFieldText(m_FieldData.GetPrintData()));
  } else if (IsCode128()) {
    FormatCode128 encoder;
    // The start codeset is fixed from the mode only when part of the data is external; otherwise
    // the encoder keeps its default.
    if (m_FieldData.HasExternalSource()) {
      switch (Code128_GetMode()) {
        case 3: encoder.SetStartingCodeset(FormatCode128::CodesetA); break;
        case 4: encoder.SetStartingCodeset(FormatCode128::CodesetB); break;
        case 5: encoder.SetStartingCodeset(FormatCode128::CodesetC); break;
        default: break;
      }
    }
    // A lambda passed as a plain function pointer cannot capture, so the encoder travels as the
    // context pointer. It is a local that outlives the call.
    WriteData(
        doc, [](const OString& text, const void* e) { return static_cast<const FormatCode128*>(e)->Encode(text); },
        &encoder);
  } else {
    WriteData(doc, nullptr, nullptr);
  }
  doc.AppendField(SwimFieldBarcodeEnd());
}

void field_barcode::WriteDataMatrixItem(SwimDocument& doc) {
  WriteItemHeader(doc);
  // Draws on the same 1 to 4 cycle as the linear codes, so a DataMatrix after two of them in a
  // fresh document gets 3.
  doc.AppendField(SwimFieldDotCode_Datamatrix(m_Device->TakeBarcodeNumber(),
                                              static_cast<std::uint8_t>(DataMatrix_GetRows()),
                                              static_cast<std::uint8_t>(DataMatrix_GetColumns()),
                                              static_cast<std::uint8_t>(GetNarrowBar())));
  WriteData(
      doc, [](const OString& text, const void*) { return RewriteDataMatrixCarets(text); }, nullptr);
  doc.AppendField(SwimFieldBarcodeEnd());
}

void field_barcode::WriteQrCodeItem(SwimDocument& doc) {
  WriteItemHeader(doc);
  // Takes no barcode number, so m_Number stays 0 and the device's cycle does not advance.
  doc.AppendField(SwimFieldDotCode_QRCode());
  doc.AppendField(SwimFieldText(m_FieldData.GetPrintData()));
  doc.AppendField(SwimFieldBarcodeEnd());
}
