/*
 * Turns an image drawing into a field, sends its rows to the printer as a 1-bit BMP file and
 * refers to that file from the label. MakeImageField fills the field and takes over the bitmap's
 * rows, which the destructor frees. Phase writes the file in phase -31, widens the page extent in
 * phase 1 and builds the label element in phase 3. m_FileName ties the two outputs together: the
 * file and the reference to it must carry the same name.
 */
#include "field_image.h"

#include <memory>

#include "TrvContent.h"
#include "TrvFieldPosition.h"
#include "TrvOLayout.h"
#include "extdev.h"
#include "korvane/print_base/GraphicUtility.h"
#include "korvane/print_base/TransformGraphics.h"

field_image::~field_image() { FreeBitmapRows(m_Bits, m_Height); }

// The index counts from 0, so index 1 gives "_gfx_2.bmp" and no "_gfx_1.bmp" arises.
OString TrvImageFileName(const OString& labelName, int index) {
  if (index <= 0) return labelName + "_gfx.bmp";
  return labelName + OString::Formatted("_gfx_%d.bmp", index + 1);
}

field_image* MakeImageField(extdev& device, SBITMAP& bitmap) {
  auto field = std::make_unique<field_image>(device.m_pFieldCollection, &device);
  TransformGraphics graphic(&device, bitmap, 0);
  // On this early return the bitmap still owns its rows, and the field, holding none, is
  // destroyed.
  if (!graphic.HasGraphic()) return nullptr;
  int earlier = 0;
  for (prtfield* f : *device.m_pFieldCollection)
    if (dynamic_cast<field_image*>(f) != nullptr) ++earlier;
  field->m_FileName = TrvImageFileName(device.GetLabelName(), earlier);
  field->m_ByteWidth = graphic.GetGraphicByteWidth();
  field->m_Width = graphic.GetGraphicWidth();
  field->m_Height = graphic.GetGraphicHeight();
  field->m_X = graphic.GetX(0);
  field->m_Y = graphic.GetY(0);
  field->m_Bits = bitmap.bits;
  // The field owns the rows from here, so the bitmap must not keep pointing at them. m_Height has
  // to stay their row count, as the destructor frees by it.
  bitmap.bits = nullptr;
  field->m_HasGraphic = true;
  return field.release();
}

void field_image::Phase(int phase) {
  extstream* stream = dynamic_cast<extstream*>(GetStream());
  if (stream == nullptr) return;
  switch (phase) {
    case -31: {
      if (!m_HasGraphic || m_Height <= 0 || m_ByteWidth <= 0) break;
      OBuffer<BYTE> bmp;
      if (GraphicUtility::ConvertToBmpFormat_1BPP(m_Bits, m_ByteWidth, m_Height, bmp, false) > 0) {
        prtdev* device = GetEngine();
        device->Monitor_StartPage(0);
        stream->WriteImageFile(bmp, m_FileName);
        device->Monitor_EndPage();
      }
      break;
    }
    case 1:
      // The last row is inclusive: m_Y 10 with 20 rows ends at 29. The 64-bit sum cannot overflow.
      TrvWidenPageExtent(stream->PageMinY, stream->PageMaxY, m_Y, std::int64_t{m_Y} + m_Height - 1);
      break;
    case 3:
      BuildBitPatternElement(*this, *stream);
      break;
    default:
      break;
  }
}

void BuildBitPatternElement(field_image& field, extstream& stream) {
  extdev* device = field.Device();
  if (device == nullptr) return;
  const OString reference = "image//" + field.m_FileName;
  std::shared_ptr<TrvOValueBinary> value = MakeValueBinary(*device);
  value->fileName = reference;
  // The static content takes one content id when it is made and keeps the next one.
  std::shared_ptr<TrvOStaticContent> content = MakeStaticContent(*device);
  content->SetContentId(TakeContentId(*device));
  content->SetValue(value);

  std::shared_ptr<TrvOBitPatternElement> pattern = MakeBitPatternElement(
      device->GetElementContext(), TrvLabelUnsigned(field.m_Width), TrvLabelUnsigned(field.m_Height));
  pattern->name = OString("Image 1");
  pattern->xPosition = TrvLabelUnsigned(field.m_X);
  pattern->yPosition = TrvLabelUnsigned(std::int64_t{field.m_Y} + stream.VerticalOffset);
  pattern->xJustification = TrvXJustification::Centre;
  pattern->yJustification = TrvYJustification::Middle;
  pattern->contentId = ContentIdNumber(content->GetContentId());
  device->AddLabelElement(pattern, 0);
  device->AddContent(content);
}
