/*
 * Turns the drawing records of a page into the item texts of the printer's design command. The
 * constructors settle geometry and codes; Phase then does the work of each pass. The counting pass
 * must come first, since it draws item and variable numbers from counters on the shared stream,
 * and the later passes use those numbers. An item and its definition meet only through the
 * variable number, so both have to choose between prompt and serial number in the same way.
 */
#include "ThpFields.h"

#include "ThpCommand.h"
#include "ThpFieldText.h"
#include "extdev.h"

#include "korvane/print_base/FormatCode128.h"

std::uint32_t ThpRotationCode(unsigned quadrant) {
  static const std::uint32_t kCodes[4] = {0, 3, 1, 2};
  return kCodes[quadrant % 4];
}

// With w 200, h 50 and the anchor (100, 300), turn 1 gives (100, 100), turn 2 (-100, 250) and turn
// 3 (50, 300). Extents and anchor must be in the same unit.
void ThpRotateAnchor(unsigned quadrant, std::int64_t w, std::int64_t h, std::int64_t& x, std::int64_t& y) {
  switch (quadrant % 4) {
    case 1: y -= w; break;
    case 2: x -= w; y -= h; break;
    case 3: x -= h; break;
    default: break;
  }
}

namespace {

const char* Flag(bool on) { return on ? "1" : "0"; }

// The data of a text or barcode item: prompted, serialized (the serial number stands for the
// whole text, or follows a barcode's fixed part) or the print data.
OString ItemData(const ExtFieldData& data, bool prompted, bool serialized, bool textField, std::uint32_t n) {
  // Prompted wins over serialized, as it does in Phase. With n = 3 a prompt "Name" gives "Name:
  // {VarField3}", a serialized text gives "{VarField3}" alone, and a barcode with the fixed part
  // "LOT" gives "LOT{VarField3}".
  if (!prompted && !serialized) return data.GetPrintData();
  const OString reference = OString("{") + VarFieldName(n) + "}";
  if (prompted) return data.GetPrintData() + ": " + reference;
  return textField ? reference : data.GetNonSerializablePart() + reference;
}

}  // namespace

// ---- text ------------------------------------------------------------------------------------

field_text::field_text(const TextData& d, FieldCollection* collection, extdev& device)
    : prtfield_text(d, collection), device_(device) {
  data.Set(this);
  const int dpi = device_.GetStream().GetDPI();
  ItemWidth = DotsToTenths(m_Width, dpi);
  ItemHeight = DotsToTenths(m_Height, dpi);
  ItemX = DotsToTenths(m_X, dpi);
  ItemY = DotsToTenths(m_Y, dpi);
  // Quadrant rounds to the nearest quarter turn: a rotation of 440 gives 890 / 900 = 0, one of 460
  // gives 910 / 900 = 1.
  const unsigned q = Quadrant();
  RotationCode = ThpRotationCode(q);
  ThpRotateAnchor(q, ItemWidth, ItemHeight, ItemX, ItemY);
}

field_text::~field_text() = default;


void field_text::Phase(int phase) {
  extstream& stream = device_.GetStream();
  switch (phase) {
    case extdev::PhaseCount:
      stream.ItemCounter += 1;
      ItemNumber = stream.ItemCounter;
      // Clock substrings take their variable numbers in this call, from the same counter, so the
      // field's own number follows theirs.
      data.RunSubStringPass(device_, phase);
      if (IsPrompted() || IsSerialized()) {
        VariableNumber = stream.VariableCounter;
        stream.VariableCounter += 1;
      }
      break;
    case extdev::PhaseItems:
      WriteTextItem();
      break;
    case extdev::PhaseVariables:
      if (IsPrompted())
        WritePromptDefinition(device_, data, VariableNumber, ItemKind(), ItemNumber);
      else if (IsSerialized())
        WriteVarSeq(device_, data, true, VariableNumber, ItemKind(), ItemNumber);
      data.RunSubStringPass(device_, phase);
      break;
    case extdev::PhaseMeasure:
      // This pass adds up PrintedLength, which CorrectWidth reads, so the order is fixed.
      // WriteTextItem prints ItemWidth as it stands: a correction reaches the printer only if made
      // before the item is written.
      data.RunSubStringPass(device_, phase);
      CorrectWidth();
      break;
    default:
      data.RunSubStringPass(device_, phase);
      break;
  }
}

