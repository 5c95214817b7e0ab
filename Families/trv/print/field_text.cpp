/*
 * Places a text drawing on the label, drops it when it crosses the top or bottom edge, and
 * otherwise builds its element and contents. The constructor picks the font numbers, of which the
 * character height later decides the vertical extent. Phase 4 computes m_LabelX and m_LabelY,
 * phases 1 and 2 measure from m_LabelY, and phase -1 builds from the position and m_OffPage, so
 * phase 4 has to run before those three. Phases -2 and 4 are also passed on to the sub-strings of
 * m_FieldData.
 */
#include "field_text.h"

#include <algorithm>
#include <vector>

#include "TrvContent.h"
#include "TrvFieldPosition.h"
#include "TrvOLayout.h"
#include "TrvOTextElement.h"
#include "extdev.h"

namespace {

// An unsigned decimal item of a font-select string; absent or unreadable items read as 0.
std::uint32_t FontNumber(const OStringArray& items, int index) {
  if (index >= items.GetSize()) return 0;
  OString item = items[index];
  long v = item.Trim().ToLong(0);
  // Negative values become 0 here, so the cast to unsigned cannot wrap to a huge number.
  return v > 0 ? static_cast<std::uint32_t>(v) : 0;
}

}  // namespace

field_text::field_text(const TextData& data, FieldCollection* collection, extdev* device)
    : prtfield_text(data, collection), m_Device(device) {
  m_FieldData.Set(this);
  m_Name = OString("Text ") + TrvValueText(device->GetNameCounters().text);
  device->GetNameCounters().text += 1;
  OStringArray items;
  const TrvStockFonts& stockFonts = device->GetStockFonts(device->GetStockMetrics().GetStockName());
  // A string such as "3,24,12" gives typeface 3, height 24 and aspect 12. Without a model the list
  // stays empty and all three numbers are 0.
  if (GetModel() != nullptr) items.Split(SelectFont(*this, stockFonts.fonts, stockFonts.defaultFace), OString(","));
  m_Typeface = FontNumber(items, 0);
  m_CharacterHeight = FontNumber(items, 1);
  m_CharacterAspect = FontNumber(items, 2);
}

field_text::~field_text() = default;

OString SelectFont(const field_text& field, const OString& stockName) {
  PrinterModel* model = field.GetModel();
  if (model == nullptr) return OString();
  std::vector<PrinterModelFont> fonts;
  OString defaultFace;
  model->GetStockSpecificFonts(stockName, fonts, defaultFace);
  return SelectFont(field, fonts, defaultFace);
}

OString SelectFont(const field_text& field, const std::vector<PrinterModelFont>& fonts, const OString& defaultFace) {
  OString fallback;
  bool haveFallback = false;
  for (const PrinterModelFont& font : fonts) {
    // An exact match wins even when it comes after a font with the default face, so the loop only
    // remembers the fallback and goes on.
    if (font.GetFontSelect() == field.GetFontSelect()) return field.GetFontSelect();
    if (!haveFallback && font.GetFaceName() == defaultFace) {
      fallback = font.GetFontSelect();
      haveFallback = true;
    }
  }
  return fallback;
}

