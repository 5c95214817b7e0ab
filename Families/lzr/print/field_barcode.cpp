/*
 * Turns one barcode field into a barcode object of the laser project. The constructor picks a
 * writer function from the symbology and its record; without a writer the barcode puts nothing in
 * the project. Phase -2 rewrites the sub-strings of Code 128 and Data Matrix data into the
 * marker's escapes, and phase -1 joins the sub-strings into the object's text, with names in place
 * of clocks and counters. The writer then adds the symbology's own parameters, one of which phase
 * -2 may have set, so the phases must run in that order.
 */
#include "field_barcode.h"

#include <algorithm>
#include <string>

#include "extdev.h"

#include "korvane/driver_core/Utility.h"
#include "korvane/print_base/FormatCode128.h"

using LZRXml::AddTypedElement;
using LZRXml::AddTypedValueElement;
using LZRXml::EscapeXmlText;
using LZRXml::FormatFixed;
using LZRXml::FormatInt;
using LZRXml::XmlString;

namespace {

void Value(XmlString& node, const char* name, const char* type, const OString& value) {
  node.AddChild(AddTypedValueElement(name, type, value));
}
void Int(XmlString& node, const char* name, std::int64_t value) { Value(node, name, "integer", FormatInt(value)); }

void WriteCode(field_barcode&, XmlString& node, int code) { Int(node, "Code", code); }
void WriteCheckDigit(field_barcode& f, XmlString& node, int on, int off) { Int(node, "CheckDigit", f.CheckDigitRequested ? on : off); }

// "Code" and "CheckDigit" (and "ShortBarLength" for the supplement variants).
template <int Code, int On, int Off, bool ShortBar = false>
void WriteCodeAndCheckDigit(field_barcode& f, XmlString& node) {
  // Each set of template arguments gives a writer of its own: with 18, 3, 0 it sends Code 18, and
  // CheckDigit 3 if one is requested or 0 if not.
  WriteCode(f, node, Code);
  WriteCheckDigit(f, node, On, Off);
  if (ShortBar) WriteShortBarLength(f, node);
}

void WriteCodeOnly4(field_barcode& f, XmlString& node) { WriteCode(f, node, 16); }

void WriteCode128Parameters(field_barcode& f, XmlString& node) {
  int code = 9;
  // Modes 3, 4 and 5 settle the code. In another mode the first byte of the data decides, 0xE7 for
  // 57 and 0xE8 for 58, if at least one more byte follows; otherwise the code stays 9.
  switch (f.Code128_GetMode()) {
    case 3: code = 57; break;
    case 4: code = 58; break;
    case 5: code = 59; break;
    default: {
      const std::string data = f.FieldData_.GetData().Narrow();
      if (data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0xE7) code = 57;
      else if (data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0xE8) code = 58;
      break;
    }
  }
  WriteCode(f, node, code);
  WriteCheckDigit(f, node, 18, 0);
}

void WriteSymbology24Parameters(field_barcode& f, XmlString& node) {
  WriteCode(f, node, 15);
  int on = 7;
  if (f.CheckDigitCount == 2) on = 8;
  else if (f.CheckDigitCount != 1) on = f.FieldData_.GetPrintData().GetLength() < 10 ? 7 : 8;
  WriteCheckDigit(f, node, on, 0);
}

// Symbology 13 by the length of its data.
SymbologyWriterFn Symbology13Writer(int length) {
  // Lengths 11 and 12 share one code. A length not listed gets no writer, so AppendBarcodeObject
  // leaves that barcode out.
  switch (length) {
    case 5: return WriteCodeAndCheckDigit<67, 9, 0>;
    case 6: return WriteCodeAndCheckDigit<68, 9, 0>;
    case 9: return WriteCodeAndCheckDigit<87, 9, 0>;
    case 10: return WriteCodeAndCheckDigit<70, 9, 0>;
    case 11:
    case 12: return WriteCodeAndCheckDigit<71, 9, 0>;
    default: return nullptr;
  }
}

void WritePlainCompositeCode(field_barcode& f, XmlString& node, int composite) {
  if (f.CompositeType == 0) {
    Int(node, "CompositeCode", 0);
    return;
  }
  Int(node, "CompositeCode", composite);
  Int(node, "BarcodePart", 0);
}

std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void WriteShortBarLength(field_barcode& f, XmlString& node) {
  // Both parts are added as doubles, so two large heights cannot overflow an integer. A height of
  // 900 with an extension of 100 gives 900 / 1000, a ratio of 0.9.
  const double total = static_cast<double>(f.BarHeight) + static_cast<double>(f.BarExtension);
  // No bars at all: 0, not a division by zero.
  const double ratio = total == 0.0 ? 0.0 : static_cast<double>(f.BarHeight) / total;
  Value(node, "ShortBarLength", "float", FormatFixed(ratio, 2));
}

void WriteEan13Parameters(field_barcode& f, XmlString& node) {
  WriteCode(f, node, 0);
  WritePlainCompositeCode(f, node, 2);
  WriteCheckDigit(f, node, 14, 0);
  WriteShortBarLength(f, node);
}

void WriteEan8Parameters(field_barcode& f, XmlString& node) {
  WriteCode(f, node, 1);
  WritePlainCompositeCode(f, node, 2);
  WriteCheckDigit(f, node, 13, 0);
  WriteShortBarLength(f, node);
}

void WriteUpcAParameters(field_barcode& f, XmlString& node) {
  WriteCode(f, node, 4);
  // A composite gets the on code even without a request. SplitCompositeData puts no digit into the
  // text for types 18 and 19, unlike 16 and 17, and the 2D constructor takes no request from the
  // record.
  Int(node, "CheckDigit", f.CheckDigitRequested || f.CompositeType != 0 ? 15 : 0);
  WritePlainCompositeCode(f, node, 2);
  WriteShortBarLength(f, node);
}

void WriteUpcEParameters(field_barcode& f, XmlString& node) {
  WriteCode(f, node, 5);
  Int(node, "CheckDigit", f.CheckDigitRequested || f.CompositeType != 0 ? 16 : 0);
  WritePlainCompositeCode(f, node, 1);
  WriteShortBarLength(f, node);
}

void WriteUccEan128Parameters(field_barcode& f, XmlString& node) {
  WriteCode(f, node, 10);
  WriteCompositeAndCheckDigit(f, node, 3);
}

void WriteCompositeAndCheckDigit(field_barcode& f, XmlString& node, int symbology) {
  // Types 21 and 20 decide first, whatever the symbology. Only then does 32, passed for the linear
  // composites, give 1; what is left ends at 0 and sends no BarcodePart.
  if (f.CompositeType == 21) {
    Int(node, "CompositeCode", 4);
    Int(node, "BarcodePart", 0);
  } else if (f.CompositeType == 20) {
    Int(node, "CompositeCode", 2);
    Int(node, "BarcodePart", 0);
  } else if (symbology == 32) {
    Int(node, "CompositeCode", 1);
    Int(node, "BarcodePart", 0);
  } else {
    Int(node, "CompositeCode", 0);
  }
  Int(node, "CheckDigit", f.CheckDigitRequested ? 17 : 0);
}

void WritePdf417Parameters(field_barcode& f, XmlString& node) {
  if (f.PdfVariant) {
    WriteCode(f, node, 78);
    return;
  }
  WriteCode(f, node, 50);
  Int(node, "PDF417ECLevel", f.EcLevel == 65535 ? -1 : f.EcLevel);
  Int(node, "PDF417Rows", f.PdfRows);
  Int(node, "PDF417Cols", f.PdfColumns);
  node.AddChild(AddTypedElement("PDF417RowColRatio", "string", OString(), true));
}

void WriteDataMatrixParameters(field_barcode& f, XmlString& node) {
  WriteCode(f, node, 52);
  Int(node, "StartMode", f.DataMatrixStartMode ? 1 : 0);
  Int(node, "DMSize", f.DataMatrixSize);
  // PrepareDataMatrixData sets the format from the escapes in the data, so this value is final
  // only after phase -2.
  Int(node, "DMFormat", f.DataMatrixFormat);
  Value(node, "DMEnforceBinary", "bool", "false");
}

void WriteQrParameters(field_barcode& f, XmlString& node) {
  WriteCode(f, node, 56);
  Int(node, "QRMask", f.Mask);
  Int(node, "QRECLevel", f.ErrorCorrection);
  Int(node, "QRVersion", 0);
  Int(node, "QRFormat", 0);
  Int(node, "QRCompaction", 0);
  Value(node, "QRAI", "string", OString());
}

void WriteCodablockFParameters(field_barcode& f, XmlString& node) {
  WriteCode(f, node, 61);
  Int(node, "CBFFormat", 1);
  Int(node, "CBFRows", -1);
  Int(node, "CBFCols", -1);
}

void WriteAztecParameters(field_barcode& f, XmlString& node) {
  WriteCode(f, node, 51);
  Int(node, "AztecFormat", 0);
  Value(node, "AztecFormatParameter", "string", OString());
  int s;
  // Each mode numbers its sizes differently. Mode 2 sends sizes 1 to 3 as 34 to 36 and size 4 as
  // 5. The default mode keeps sizes up to 4 and skips 5, so size 5 becomes 6. Mode 3 ignores the
  // size, sends 37 and adds the rune element ahead of it.
  switch (f.AztecSizeMode) {
    case 1: s = f.AztecSize; break;
    case 2: s = f.AztecSize < 4 ? f.AztecSize + 33 : f.AztecSize + 1; break;
    case 3:
      Value(node, "AztecRuneMode", "bool", "true");
      s = 37;
      break;
    default: s = f.AztecSize >= 5 ? f.AztecSize + 1 : f.AztecSize; break;
  }
  Int(node, "AztecSize", s);
  Int(node, "AztecErrorCorrection", f.ErrorCorrection);
  Value(node, "AztecEnforceBinary", "bool", "false");
}

void WriteHanXinParameters(field_barcode& f, XmlString& node) {
  WriteCode(f, node, 89);
  Value(node, "HanXinEnforceBinary", "bool", "false");
  Int(node, "HanXinVersion", f.HanXinVersion);
  Int(node, "HanXinMask", f.Mask);
  Int(node, "HanXinECLevel", f.EcLevel);
}

void WriteCompositeLinearParameters(field_barcode& f, XmlString& node) {
  static const int kStartModes[] = {0, 1, 3, 4, 2, 5, 6};
  WriteCode(f, node, 55);
  // The table is indexed by composite type: type 2 gives 3, type 4 gives 2. The limit keeps larger
  // types from reading past its seven entries.
  Int(node, "StartMode", f.CompositeType <= 6 ? kStartModes[f.CompositeType] : 0);
  WriteCompositeAndCheckDigit(f, node, 32);
}

std::uint16_t DataMatrixSizeIndex(int rows, int columns) {
  // The result is the entry's position counted from 1, so the order of the table is part of what
  // the marker receives: a new entry anywhere but at the end shifts the codes after it. 10 by 10
  // gives 1, and 8 rows by 18 columns give 25. Rows come first, so 18 by 8 is not found and gives
  // 0.
  static const std::uint8_t kSizes[][2] = {
      {10, 10},  {12, 12},  {14, 14},  {16, 16},  {18, 18},  {20, 20},  {22, 22},  {24, 24},  {26, 26},
      {32, 32},  {36, 36},  {40, 40},  {44, 44},  {48, 48},  {52, 52},  {64, 64},  {72, 72},  {80, 80},
      {88, 88},  {96, 96},  {104, 104}, {120, 120}, {132, 132}, {144, 144}, {8, 18},  {8, 32},  {12, 26},
      {12, 36},  {16, 36},  {16, 48},  {8, 48},   {8, 64},   {12, 64},  {16, 64},  {24, 32},  {24, 36},
      {24, 48},  {24, 64},  {26, 32},  {26, 40},  {26, 48},  {26, 64},  {8, 80},   {8, 96},   {8, 120},
      {8, 144},  {12, 88},  {20, 36},  {20, 44},  {20, 64},  {22, 40},  {22, 48},
  };
  for (std::size_t i = 0; i < sizeof kSizes / sizeof kSizes[0]; ++i)
    if (kSizes[i][0] == rows && kSizes[i][1] == columns) return static_cast<std::uint16_t>(i + 1);
  return 0;
}

field_barcode::field_barcode(const BarcodeData1D& data, FieldCollection* collection, extdev* device)
    : prtfield_barcode(data, collection), device_(device) {
  // The field data must be bound before a writer is chosen, because symbology 13 looks at the
  // length of its data.
  Bind();
  const UTBarCodeData& record = data.GetBarcode();
  CheckDigitRequested = record.checkDigit != 0;
  CheckDigitCount = static_cast<std::int32_t>(record.checkDigitCount);
  BarHeight = Clamp32(GetHeight());
  BarExtension = Clamp32(static_cast<std::int64_t>(record.extensionHeight));
  Choose1DWriter();
}

field_barcode::field_barcode(const BarcodeData2D& data, FieldCollection* collection, extdev* device)
    : prtfield_barcode(data, collection), device_(device) {
  Bind();
  BarHeight = Clamp32(GetHeight());
  Choose2DWriter();
}

field_barcode::~field_barcode() = default;

void field_barcode::Bind() {
  // Without a device the stream stays null and AppendBarcodeObject writes nothing.
  Stream = device_ ? &device_->GetStream() : nullptr;
  FieldData_.MMyy = GetRealTimeClockDateformatMMyy(device_ ? device_->GetModel() : nullptr);
  FieldData_.Set(this);
}

void field_barcode::Choose1DWriter() {
  const UTBarCodeData& record = GetBarcode1D();
  const WORD supplement = record.supplementDigits;
  // The two factors widen and shift the barcode in WriteBaseDataElement. Only the UPC and EAN
  // kinds without a supplement set them here; the others keep the members' defaults.
  auto plain = [&](SymbologyWriterFn writer, float width, float offset) {
    SymbologyWriter = writer;
    WidthFactor = width;
    OffsetFraction = offset;
  };
  switch (record.symbology) {
    case 0: SymbologyWriter = WriteCodeAndCheckDigit<18, 3, 0>; break;
    case 1: SymbologyWriter = WriteCodeAndCheckDigit<8, 3, 0>; break;
    case 2: SymbologyWriter = WriteCodeAndCheckDigit<37, 4, 0>; break;
    case 3:
      IsUccEan = Code128_IsUCCEAN();
      SymbologyWriter = IsUccEan ? WriteUccEan128Parameters : WriteCode128Parameters;
      break;
    case 4: SymbologyWriter = WriteCodeOnly4; break;
    case 5: SymbologyWriter = WriteCodeAndCheckDigit<12, 2, 0>; break;
    case 6: SymbologyWriter = WriteCodeAndCheckDigit<17, 11, 10>; break;
    case 7:
      // Only 2 and 5 select a supplement variant; another number falls back to the plain writer.
      // The same holds for the next three symbologies.
      if (supplement == 2) SymbologyWriter = WriteCodeAndCheckDigit<19, 15, 0, true>;
      else if (supplement == 5) SymbologyWriter = WriteCodeAndCheckDigit<20, 15, 0, true>;
      else plain(WriteUpcAParameters, 1.19f, 0.16f);
      break;
    case 8:
      if (supplement == 2) SymbologyWriter = WriteCodeAndCheckDigit<23, 16, 0, true>;
      else if (supplement == 5) SymbologyWriter = WriteCodeAndCheckDigit<24, 16, 0, true>;
      else plain(WriteUpcEParameters, 1.33f, 0.28f);
      break;
    case 9:
      if (supplement == 2) SymbologyWriter = WriteCodeAndCheckDigit<2, 14, 0, true>;
      else if (supplement == 5) SymbologyWriter = WriteCodeAndCheckDigit<3, 14, 0, true>;
      else plain(WriteEan13Parameters, 1.19f, 0.20f);
      break;
    case 10:
      if (supplement == 2) SymbologyWriter = WriteCodeAndCheckDigit<21, 13, 0, true>;
      else if (supplement == 5) SymbologyWriter = WriteCodeAndCheckDigit<22, 13, 0, true>;
      else plain(WriteEan8Parameters, 1.22f, 0.19f);
      break;
    case 13: SymbologyWriter = Symbology13Writer(FieldData_.GetData().GetLength()); break;
    case 24: SymbologyWriter = WriteSymbology24Parameters; break;
    case 39: SymbologyWriter = WriteCodeAndCheckDigit<62, 2, 0>; break;
    default: SymbologyWriter = nullptr; break;
  }
}

void field_barcode::Choose2DWriter() {
  const UT2DBarCodeData& record = GetBarcode2D();
  const WORD* w = record.parameters;  // word k is w[k - 1]
  switch (record.symbology) {
    case 15:
      EcLevel = w[0];
      PdfVariant = w[1] != 0;
      PdfColumns = w[2];
      PdfRows = w[3];
      SymbologyWriter = WritePdf417Parameters;
      break;
    case 16:
      Inverse = w[3] != 0;
      DataMatrixSize = DataMatrixSizeIndex(w[5], w[4]);
      DataMatrixStartMode = w[6] != 0;
      SymbologyWriter = WriteDataMatrixParameters;
      break;
    case 18:
      ErrorCorrection = w[2] == u'H' ? 3 : w[2] == u'M' ? 1 : w[2] == u'Q' ? 2 : 0;
      // Masks move up by one to leave 0 for the words 8 and 9: mask 0 is sent as 1, mask 7 as 8.
      Mask = (w[1] == 8 || w[1] == 9) ? 0 : static_cast<std::uint16_t>(w[1] + 1);
      SymbologyWriter = WriteQrParameters;
      break;
    case 27: SymbologyWriter = WriteCodablockFParameters; break;
    case 29:
      ErrorCorrection = w[0];
      AztecSize = w[1];
      AztecSizeMode = w[2];
      Inverse = w[3] != 0;
      SymbologyWriter = WriteAztecParameters;
      break;
    case 31: SymbologyWriter = WriteCompositeLinearParameters; break;
    case 32: SplitCompositeData(*this); break;
    case 46:
      HanXinVersion = w[0];
      // Moved down by one, the reverse of the mask below: word 0 becomes -1 and word 1 becomes 0.
      EcLevel = static_cast<std::int32_t>(w[1]) - 1;
      Mask = w[2] == 65535 ? 0 : static_cast<std::uint16_t>(w[2] + 1);
      SymbologyWriter = WriteHanXinParameters;
      break;
    default: SymbologyWriter = nullptr; break;
  }
}

void field_barcode::Phase(int phase) {
  if (phase == -2) {
    // Init comes first because the preparations below rewrite the text of the same sub-strings,
    // which phase -1 then reads.
    for (FieldSubString* part : FieldData_.GetSubStrings()) part->Init();
    if (IsCode128()) PrepareCode128Data(*this);
    else if (Is_DataMatrix() && DataMatrix_GetECC() == 200) PrepareDataMatrixData(*this);
  } else if (phase == -1) {
    AppendBarcodeObject(*this);
  }
}

void SplitCompositeData(field_barcode& f) {
  OString text = f.FieldData_.GetData();
  f.CompositeType = static_cast<std::uint16_t>(f.Composite_GetType());
  // A primary length beyond the text is taken as its end.
  int primary = static_cast<std::uint16_t>(f.Composite_GetPrimaryLen());
  const int secondary = static_cast<std::uint16_t>(f.Composite_GetSecondaryLen());
  primary = std::min(primary, text.GetLength());
  // With a primary part of 7 characters, "1234567ABC" becomes "1234567|ABC". A barcode with one
  // part only gets no separator.
  if (primary != 0 && secondary != 0) text.Insert(primary, "|");
  if (f.CompositeType == 19) {
    text.Insert(0, "0");
    primary += 1;
  }
  auto insertCheckDigit = [&] {
    const char c = CheckDigit_UCC_MOD10(text.Narrow());
    // The digit lands right before the "|", so the example above becomes "1234567", the digit,
    // then "|ABC". Without a separator it goes after the primary part.
    text.Insert(std::min(primary, text.GetLength()), OString(static_cast<char16_t>(c)));
  };
  const std::uint16_t type = f.CompositeType;
  // Types up to 6 and types 16 and 17 get a digit put in the text. The last branch takes the
  // remaining types, including 20 and 21, which WriteCompositeAndCheckDigit tells apart.
  if (type <= 6) {
    insertCheckDigit();
    f.SymbologyWriter = WriteCompositeLinearParameters;
  } else if (type == 16) {
    insertCheckDigit();
    f.SymbologyWriter = WriteEan8Parameters;
  } else if (type == 17) {
    insertCheckDigit();
    f.SymbologyWriter = WriteEan13Parameters;
  } else if (type == 18) {
    f.SymbologyWriter = WriteUpcAParameters;
  } else if (type == 19) {
    f.SymbologyWriter = WriteUpcEParameters;
  } else {
    f.SymbologyWriter = WriteUccEan128Parameters;
  }
  f.FieldData_.SetData(text);
  // The object's text is made from the sub-strings: the split text becomes the only one.
  f.FieldData_.GetSubStrings().RemoveAll();
  f.FieldData_.AddSubString(text);
}

void PrepareCode128Data(field_barcode& f) {
  f.IsUccEan = f.Code128_IsUCCEAN();
  FormatCode128 encoder;
  // Once C++ has read the literal, it is two backslashes and an F, the same mark that
  // PrepareDataMatrixData writes.
  encoder.FNC1(u"\\\\F");
  bool removeLeading = false;
  // With an external source the mode fixes the starting code set. Without one the mode plays no
  // part here, and a leading FNC1 is dropped from UCC/EAN data.
  if (f.FieldData_.HasExternalSource()) {
    switch (f.Code128_GetMode()) {
      case 3: encoder.SetStartingCodeset(0x1000); break;
      case 4: encoder.SetStartingCodeset(0x2000); break;
      case 5: encoder.SetStartingCodeset(0x3000); break;
      default: break;
    }
  } else {
    removeLeading = f.IsUccEan;
  }
  bool first = true;
  for (FieldSubString* part : f.FieldData_.GetSubStrings()) {
    const bool isFirst = first;
    first = false;
    if (part->IsExternalSource()) continue;
    OString text = part->m_Text;
    if (isFirst && removeLeading) {
      OString copy = text;
      if (encoder.RemoveLeadingFNC1(copy)) text = copy;
    }
    text = encoder.Encode(text);
    part->m_Text = text;
    part->m_PrintText = text;
  }
}

void PrepareDataMatrixData(field_barcode& f) {
  // Declared outside the loop, so the first "^1" of the whole field counts, not the first of each
  // sub-string.
  bool first = true;
  for (FieldSubString* part : f.FieldData_.GetSubStrings()) {
    if (part->IsExternalSource()) continue;
    // Escapes are ASCII; the text is read in UTF-16 units so that no other character is lost.
    const std::u16string& in = part->m_Text.Str();
    std::u16string out;
    bool changed = false;
    for (std::size_t i = 0; i < in.size(); ++i) {
      const char16_t c = in[i];
      if (c != u'^' || i + 1 >= in.size()) {
        out += c;  // a "^" that ends the text is an ordinary character
        continue;
      }
      // Takes the character after "^" as well, so "^^1" gives a literal "^1" and not a separator.
      const char16_t next = in[++i];
      switch (next) {
        case u'1':
          changed = true;
          // The first "^1" only sets the format, later ones become separators: "^101095^110AB"
          // gives "01095", the FNC1 mark and "10AB", with format 1.
          if (first) first = false;
          else out += u"\\\\F";
          f.DataMatrixFormat = 1;
          break;
        case u'5':
          changed = true;
          // Leaves nothing in the text. The format is one value for the whole barcode, so the last
          // of "^1", "^5" and "^6" wins.
          f.DataMatrixFormat = 3;
          break;
        case u'6':
          changed = true;
          f.DataMatrixFormat = 4;
          break;
        case u'^':
          changed = true;
          out += u'^';
          break;
        default:
          out += next;  // the "^" is dropped
          break;
      }
    }
    if (changed) {
      part->m_Text = OString(out);
      part->m_PrintText = part->m_Text;
    }
  }
}

std::unique_ptr<XmlString> WriteBaseDataElement(field_barcode& f, const OString& name) {
  const extdev* device = f.Device();
  const extconfig* config = device ? &const_cast<extdev*>(device)->GetConfig() : nullptr;
  BaseDataValues v;
  v.objName = name;
  if (f.Stream && config)
    v.paramDelaysName = ParameterSetNameById(*f.Stream, f.Is2D() ? config->Barcode2DParameterSets : config->Barcode1DParameterSets);
  else
    v.paramDelaysName = "Default";
  v.invers = f.Inverse;
  // A width of 3000 for a plain EAN-13 gives 30 * 1.19 = 35.70, and w2 is 0.20 of that, 7.14. The
  // position moves by half of w2, 3.57: with X at 1000 and no rotation, 10 - 3.57 = 6.43.
  const float w1 = (static_cast<float>(f.GetWidth()) / 100.0f) * f.WidthFactor;
  const float w2 = w1 * f.OffsetFraction;
  float x = static_cast<float>(f.GetX()) / 100.0f;
  float y = static_cast<float>(f.GetY()) / 100.0f;
  const int rotation = f.GetRotation();
  // The shift follows the barcode's own axis, so rotations 1 and 3 move y and the others x, and
  // half a turn reverses the sign.
  switch (rotation) {
    case 1: y = y + w2 * 0.5f; break;
    case 2: x = x + w2 * 0.5f; break;
    case 3: y = y - w2 * 0.5f; break;
    default: x = x - w2 * 0.5f; break;
  }
  v.offset = FormatFixed(x, 2) + " " + FormatFixed(y, 2);
  v.scaleX = FormatFixed(w1, 2);
  v.scaleY = FormatFixed((static_cast<float>(f.BarHeight) + static_cast<float>(f.BarExtension)) / 100.0f, 2);
  // Rotation counts quarter turns, and the minus sign reverses their direction: rotation 1 gives
  // -90 degrees, sent in radians as -1.5708.
  v.radiantX = FormatFixed(static_cast<double>(-rotation) * 90.0 * static_cast<double>(0.0174532924f), 4);
  v.radiantY = v.radiantX;
  return MakeBaseDataElement(v, BaseDataOrder::Other);
}

std::unique_ptr<XmlString> WriteCObjBarcode(field_barcode& f, const OString& text, bool escape) {
  auto node = std::make_unique<XmlString>("CObjBarcode");
  // The flag must be false for a text that already carries entities, or their ampersands would be
  // escaped a second time.
  node->AddChild(AddTypedElement("Text", "string", text, escape));
  Int(*node, "DPI", 200);
  Value(*node, "QuietZoneX", "float", "2");
  Value(*node, "QuietZoneY", "float", "2");
  Int(*node, "SecurityLevel", 0);
  Int(*node, "MarkingMode", 0);
  Int(*node, "QuietzoneMarkingMode", 0);
  Int(*node, "DiameterPerc", 80);
  Int(*node, "Secants", 8);
  Value(*node, "RenderingAutomaticOrder", "bool", "false");
  Int(*node, "RenderingStartPosition", 0);
  Value(*node, "HorizontalFlow", "bool", "false");
  Value(*node, "AlternatingFlow", "bool", "true");
  Value(*node, "SeparateLines", "bool", "false");
  Int(*node, "BUIMode", 0);
  Int(*node, "Datasource", 0);
  Int(*node, "RatioMode", 0);
  Value(*node, "ModuleSize", "float", "0.2");
  Value(*node, "ReturnJumpDelayScale", "float", "1");
  if (f.SymbologyWriter) f.SymbologyWriter(f, *node);
  return node;
}

void AppendBarcodeObject(field_barcode& f) {
  // A symbology the laser has no parameters for writes nothing (no object, no elements, no
  // count raised).
  if (!f.SymbologyWriter || !f.Stream) return;
  extstream& stream = *f.Stream;
  const bool twoD = f.Is2D();
  const OString name = OString(twoD ? "2DBarcode " : "1DBarcode ") +
                       FormatInt(stream.TakeNumber(twoD ? extstream::Barcodes2D : extstream::Barcodes1D));
  // Must run before the loop below: it gives each clock part the name that its placeholder quotes.
  std::vector<std::unique_ptr<XmlString>> clocks = WriteClockElements(f.FieldData_, stream, name);

  // The text with placeholders carries its static parts escaped as they are appended; a text
  // without placeholders is escaped once when its element is made.
  OString plain;
  OString escaped;
  bool placeholders = false;
  std::unique_ptr<XmlString> counter;
  for (const FieldSubString* part : f.FieldData_.GetSubStrings()) {
    if (part->m_Flags & FIELD_FLAG_CLOCK) {
      const auto* ext = dynamic_cast<const ExtFieldSubString*>(part);
      escaped += "&lt;CLK:" + (ext ? ext->ClockName : OString()) + "&gt;";
      placeholders = true;
    } else if (part->m_Flags & FIELD_FLAG_COUNTER) {
      // Names the counter in the field data, so it has to come before the placeholder that reads
      // the name.
      counter = WriteCounterElement(f.FieldData_, stream, name);  // the last one built is kept
      escaped += "&lt;CNT:" + f.FieldData_.CounterName + "&gt;";
      placeholders = true;
    } else {
      // Both forms are collected, since a clock or counter may still follow a static part.
      plain += part->m_Text;
      escaped += EscapeXmlText(part->m_Text);
    }
  }

  auto object = MakeObjectFrame("CObjBarcode");
  object->AddChild(WriteBaseDataElement(f, name));
  object->AddChild(WriteCObjBarcode(f, placeholders ? escaped : plain, !placeholders));
  stream.ProjectRoot.AddChild(std::move(object));
  // Clocks and counter stand beside the object in the root, not inside it; the names in the text
  // are what links them.
  for (auto& clock : clocks) stream.ProjectRoot.AddChild(std::move(clock));
  stream.ProjectRoot.AddChild(std::move(counter));
}
