// The framework's box field, made from a box drawing call: its position (16-bit), size, line
// width, fill and shape.
#pragma once
#include <cstdint>

#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/prtfield.h"

class prtfield_box : public prtfield {
public:
  prtfield_box(const UTBoxData& box, FieldCollection* collection);
  ~prtfield_box() override;

  std::int16_t GetX() const { return m_X; }
  std::int16_t GetY() const { return m_Y; }
  bool IsRectangle() const { return m_Shape == 0; }
  bool IsCircle() const { return m_Shape == 1; }
  bool IsEllipse() const { return m_Shape == 2; }

  std::int16_t m_X;      // the record's position, kept in 16 bits as the framework keeps it
  std::int16_t m_Y;
  LONG m_Width;
  LONG m_Height;
  LONG m_LineWidth;
  WORD m_Fill;
  WORD m_Shape;
};