// A text that prints another number of characters than its data holds (a clock) gets the width
// of what it prints, plus one character.
void field_text::CorrectWidth() {
  if (data.PrintedLength == data.GetData().GetLength()) return;
  const int dpi = device_.GetStream().GetDPI();
  ItemWidth = DotsToTenths((data.PrintedLength + 1) * static_cast<std::int64_t>(m_CharWidth), dpi);
  const unsigned q = Quadrant();
  // The anchor starts again from the original position, as the old width is already taken off
  // ItemX or ItemY. Turns 0 and 3 do not depend on the width, and the height taken off in turn 2
  // still holds.
  if (q == 1) ItemY = DotsToTenths(m_Y, dpi) - ItemWidth;
  if (q == 2) ItemX = DotsToTenths(m_X, dpi) - ItemWidth;
}

void field_text::WriteTextItem() {
  ItemWriter w(device_, ItemKind(), ItemNumber);
  w << ",TtfItem=" << RotationCode << ',' << ItemX << ',' << ItemY << ',' << ItemWidth << ',' << ItemHeight << ','
    << RotationCode << ',';
  w.Quoted(kThpCreator) << ',';
  // The file ID stands in when no font is selected. FontPoints rounds: a size of 2944 is 11.5
  // points and goes out as 12.
  w.Quoted(GetFontSelect().IsEmpty() ? GetFileID() : GetFontSelect()) << ',' << FontPoints() << ',';
  w << Flag(m_Bold != 0) << ',' << Flag(m_Underline != 0) << ",0," << Flag(m_Strikeout != 0) << ",1,";
  w.Quoted(ItemData(data, IsPrompted(), IsSerialized(), true, VariableNumber)) << ",1,0,1,0,0,0";
  w.Write();
}

// ---- barcodes --------------------------------------------------------------------------------

std::int32_t ThpInterleavedRatioCode(std::int64_t narrowBar, std::int64_t wideBar) {
  if (narrowBar == 0) return 0;  // no ratio without a narrow bar
  // The ratio is kept in tenths, cut off: bars of 4 and 11 give 27 and so code 5. An odd narrow
  // bar never gets 5: 3 and 7 give 23 and code 0, 3 and 8 give 26 and code 10.
  const std::int64_t r = wideBar * 10 / narrowBar;
  const bool odd = narrowBar % 2 != 0;
  if (r <= 22 || (odd && r <= 25)) return 0;
  if (r >= 28 || odd) return 10;
  return 5;
}

field_barcode::field_barcode(const BarcodeData1D& d, FieldCollection* collection, extdev& device)
    : prtfield_barcode(d, collection), device_(device) {
  data.Set(this);
  const UTBarCodeData& record = d.GetBarcode();
  DataFlag = record.dataFlag != 0;
  EndFlag = record.endFlag != 0;
  SizeWord = record.sizeWord;
  BarHeight = GetHeight();
  BarWidth = GetWidth();
  // BarHeight and BarWidth have to be set before this call, which subtracts them. They and the
  // position are used as given, without DotsToTenths, and the rotation already counts quarter
  // turns, unlike the angle of a text.
  UpdateBarcodeAnchor(record.x, record.y, record.rotation % 4u);
  HasCode = true;
  switch (record.symbology) {
    case 0:
    case 1: SymbologyCode = 3; break;
    case 3: SymbologyCode = 4; break;
    case 4: SymbologyCode = 10; break;
    case 5:
      SymbologyCode = 0;
      Parameter1 = ThpInterleavedRatioCode(GetNarrowBar(), GetWideBar());
      break;
    case 7: SymbologyCode = 8; break;
    case 8: SymbologyCode = 9; break;
    case 9: SymbologyCode = 13; break;
    case 10: SymbologyCode = 6; break;
    // SymbologyCode stays 0 here, which is also the code of symbology 5, so only HasCode tells an
    // unknown symbology apart.
    default: HasCode = false; break;
  }
}