void field_text::Phase(int phase) {
  extstream* stream = dynamic_cast<extstream*>(GetStream());
  if (stream == nullptr || m_Device == nullptr) return;
  const int q = Quadrant();
  switch (phase) {
    case -2:
      ForEachSubString(m_FieldData, *m_Device, -2);
      break;
    case 4: {
      ForEachSubString(m_FieldData, *m_Device, 4);
      std::int64_t x = m_X, y = m_Y;
      if (q == 0) {
        x += 1;
      } else if (q == 2) {
        // A half-turned text is anchored at its other corner; its width is scaled from the drawn
        // text to the printed one (an empty drawn text keeps the field's width).
        std::int64_t w = m_Width;
        const std::int64_t textLength = m_Text.GetLength();
        const std::int64_t printed = m_FieldData.m_PrintedLength;
        // Division comes first and drops the remainder: width 105 with 10 drawn and 12 printed
        // characters is 10 * 12 = 120, so x 200 becomes 80.
        if (textLength != printed && textLength != 0) w = (w / textLength) * printed;
        x = std::max<std::int64_t>(x - w, 0);
        // The anchor moves up to the first row: y 50 with height 20 gives 31.
        y = y - m_Height + 1;
      }
      m_LabelX = TrvClampToInt32(x);
      m_LabelY = TrvClampToInt32(y);
      break;
    }
    case 1: {
      // Quadrants 1 and 3 report just the anchor row. The others cover the character height:
      // m_LabelY 10 with height 24 ends at 33.
      const std::int64_t bottom = (q % 2 == 1) ? m_LabelY : std::int64_t{m_LabelY} + m_CharacterHeight - 1;
      TrvWidenPageExtent(stream->PageMinY, stream->PageMaxY, m_LabelY, bottom);
      break;
    }
    case 2: {
      const std::int64_t v = stream->VerticalOffset;
      const std::int64_t y = m_LabelY;
      if (y + v < 0) {
        m_OffPage = true;
      } else {
        // With page height 300, no offset and character height 24, y 276 ends at row 299 and
        // stays, while y 277 reaches 300 and the whole text is dropped.
        const std::int64_t bottom = (q % 2 == 0) ? y + m_CharacterHeight - 1 : y;
        if (v + bottom >= stream->GetPageHeight()) m_OffPage = true;
      }
      break;
    }
    case -1:
      if (!m_OffPage) BuildTextElement(*this, *stream);
      break;
    default:
      break;
  }
}

void BuildTextElement(field_text& field, extstream& stream) {
  extdev* device = field.Device();
  if (device == nullptr) return;
  ExtFieldData& data = field.m_FieldData;

  const bool clock = data.IsRTCData();
  // A clock text gets its width from the printed length, not from the drawn width: m_CharWidth 12
  // with 8 printed characters gives 96.
  const unsigned int width =
      clock ? TrvLabelUnsigned(std::int64_t{field.m_CharWidth} * data.m_PrintedLength) : TrvLabelUnsigned(field.m_Width);
  auto text = std::make_shared<TrvOTextElement>(device->GetElementContext(), width, field.m_CharacterHeight);
  text->name = field.m_Name;
  text->zOrder = 1;
  text->xPosition = TrvLabelUnsigned(field.m_LabelX);
  text->yPosition = TrvLabelUnsigned(std::int64_t{field.m_LabelY} + stream.VerticalOffset);
  text->transparent = false;
  text->bold = 0u;
  text->typeface = field.m_Typeface;
  text->underline = false;
  text->italic = field.m_Italic != 0;
  text->strikeout = false;
  text->characterAspect = field.m_CharacterAspect;
  text->characterHeight = field.m_CharacterHeight;
  text->characterRotation = 0u;
  text->interCharacterGap = 0u;
  text->xJustification = TrvXJustification::Left;
  text->yJustification = TrvYJustification::Middle;
  // A half-turned text is written upright, mirrored both ways.
  if (field.Quadrant() == 2) {
    text->rotation = 0;
    text->invert = true;
    text->reverse = true;
  } else {
    // Other rotations go out in tenths of a degree, not rounded to their quadrant: 100 stays 100
    // although Quadrant() gives 0.
    text->rotation = static_cast<int>(field.m_Rotation);
    text->invert = false;
    text->reverse = false;
  }
  if (field.m_Inverse != 0) {
    text->foregroundColour = 0u;
    text->background = 0xFFFFFFFFu;
  } else {
    text->foregroundColour = 0xFFFFFFFFu;
    text->background = 0u;
  }
  device->AddLabelElement(text, 0);

  // One static string is enough only for a single piece of text that is neither clock nor counter;
  // the rest needs the general content builder below.
  const bool simple = data.GetSubStrings().GetSize() <= 1 && !clock && (data.m_Flags & FIELD_FLAG_COUNTER) == 0;
  if (simple) {
    auto content = MakeStaticStringContent(*device, data.GetPrintData());
    text->contentId = ContentIdNumber(content->GetContentId());
    device->AddContent(content);
    return;
  }
  // The first callback stores the resulting content id in the element; the second gives an output
  // element the position and appearance set above.
  BuildFieldContentWith(
      *device, data, [text](ContentIdNumber id) { text->contentId = id; },
      [text](const std::shared_ptr<TrvOOutputElement>& output) { CopyTextProperties(*output, *text); });
}

void CopyTextProperties(TrvOOutputElement& output, const TrvOTextElement& text) {
  CopyPrintedElementProperties(output, text);
}
