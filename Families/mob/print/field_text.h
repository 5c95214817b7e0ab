// The MOB text field: a text drawn on the written page becomes one text item of the message:
// an item header with the font size, the printer font file, the inverse-video switch and the
// content (plain text, text and clock parts, or the printer's serial number).
#pragma once
#include <vector>

#include "MobFieldData.h"
#include "korvane/driver_core/PrinterModel.h"
#include "korvane/print_base/prtfield_text.h"

class extdev;

class field_text : public prtfield_text {
public:
  field_text(const TextData& data, FieldCollection* collection, extdev* device);
  ~field_text() override;          // 0
  void Phase(int pass) override;   // 1: -2 sub-string init, -1 the text item

  extdev* Device() const { return m_Device; }
  ExtFieldData& Data() { return m_FieldData; }

private:
  ExtFieldData m_FieldData;
  extdev* m_Device;
};

// The font select the item is written with: the field's own when the group lists it, else the
// first listed font of the group's largest face, else empty.
OString FindPrinterFont(const field_text& field, const PrinterModel* model, const OString& fontGroup);
// The item header and font file field of a text at (x, y) with that font select.
void WriteFontItem(SwimDocument& document, const OString& fontSelect, std::int32_t x, std::int32_t y);
