// "barcode2d": a two-dimensional barcode drawing call (BarcodeData2D).
#include "draw_common.h"
#include "job_draw.h"
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/prtdev.h"

namespace drvhost {
namespace {

DrawCall ParseBarcode2D(const nlohmann::json& call, const DrawContext&) {
  CallReader r(call, "barcode2d",
               {"x", "y", "width", "height", "rotation", "symbology", "moduleSize", "ecc", "option", "humanReadable",
                "text", "data"});
  BarcodeData2D b;
  b.barcode.x = static_cast<LONG>(r.RequiredInt("x", kMinPosition, kMaxPosition));
  b.barcode.y = static_cast<LONG>(r.RequiredInt("y", kMinPosition, kMaxPosition));
  b.width = static_cast<LONG>(r.RequiredInt("width", 0, kMaxSize));
  b.height = static_cast<LONG>(r.RequiredInt("height", 0, kMaxSize));
  b.barcode.rotation = static_cast<WORD>(r.Int("rotation", 0, 0, 3));
  if (!r.Has("symbology")) r.Fail("\"symbology\" is missing");
  if (call.at("symbology").is_string()) {
    const std::string name = call.at("symbology").get<std::string>();
    if (name == "datamatrix") b.barcode.symbology = BARCODE_DATAMATRIX;
    else if (name == "qrcode") b.barcode.symbology = BARCODE_QRCODE;
    else r.Fail("unknown symbology \"" + name + "\" (known: datamatrix, qrcode, or a number)");
  } else {
    b.barcode.symbology = static_cast<WORD>(r.Int("symbology", 0, 0, 65535));
  }
  b.moduleSize = static_cast<LONG>(r.Int("moduleSize", 1, 0, kMaxSize));
  const std::string ecc = r.String("ecc", "");
  if (ecc.size() > 1) r.Fail("\"ecc\" must be one letter");
  b.barcode.eccLetter = ecc.empty() ? 0 : static_cast<unsigned char>(ecc[0]);
  b.barcode.optionWord = static_cast<WORD>(r.Int("option", 0, 0, 65535));
  const std::string hr = r.String("humanReadable", "off");
  if (hr != "off" && hr != "below" && hr != "above") r.Fail("\"humanReadable\" must be \"off\", \"below\" or \"above\"");
  b.hrVisible = hr != "off";
  b.hrAbove = hr == "above";
  b.fieldData = r.Data();
  b.text = r.Has("text") ? OString::FromUtf8(r.String("text", "")) : PrintedText(b.fieldData);
  return [b](prtdev& device) { device.Draw(b); };
}

const RegisterDrawKind barcode2dRegistration("barcode2d", ParseBarcode2D);

}  // namespace
}  // namespace drvhost
