// The framework's line field, made from a line drawing call: its position (16-bit), length,
// thickness and whether it runs vertically.
#pragma once
#include <cstdint>

#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/prtfield.h"

class prtfield_line : public prtfield {
public:
  prtfield_line(const UTLineData& line, FieldCollection* collection);
  ~prtfield_line() override;

  std::int16_t GetX() const { return m_X; }
  std::int16_t GetY() const { return m_Y; }
  // The end point of a diagonal line.
  LONG GetX2() const { return m_X2; }
  LONG GetY2() const { return m_Y2; }

  std::int16_t m_X;      // the record's position, kept in 16 bits as the framework keeps it
  std::int16_t m_Y;
  LONG m_Length;
  LONG m_Thickness;
  WORD m_Vertical;       // not 0: the line runs along y
  WORD m_Diagonal;
  LONG m_X2;
  LONG m_Y2;
};
