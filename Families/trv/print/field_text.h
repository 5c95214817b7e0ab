// The TRV text field: a text drawing call becomes a "textElement" of the label with the
// contents that supply its text. The field chooses a resident font for the stock, works out its
// label position in phase 4, reports its vertical extent in phase 1, drops itself in phase 2
// when it lies off the label, and builds its element and contents in phase -1.
#pragma once
#include <cstdint>
#include <vector>

#include "TrvFieldData.h"
#include "korvane/driver_core/PrinterModel.h"
#include "korvane/print_base/prtfield_text.h"

class extdev;
class extstream;
class TrvOOutputElement;
class TrvOTextElement;

class field_text : public prtfield_text {
public:
  field_text(const TextData& data, FieldCollection* collection, extdev* device);
  ~field_text() override;
  void Phase(int phase) override;

  // The quadrant of the rotation: 0 for 0 to 44.9 degrees, 1 from 45, 2 from 135, 3 from 225,
  // 0 again from 315.
  int Quadrant() const { return ((m_Rotation + 450) / 900) % 4; }
  // The device that made the field (not owned); the field reaches it only through its getters.
  extdev* Device() const { return m_Device; }

  ExtFieldData m_FieldData;
  OString m_Name;
  // The three numbers of the chosen font-select string; a missing number is 0.
  std::uint32_t m_Typeface = 0;
  std::uint32_t m_CharacterHeight = 0;
  std::uint32_t m_CharacterAspect = 0;
  // Label position, set in phase 4, before the page's vertical offset. Signed: a field may lie
  // above or left of the label.
  std::int32_t m_LabelX = 0;
  std::int32_t m_LabelY = 0;
  bool m_OffPage = false;

private:
  extdev* m_Device;
};

// The font-select string for the field on the stock: its own when the stock's fonts hold it,
// else the first font with the stock's default face, else empty.
OString SelectFont(const field_text& field, const OString& stockName);
// The same choice among fonts already read from the model.
OString SelectFont(const field_text& field, const std::vector<PrinterModelFont>& fonts, const OString& defaultFace);
// Phase -1: the text element in the label and the contents of its text.
void BuildTextElement(field_text& field, extstream& stream);
// Copies position, size, rotation and appearance of the text element into an output element.
void CopyTextProperties(TrvOOutputElement& output, const TrvOTextElement& text);
