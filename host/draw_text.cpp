// "text": a text drawing call (TextData).
#include "draw_common.h"
#include "job_draw.h"
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/prtdev.h"

namespace drvhost {
namespace {

DrawCall ParseText(const nlohmann::json& call, const DrawContext&) {
  CallReader r(call, "text", {"x", "y", "width", "height", "rotation", "font", "charWidth", "italic", "reverse", "text", "data",
                                   "fontSize", "bold", "underline", "strikeout", "fontFile",
                                   "widthFactor", "fontHeight", "fontWidth", "fixedPitch"});
  TextData t;
  t.x = static_cast<LONG>(r.RequiredInt("x", kMinPosition, kMaxPosition));
  t.y = static_cast<LONG>(r.RequiredInt("y", kMinPosition, kMaxPosition));
  t.rotation = static_cast<WORD>(r.Int("rotation", 0, 0, 3599));
  t.fontSelect = OString::FromUtf8(r.RequiredString("font"));
  // The font string may carry a height as its second comma-separated item: "Arial,120" gives 120.
  // With no second item, or one outside 1 to kMaxSize, the height stays 0.
  OStringArray items;
  items.Split(t.fontSelect, OString(","));
  const long fontHeight = items.GetSize() >= 2 ? items[1].ToLong(0) : 0;
  t.fontHeight = fontHeight > 0 && fontHeight <= kMaxSize ? static_cast<LONG>(fontHeight) : 0;
  // An explicit "fontHeight" wins over the one in the font string. The result is also the default
  // for charWidth and height, so it must be settled before them.
  t.fontHeight = static_cast<LONG>(r.Int("fontHeight", t.fontHeight, 0, kMaxSize));
  t.fontWidth = static_cast<LONG>(r.Int("fontWidth", 0, 0, kMaxSize));
  // Stored in 65536ths, with 0.5 added to round to nearest: 1.5 becomes 98304.
  t.widthFactor = static_cast<DWORD>(r.Points("widthFactor", 1.0, 0.0, 100.0) * 65536.0 + 0.5);
  t.fixedPitch = r.Bool("fixedPitch", false) ? 1 : 0;
  t.fieldData = r.Data();
  // A text with a counter part is a serial text: its flag and step come from that part.
  for (const FieldPartDescription& part : t.fieldData.parts) {
    if (part.kind != FieldPartDescription::Kind::Counter) continue;
    t.serialized = 1;
    t.serialStep = part.step;
    // Only the first counter part sets the step; later ones are not looked at.
    break;
  }
  // Needs the field data read above, and must precede the default width, which uses the text's
  // length.
  t.text = r.DrawnText(t.fieldData);
  t.charWidth = static_cast<LONG>(r.Int("charWidth", t.fontHeight, 0, kMaxSize));
  // The default is character width times length, so 20 and 8 characters give 160. The product is
  // taken in 64 bits so that it cannot overflow LONG.
  t.width = static_cast<LONG>(r.Int("width", std::int64_t{t.charWidth} * t.text.GetLength(), 0, kMaxSize));
  t.height = static_cast<LONG>(r.Int("height", t.fontHeight, 0, kMaxSize));
  t.italic = r.Bool("italic", false) ? 1 : 0;
  t.inverse = r.Bool("reverse", false) ? 1 : 0;
  // Stored in 256ths of the given size: the default 10.0 becomes 2560.
  t.fontSize = static_cast<LONG>(r.Points("fontSize", 10.0, 0.0, 1000.0) * 256.0 + 0.5);
  t.bold = r.Bool("bold", false) ? 1 : 0;
  t.underline = r.Bool("underline", false) ? 1 : 0;
  t.strikeout = r.Bool("strikeout", false) ? 1 : 0;
  t.fileId = OString::FromUtf8(r.String("fontFile", ""));
  return [t](prtdev& device) { device.Draw(t); };
}

const RegisterDrawKind textRegistration("text", ParseText);

}  // namespace
}  // namespace drvhost
