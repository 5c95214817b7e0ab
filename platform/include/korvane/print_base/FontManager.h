// The framework's raster-font catalogue for a device: every resident font with its face name,
// font-select string ("typeface,height in dots,aspect") and height in dots.
#pragma once
#include <memory>
#include <vector>

#include "korvane/driver_core/OString.h"

class FontMetrics {
public:
  // The height in dots is read from the second item of the font-select string (0 when absent).
  FontMetrics(OString faceName, OString fontSelect);

  const OString& GetFaceName() const { return faceName_; }
  const OString& GetFontSelect() const { return fontSelect_; }
  int GetHeightInDots() const { return heightDots_; }

private:
  OString faceName_;
  OString fontSelect_;
  int heightDots_ = 0;
};

class FontManager {
public:
  void Add(const FontMetrics& font) { fonts_.push_back(std::make_unique<FontMetrics>(font)); }
  int GetCount() const { return static_cast<int>(fonts_.size()); }
  const FontMetrics* GetAt(int index) const;

  // The tallest font whose height is at most `dots` (the first of equal ones); null when every
  // font is taller or there is none. The manager keeps ownership.
  FontMetrics* FindBestMatchingRasterFontByHeight(int dots) const;

private:
  std::vector<std::unique_ptr<FontMetrics>> fonts_;
};
