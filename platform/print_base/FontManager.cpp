/*
 * Reads a font's dot height from its comma-separated select string and finds fonts by index or
 * height.
 */
#include "korvane/print_base/FontManager.h"

FontMetrics::FontMetrics(OString faceName, OString fontSelect)
    : faceName_(std::move(faceName)), fontSelect_(std::move(fontSelect)) {
  OStringArray items;
  if (items.Split(fontSelect_, OString(",")) >= 2) {
    // The second item is the height: "A,24" gives 24, and a negative number gives 0.
    long h = items[1].ToLong(0);
    heightDots_ = h > 0 ? static_cast<int>(h) : 0;
  }
}

const FontMetrics* FontManager::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return fonts_[static_cast<std::size_t>(index)].get();
}

// Returns the tallest font not above the limit, the first among equals, or null.
FontMetrics* FontManager::FindBestMatchingRasterFontByHeight(int dots) const {
  FontMetrics* best = nullptr;
  for (const auto& f : fonts_) {
    if (f->GetHeightInDots() > dots) continue;
    if (best == nullptr || f->GetHeightInDots() > best->GetHeightInDots()) best = f.get();
  }
  return best;
}