field_barcode::field_barcode(const BarcodeData2D& d, FieldCollection* collection, extdev& device)
    : prtfield_barcode(d, collection), device_(device) {
  data.Set(this);
  const UT2DBarCodeData& record = d.GetBarcode();
  DataFlag = record.dataFlag != 0;
  EndFlag = false;
  SizeWord = record.sizeWord;
  BarHeight = GetHeight();
  BarWidth = GetWidth();
  UpdateBarcodeAnchor(record.x, record.y, record.rotation % 4u);
  const std::int32_t word1 = record.parameters[0];
  const std::uint16_t word3 = record.parameters[2];
  HasCode = true;
  switch (record.symbology) {
    case 16:
      SymbologyCode = 13;
      Parameter2 = 5;
      Parameter3 = 30;
      break;
    case 18:
      SymbologyCode = 16;
      Parameter1 = word1 - 1;
      Parameter3 = 4;
      Parameter4 = word3 == u'H' ? 3 : word3 == u'M' ? 1 : word3 == u'Q' ? 2 : 0;
      break;
    case 37:
      SymbologyCode = 16;
      Parameter1 = 2;
      Parameter3 = 4;
      break;
    case 31:
      SymbologyCode = 12;
      Parameter2 = word1 <= 5 ? word1 + 1 : 1;
      // Doubling in 64 bits lets a huge bar end at the 32-bit limit instead of overflowing.
      Parameter5 = SaturateToInt32(2 * static_cast<std::int64_t>(GetNarrowBar()));
      Parameter6 = 22;
      break;
    default:
      HasCode = false;
      break;
  }
}

field_barcode::~field_barcode() = default;

void field_barcode::UpdateBarcodeAnchor(LONG x, LONG y, unsigned quadrant) {
  ItemX = x;
  ItemY = y;
  RotationCode = ThpRotationCode(quadrant);
  ThpRotateAnchor(quadrant, BarWidth, BarHeight, ItemX, ItemY);
}

// Code 128 data goes to the printer encoded, with the start set of an outside source's mode.
void field_barcode::PrepareCode128() {
  if (!IsCode128()) return;
  FormatCode128 encoder;
  if (data.HasExternalSource()) {
    switch (Code128_GetMode()) {
      case 3: encoder.SetStartingCodeset(FormatCode128::CodesetA); break;
      case 4: encoder.SetStartingCodeset(FormatCode128::CodesetB); break;
      case 5: encoder.SetStartingCodeset(FormatCode128::CodesetC); break;
      default: break;
    }
  }
  // Encode's result replaces the print text in place, so a second run over the same texts would
  // encode them twice. Text from an outside source keeps its form.
  for (FieldSubString* sub : data.GetSubStrings())
    if (!sub->IsExternalSource()) sub->m_PrintText = encoder.Encode(sub->m_PrintText);
}

void field_barcode::Phase(int phase) {
  extstream& stream = device_.GetStream();
  switch (phase) {
    case extdev::PhaseCount:
      stream.ItemCounter += 1;
      ItemNumber = stream.ItemCounter;
      data.RunSubStringPass(device_, phase);
      // Must follow the substring pass, which initializes the substrings and may replace
      // m_PrintText with a clock reference; encoding works on the result.
      PrepareCode128();
      if (IsPrompted() || IsSerialized()) {
        VariableNumber = stream.VariableCounter;
        stream.VariableCounter += 1;
      }
      break;
    case extdev::PhaseItems:
      WriteBarcodeItem();
      break;
    case extdev::PhaseVariables:
      if (IsPrompted())
        WritePromptDefinition(device_, data, VariableNumber, ItemKind(), ItemNumber);
      else if (IsSerialized())
        WriteVarSeq(device_, data, false, VariableNumber, ItemKind(), ItemNumber);
      data.RunSubStringPass(device_, phase);
      break;
    default:
      data.RunSubStringPass(device_, phase);
      break;
  }
}

