/*
 * Takes over the rows of a page bitmap in the constructor, works out their padding, position and
 * BMP header, and keeps all of that for the later output steps. Phase then either streams header
 * and rows as hexadecimal or adds the object that refers to the uploaded file. Both steps use the
 * same file name and the same padded row width, so the picture sent and the size given for it
 * agree. Without usable rows the constructor stops early and Phase does nothing.
 */
#include "field_image.h"

#include <limits>
#include <string>
#include <vector>

#include "extdev.h"

#include "korvane/driver_core/ByteOrder.h"
#include "korvane/driver_core/PrinterModel.h"
#include "korvane/driver_core/Utility.h"
#include "korvane/print_base/TransformGraphics.h"

using korvane::StoreLE16;
using korvane::StoreLE32;
using LZRXml::AddTypedElement;
using LZRXml::AddTypedValueElement;
using LZRXml::FormatFixed;
using LZRXml::XmlString;

namespace {

// Saturates at the 32-bit limits, because a plain cast would wrap a far-off coordinate to the
// other side of the page.
std::int32_t Clamp32(long v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

}  // namespace

field_image::field_image(FieldCollection* collection, extdev* device, SBITMAP& bitmap, const OString& projectName)
    : prtfield_image(collection), device_(device) {
  TransformGraphics graphic(device, bitmap, 0);
  hasBitmap_ = graphic.HasGraphic() && bitmap.bits != nullptr && bitmap.bitsHeight > 0 && bitmap.bitsByteWidth > 0;
  // An early return leaves bitmap.bits with the caller, while rowTable_ stays null and rows_ stays
  // 0. No image number or file name is used up.
  if (!hasBitmap_) return;
  extstream& stream = device->GetStream();
  stream.TakeNumber(extstream::Images);
  fileName_ = device->NewGraphicsFileName(projectName);

  const PrinterModel* model = device->GetModel();
  const long map = model ? model->GetMapResolution() : 0;
  x_ = Clamp32(graphic.GetX(0));
  y_ = Clamp32(graphic.GetY(0));
  // A map resolution of 0 leaves the position as graphic gave it. Otherwise dots become map units:
  // x = 300 at 600 dots and 2540 map units per inch gives 300 * 2540 / 600 = 1270.
  if (map != 0) {
    x_ = Clamp32(MathUtility::MulDivS(x_, map, model->GetXResolution()));
    y_ = Clamp32(MathUtility::MulDivS(y_, map, model->GetYResolution()));
  }

  rows_ = bitmap.bitsHeight;
  rowBytes_ = bitmap.bitsByteWidth;
  rowTable_ = bitmap.bits;
  bitmap.bits = nullptr;  // the field frees the rows now
  // BMP rows end on a 4-byte boundary, so a row of 5 bytes becomes 8 with 3 padding bytes. The
  // padding is at most 3, which fits padding_. The 64-bit sum keeps the + 3 from overflowing.
  paddedRowBytes_ = static_cast<std::int32_t>((std::int64_t{rowBytes_} + 3) / 4 * 4);
  paddingCount_ = static_cast<std::uint8_t>(paddedRowBytes_ - rowBytes_);

  const std::uint32_t imageSize = static_cast<std::uint32_t>(std::uint64_t(rows_) * std::uint64_t(paddedRowBytes_));
  header_.SetSize(HeaderSize);
  BYTE* h = header_.GetData();
  for (std::size_t i = 0; i < HeaderSize; ++i) h[i] = 0;
  // Little-endian storage turns this into the letters "BM". The 62 below is the pixel offset: 14
  // bytes of file header, 40 of info header and 8 for two palette entries.
  StoreLE16(h + 0, 0x4D42);
  StoreLE32(h + 2, imageSize + 62);
  StoreLE32(h + 10, 62);
  StoreLE32(h + 14, 40);
  // The width counts the padding as pixels too, so 5 row bytes padded to 8 announce 64 pixels.
  // WriteObject relies on the same width.
  StoreLE32(h + 18, static_cast<std::uint32_t>(paddedRowBytes_) * 8);
  // A positive height means that the bottom row comes first, which is why WriteUpload runs from
  // the last row to the first.
  StoreLE32(h + 22, static_cast<std::uint32_t>(rows_));
  StoreLE16(h + 26, 1);
  StoreLE16(h + 28, 1);
  StoreLE32(h + 34, imageSize);
  StoreLE32(h + 46, 2);
  // Palette entry 0 is white and entry 1 is black, so set bits are the dark ones.
  StoreLE32(h + 54, 0xFFFFFFFFu);
  StoreLE32(h + 58, 0);
}

field_image::~field_image() { FreeBitmapRows(rowTable_, rows_); }

void field_image::Phase(int phase) {
  if (!hasBitmap_ || !device_) return;
  if (phase == -33 || phase == -32) WriteUpload();
  else if (phase == -1) WriteObject();
}

namespace {

// Appends bytes as upper-case hexadecimal, as prtstream::write_hex writes them.
void AppendHex(std::string& out, const BYTE* bytes, std::size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  const std::size_t at = out.size();
  out.resize(at + 2 * n);
  char* p = out.data() + at;
  for (std::size_t i = 0; i < n; ++i) {
    *p++ = kDigits[bytes[i] >> 4];
    *p++ = kDigits[bytes[i] & 0x0F];
  }
}

}  // namespace

void field_image::WriteUpload() {
  extstream& stream = device_->GetStream();
  // The command, the header and all rows form one line: nothing separates the pieces, and the line
  // ends after the last row.
  std::string text = "UPLOADBINARY \"Graphics\\" + fileName_.ToUtf8() + "\" ";
  AppendHex(text, header_.GetData(), header_.GetSize());
  stream.write(text.data(), text.size());
  // Row by row through one buffer: images are large.
  const std::size_t padded = static_cast<std::size_t>(paddedRowBytes_);
  const std::vector<BYTE> blank(padded, 0);
  for (std::int32_t r = rows_ - 1; r >= 0; --r) {
    text.clear();
    const BYTE* row = rowTable_[r];
    if (row) {
      AppendHex(text, row, static_cast<std::size_t>(rowBytes_));
      AppendHex(text, padding_, paddingCount_);
    } else {
      // A missing row is a blank row, so the file holds the rows its header announces.
      AppendHex(text, blank.data(), blank.size());
    }
    stream.write(text.data(), text.size());
  }
  stream.write_endl();
}

void field_image::WriteObject() {
  extstream& stream = device_->GetStream();
  const PrinterModel* model = device_->GetModel();
  const long map = model ? model->GetMapResolution() : 0;
  const long xres = model ? model->GetXResolution() : 0;
  // Starts from the padded width, as the header does. 60 bytes are 480 dots, and at 600 dots and
  // 2540 map units per inch that is 2032, written as "20.32".
  std::int32_t width = Clamp32(long{paddedRowBytes_} * 8);
  std::int32_t height = rows_;
  if (map != 0) {
    width = Clamp32(MathUtility::MulDivS(width, map, xres));
    height = Clamp32(MathUtility::MulDivS(height, map, model->GetYResolution()));
  }

  BaseDataValues v;
  v.objName = "Graphic 1";
  v.paramDelaysName = ParameterSetNameById(stream, device_->GetConfig().DrawingParameterSets);
  v.invers = false;
  v.offset = FormatFixed(x_ / 100.0, 2) + " " + FormatFixed(y_ / 100.0, 2);
  v.scaleX = LZRXml::FormatHundredths(width);
  v.scaleY = LZRXml::FormatHundredths(height);
  v.radiantX = "0";
  v.radiantY = "0";
  v.mirrorX = false;
  v.mirrorY = true;
  v.xCenterMode = "min";
  v.yCenterMode = "max";

  auto object = MakeObjectFrame("CObjBitmap");
  object->AddChild(MakeBaseDataElement(v, BaseDataOrder::Other));
  XmlString* file = object->AddChild("CObjFile");
  // Must name the same file as the UPLOADBINARY line, since the object holds no pixels itself. The
  // name is escaped here because it becomes XML text.
  file->AddChild(AddTypedElement("Filename", "string", fileName_, true));
  file->AddChild(AddTypedValueElement("AutoLoad", "bool", "true"));
  file->AddChild(AddTypedValueElement("AllowSplitting", "bool", "false"));
  file->AddChild(AddTypedValueElement("mtime", "integer", "0"));
  file->AddChild(AddTypedValueElement("Datasource", "integer", "0"));
  XmlString* bitmap = object->AddChild("CObjBitmap");
  bitmap->AddChild(AddTypedValueElement("VectorizationMethod", "Algorithm", "vertical"));
  bitmap->AddChild(AddTypedValueElement("DPI", "integer", LZRXml::FormatInt(xres)));
  stream.ProjectRoot.AddChild(std::move(object));
}
