// "barcode1d": a linear barcode drawing call (BarcodeData1D).
#include <map>

#include "draw_common.h"
#include "job_draw.h"
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/prtdev.h"

namespace drvhost {
namespace {

// The symbologies by name; a number gives any framework symbology.
const std::map<std::string, WORD>& Symbologies() {
  // Built once, on the first call. The map is sorted by name, and CallReader::Symbology lists the
  // names in that order when it refuses an unknown one.
  static const std::map<std::string, WORD> names = {
      {"code39", BARCODE_CODE39},         {"code93", BARCODE_CODE93},     {"code128", BARCODE_CODE128},
      {"interleaved2of5", BARCODE_INTERLEAVED_2OF5}, {"upca", BARCODE_UPCA}, {"upce", BARCODE_UPCE},
      {"ean13", BARCODE_EAN13},           {"ean8", BARCODE_EAN8},         {"postal", BARCODE_POSTAL},
      {"industrial2of5", BARCODE_INDUSTRIAL_2OF5},
  };
  return names;
}

// Reads and checks the whole call before returning, so a bad key or value throws here and not
// while the device is drawing. The returned function just replays the finished record.
DrawCall ParseBarcode1D(const nlohmann::json& call, const DrawContext&) {
  CallReader r(call, "barcode1d",
               {"x", "y", "width", "height", "rotation", "symbology", "narrowBar", "wideBar", "narrowSpace", "wideSpace",
                "checkDigit", "humanReadable", "code128Mode", "uccEan", "text", "data", "sizeWord", "endFlag", "dataFlag",
                "supplementDigits", "extensionHeight", "checkDigitCount"});
  BarcodeData1D b;
  ReadBarcodePlacement(r, b);
  b.barcode.symbology = r.Symbology(Symbologies());
  b.narrowBar = static_cast<LONG>(r.Int("narrowBar", 2, 0, kMaxSize));
  // The defaults build on the values read before them, so this order matters. With narrowBar 3 and
  // nothing else given, wideBar is 6, narrowSpace 3 and wideSpace 6. The product is formed in 64
  // bits.
  b.wideBar = static_cast<LONG>(r.Int("wideBar", 2 * std::int64_t{b.narrowBar}, 0, kMaxSize));
  b.narrowSpace = static_cast<LONG>(r.Int("narrowSpace", b.narrowBar, 0, kMaxSize));
  b.wideSpace = static_cast<LONG>(r.Int("wideSpace", b.wideBar, 0, kMaxSize));
  b.barcode.checkDigit = r.Bool("checkDigit", false) ? 1 : 0;
  ReadHumanReadable(r, b);
  // The range 0 to 65535 matches a WORD, so the cast loses nothing; the other WORD fields below
  // follow the same rule.
  b.code128Mode = static_cast<WORD>(r.Int("code128Mode", 0, 0, 65535));
  b.code128UccEan = r.Bool("uccEan", false);
  b.barcode.sizeWord = static_cast<WORD>(r.Int("sizeWord", 0, 0, 65535));
  b.barcode.endFlag = r.Bool("endFlag", false) ? 1 : 0;
  b.barcode.dataFlag = r.Bool("dataFlag", false) ? 1 : 0;
  b.barcode.supplementDigits = static_cast<WORD>(r.Int("supplementDigits", 0, 0, 65535));
  b.barcode.extensionHeight = static_cast<DWORD>(r.Int("extensionHeight", 0, 0, kMaxSize));
  b.barcode.checkDigitCount = static_cast<DWORD>(r.Int("checkDigitCount", 0, 0, 65535));
  ReadBarcodeData(r, b);
  // The record is captured by value because b is a local and the function outlives this call.
  return [b](prtdev& device) { device.Draw(b); };
}

// Constructing this static object registers the parser under its kind, so no central list has to
// name it.
const RegisterDrawKind barcode1dRegistration("barcode1d", ParseBarcode1D);

}  // namespace
}  // namespace drvhost