void field_barcode::WriteBarcodeItem() {
  ItemWriter w(device_, ItemKind(), ItemNumber);
  // Only the height is sent; the width has its effect through the anchor alone.
  w << ",BarcodeItem=" << RotationCode << ',' << ItemX << ',' << ItemY << ',' << BarHeight << ',' << RotationCode << ',';
  w.Quoted(kThpCreator) << ',' << SizeWord << ",0," << SymbologyCode << ',';
  w.Quoted(ItemData(data, IsPrompted(), IsSerialized(), false, VariableNumber));
  w << ',' << Flag(DataFlag) << ',' << Parameter1 << ",0,0,";
  w.Quoted("Arial") << ",10,0,0," << Parameter2 << ',' << Parameter3 << ',' << Parameter4 << ',' << Parameter5 << ','
                    << Parameter6 << ',' << Flag(EndFlag) << ",0";
  w.Write();
}

// ---- boxes and lines -------------------------------------------------------------------------

field_box::field_box(const UTBoxData& box, FieldCollection* collection, extdev& device)
    : prtfield_box(box, collection),
      LineWidth(box.lineWidth),
      Width(box.width),
      Height(box.height),
      device_(device) {}

field_box::~field_box() = default;

void field_box::Phase(int phase) {
  extstream& s = device_.GetStream();
  if (phase == extdev::PhaseCount) {
    // The number is not kept, but counting the box keeps the numbers of later items in step with
    // their place on the page.
    s.ItemCounter += 1;
  } else if (phase == extdev::PhaseItems) {
    s << ",BoxItem=0," << GetX() << ',' << GetY() << ',' << Width << ',' << Height << ",0,";
    thp::WriteQuoted(s, kThpCreator);
    s << ',' << LineWidth << ",0,0";
  }
}

field_line::field_line(const UTLineData& line, FieldCollection* collection, extdev& device)
    : prtfield_line(line, collection), Length(line.length), Thickness(line.thickness), device_(device) {}

field_line::~field_line() = default;

void field_line::Phase(int phase) {
  extstream& s = device_.GetStream();
  if (phase == extdev::PhaseCount) {
    s.ItemCounter += 1;
  } else if (phase == extdev::PhaseItems) {
    // The two numbers are the line's extent along x and along y.
    s << ",LineItem=0," << GetX() << ',' << GetY() << ',';
    if (m_Vertical != 0)
      s << Thickness << ',' << Length;
    else
      s << Length << ',' << Thickness;
    s << ",0,";
    thp::WriteQuoted(s, kThpCreator);
    s << ",0";
  }
}

// ---- pictures --------------------------------------------------------------------------------

field_image::~field_image() = default;

void field_image::Phase(int phase) {
  // Without a bitmap the field neither counts nor writes, so the item count matches the items
  // written.
  if (!HasBitmap) return;
  extstream& s = device_.GetStream();
  if (phase == extdev::PhaseCount) {
    s.ItemCounter += 1;
    return;
  }
  if (phase != extdev::PhaseItems) return;
  const int dpi = s.GetDPI();
  s << ",PictureItem=" << "0" << ',' << DotsToTenths(PositionX, dpi) << ',' << DotsToTenths(PositionY, dpi) << ',';
  // The width is the row width in whole bytes, not the pixel width.
  s << DotsToTenths(static_cast<std::int64_t>(ByteWidth) * 8, dpi) << ',' << DotsToTenths(PixelHeight, dpi) << ','
    << "0" << ',';
  thp::WriteQuoted(s, kThpCreator);
  s << ",1,";
  thp::WriteQuoted(s, "");
  s << ',';
  thp::WriteQuoted(s, "");
  s << ",0,";
  // The byte count goes out ahead of the bytes, so Picture must not change between the two calls.
  s << "BinaryData," << Picture.GetSize() << ',' << endl;
  Picture.output(s);
  s << endl;
  s << "BinaryEnd," << "1" << ",0";
}
