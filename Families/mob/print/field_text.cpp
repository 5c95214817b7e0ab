/*
 * Turns a text drawn on the page into the fields of one message item. Pass -2 prepares the
 * sub-strings; pass -1 chooses a font, then appends the header, font file, inverse switch and one
 * kind of content. All of it goes to the device's single document, so the order of the calls is
 * the order of the fields in the message.
 */
#include "field_text.h"

#include "MobClock.h"
#include "extdev.h"

field_text::field_text(const TextData& data, FieldCollection* collection, extdev* device)
    : prtfield_text(data, collection), m_Device(device) {
  m_FieldData.Set(this);
}

field_text::~field_text() = default;

OString FindPrinterFont(const field_text& field, const PrinterModel* model, const OString& fontGroup) {
  if (!model) return OString();
  std::vector<PrinterModelFont> fonts;
  OString largestFace;
  model->GetStockSpecificFonts(fontGroup, fonts, largestFace);
  OString remembered;
  bool found = false;
  for (const PrinterModelFont& font : fonts) {
    if (font.GetFontSelect() == field.GetFontSelect()) return field.GetFontSelect();
    // Only remembered, not returned, because a later font may still match the field's own select.
    if (!found && font.GetFaceName() == largestFace) {
      remembered = font.GetFontSelect();
      found = true;
    }
  }
  return remembered;
}

void WriteFontItem(SwimDocument& document, const OString& fontSelect, std::int32_t x, std::int32_t y) {
  OStringArray parts;
  parts.Split(fontSelect, ",");
  const long size = parts.GetSize() >= 2 ? parts[1].ToLong(0) : 0;
  // The item number is asked for with the whole x, while the header carries only the low eight
  // bits of x, y and size: x = 300 goes in as 44.
  const std::uint8_t item = document.GetItemNumber(x);
  document.AppendField(SwimFieldItemHeader(item, 0, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                           static_cast<std::uint8_t>(size)));
  document.AppendField(SwimFieldFontFile(parts.GetSize() >= 1 ? parts[0] : OString()));
}

void field_text::Phase(int pass) {
  if (pass == -2) {
    for (FieldSubString* sub : m_FieldData.GetSubStrings()) sub->Init();
    return;
  }
  if (pass != -1 || !m_Device) return;
  SwimDocument& doc = m_Device->GetDocument();
  const OString fontGroup = m_Device->GetStockMetrics().GetFontGroup();
  const OString fontSelect = FindPrinterFont(*this, m_Device->GetModel(), fontGroup);
  WriteFontItem(doc, fontSelect, m_X, m_Y);
  doc.AppendField(SwimFieldInverseVideo(m_Inverse != 0));

  // A serialized text is written as a serial number even when it also holds clock data.
  if (m_Serialized != 0) {
    WriteSerialNumber(doc, m_FieldData, m_SerialStep);
  } else if (m_FieldData.IsRTCData()) {
    // Clock data without a clock part is still written sub-string by sub-string, but without the
    // start and end fields.
    const bool clock = m_FieldData.HasClockPart();
    if (clock) doc.AppendField(SwimFieldClockStart());
    for (FieldSubString* sub : m_FieldData.GetSubStrings()) WriteSubString(*sub, doc, -1);
    if (clock) doc.AppendField(SwimFieldClockEnd());
  } else {
    doc.AppendField(SwimFieldText(m_FieldData.GetData()));
  }
}
