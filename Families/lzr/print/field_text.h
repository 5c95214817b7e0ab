// A text of the page: a "CObjText" object in the laser project, followed by the "Clock"
// elements of its clock parts and, for a serial text, its "Counters" element.
#pragma once
#include <cstdint>

#include "LzrFieldData.h"

#include "korvane/print_base/prtfield_text.h"

class extdev;

class field_text : public prtfield_text {
public:
  field_text(const TextData& data, FieldCollection* collection, extdev* device);
  ~field_text() override;
  // -2: the sub-strings and the geometry in map units; -1: the object and its elements.
  void Phase(int phase) override;

  extdev* Device() const { return device_; }
  ExtFieldData& GetFieldData() { return data_; }
  std::int32_t MapX() const { return x_; }
  std::int32_t MapY() const { return y_; }
  std::int32_t MapWidth() const { return width_; }
  std::int32_t MapHeight() const { return height_; }
  std::int32_t PrintedLength() const { return printedLength_; }

private:
  void ComputeGeometry();
  void WriteObject();

  extdev* device_;
  ExtFieldData data_;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int32_t charWidth_ = 0;
  std::int32_t printedLength_ = 0;
  float spacing_ = 0.0f;
};

// The common-block scales of a text: ScaleY from the font size (1/256 point), ScaleX from it and
// the 16.16 width factor, narrowed for a fixed-pitch font (k characters in a width of w map
// units).
float TextScaleY(std::int32_t fontSize);
float TextScaleX(float scaleY, std::uint32_t widthFactor);
float NarrowFixedPitch(float scaleX, float spacing, std::int64_t characters, std::int32_t width);
// -(rotation / 10) degrees in radians.
double TextRadiant(std::uint16_t rotation);
