// Rectangles, circles, ellipses and lines of the page: "CObjRect" and "CObjKreis" objects of the
// laser project (a line is a rectangle as long as the line, its border half its thickness).
#pragma once
#include <cstdint>

#include "korvane/print_base/prtfield_box.h"
#include "korvane/print_base/prtfield_line.h"

class extdev;

class field_box : public prtfield_box {
public:
  // Geometry in map units (the device converts the drawing record).
  field_box(const UTBoxData& box, FieldCollection* collection, extdev* device);
  ~field_box() override;
  void Phase(int phase) override;

  std::int32_t BorderWidth = 0;

private:
  extdev* device_;
};

class field_line : public prtfield_line {
public:
  field_line(const UTLineData& line, FieldCollection* collection, extdev* device);
  ~field_line() override;
  void Phase(int phase) override;

  std::int32_t Length = 0;
  std::int32_t Thickness = 0;
  bool Vertical = false;

private:
  extdev* device_;
};

// The number of passes that mark a width of w map units: w in printer dots, rounded up; with no
// map resolution w itself (it is then in dots).
std::int64_t PassCount(std::int64_t width, long xResolution, long mapResolution);
