// Converts a bitmap drawing into the device's 1-bit rows at the destination size (nearest
// neighbour), and hands them to the SBITMAP record, whose caller may take them over.
#pragma once
#include "korvane/print_base/DrawingRecords.h"

class prtdev;

class TransformGraphics {
public:
  // mode 0: 1-bit rows as the source shows them (a set bit black).
  TransformGraphics(prtdev* device, SBITMAP& bitmap, int mode);

  // True when the drawing gave rows (a source with pixels and a destination size above 0).
  bool HasGraphic() const { return hasGraphic_; }
  LONG GetGraphicByteWidth() const { return byteWidth_; }
  LONG GetGraphicWidth() const { return width_; }
  LONG GetGraphicHeight() const { return height_; }
  // Position on the page in dots; the argument selects the origin (0: top left).
  LONG GetX(int origin) const;
  LONG GetY(int origin) const;

private:
  bool hasGraphic_ = false;
  LONG byteWidth_ = 0;
  LONG width_ = 0;
  LONG height_ = 0;
  LONG x_ = 0;
  LONG y_ = 0;
};
