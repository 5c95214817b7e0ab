// The framework's text field: a text drawing call's geometry, font and field data, read by the
// family's text field that derives from it.
#pragma once
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/prtfield.h"

class prtfield_text : public prtfield {
public:
  prtfield_text(const TextData& data, FieldCollection* collection);
  ~prtfield_text() override;

  LONG GetX() const { return m_X; }
  LONG GetY() const { return m_Y; }
  LONG GetWidth() const { return m_Width; }
  LONG GetHeight() const { return m_Height; }
  WORD GetRotation() const { return m_Rotation; }
  // "typeface,height in dots,aspect" of the printer font the drawing chose.
  const OString& GetFontSelect() const { return m_FontSelect; }
  // The file name of the downloaded font the text uses; empty for resident fonts.
  const OString& GetFileID() const { return m_FileID; }
  // The description of the field's data (FieldData::Set reads it).
  const FieldDataDescription& GetFieldDataDescription() const { return m_FieldDataDescription; }

  // Copied from the drawing record; see TextData.
  LONG m_X;
  LONG m_Y;
  LONG m_Width;
  LONG m_Height;
  WORD m_Rotation;  // tenths of a degree
  LONG m_FontSize;
  DWORD m_WidthFactor;
  LONG m_FontHeight;
  LONG m_FontWidth;
  LONG m_CharWidth;
  BYTE m_Italic;
  BYTE m_Inverse;
  BYTE m_FixedPitch;
  BYTE m_Serialized;
  BYTE m_Bold;
  BYTE m_Underline;
  BYTE m_Strikeout;
  LONG m_SerialStep;
  OString m_Text;
  OString m_FaceName;
  OString m_FontSelect;
  OString m_FileID;
  FieldDataDescription m_FieldDataDescription;
};
