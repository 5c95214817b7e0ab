// "barcode2d": a two-dimensional barcode drawing call (BarcodeData2D).
#include "draw_common.h"
#include "job_draw.h"
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/prtdev.h"

namespace drvhost {
namespace {

// These names are the accepted spellings; a symbology without one can still be given as a number,
// which CallReader::Symbology takes without consulting the map.
const std::map<std::string, WORD>& Symbologies2D() {
  static const std::map<std::string, WORD> names = {
      {"datamatrix", BARCODE_DATAMATRIX}, {"qrcode", BARCODE_QRCODE}, {"pdf417", 15},   {"codablockf", 27},
      {"aztec", 29},                      {"composite", 32},          {"hanxin", 46}};
  return names;
}

// Fills one record from the call and returns a function that draws it. All checks happen here,
// before a device is involved.
DrawCall ParseBarcode2D(const nlohmann::json& call, const DrawContext&) {
  CallReader r(call, "barcode2d",
               {"x", "y", "width", "height", "rotation", "symbology", "moduleSize", "ecc", "option", "rows", "columns",
                "humanReadable", "text", "data", "words", "sizeWord", "dataFlag", "dataMatrixEcc", "compositeType",
                "primaryLength", "secondaryLength"});
  BarcodeData2D b;
  ReadBarcodePlacement(r, b);
  b.barcode.symbology = r.Symbology(Symbologies2D());
  b.moduleSize = static_cast<LONG>(r.Int("moduleSize", 1, 0, kMaxSize));
  const std::string ecc = r.String("ecc", "");
  // The size counts bytes, so a letter outside ASCII, which takes two or more in UTF-8, is refused
  // as well. An absent or empty "ecc" is stored as 0, and "H" as its character code 72.
  if (ecc.size() > 1) r.Fail("\"ecc\" must be one letter");
  b.barcode.eccLetter = ecc.empty() ? 0 : static_cast<unsigned char>(ecc[0]);
  b.barcode.optionWord = static_cast<WORD>(r.Int("option", 0, 0, 65535));
  // DataMatrix symbol size in modules (0: the printer chooses).
  b.dataMatrixRows = static_cast<WORD>(r.Int("rows", 0, 0, 255));
  b.dataMatrixColumns = static_cast<WORD>(r.Int("columns", 0, 0, 255));
  // Parameter words 1 to 7; word 3 carries the error-correction letter unless given.
  b.barcode.parameters[2] = b.barcode.eccLetter;
  // Must come after the letter is stored in word 3, because words given here overwrite it. With
  // ecc "M", words [5, 6] leave word 3 at 77, the code of M, while [5, 6, 7] set it to 7.
  r.Words("words", b.barcode.parameters, 7);
  b.barcode.sizeWord = static_cast<WORD>(r.Int("sizeWord", 0, 0, 65535));
  b.barcode.dataFlag = r.Bool("dataFlag", false) ? 1 : 0;
  b.dataMatrixEcc = static_cast<WORD>(r.Int("dataMatrixEcc", 0, 0, 65535));
  // Composite symbols: the type and the lengths of the linear (primary) and 2D (secondary) parts.
  b.compositeType = static_cast<WORD>(r.Int("compositeType", 0, 0, 65535));
  b.compositePrimaryLen = static_cast<WORD>(r.Int("primaryLength", 0, 0, 65535));
  b.compositeSecondaryLen = static_cast<WORD>(r.Int("secondaryLength", 0, 0, 65535));
  ReadHumanReadable(r, b);
  ReadBarcodeData(r, b);
  // Captured by value, so the drawing function owns its copy of the record, text and field data
  // included.
  return [b](prtdev& device) { device.Draw(b); };
}

// Static registration: the kind becomes available once this object is constructed.
const RegisterDrawKind barcode2dRegistration("barcode2d", ParseBarcode2D);

}  // namespace
}  // namespace drvhost
