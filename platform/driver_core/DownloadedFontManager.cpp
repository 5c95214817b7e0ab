/*
 * Keeps a printer model's fonts, each with a present flag; Load rebuilds the list, and the setters
 * change flags only on fonts already in it.
 */
#include "korvane/driver_core/DownloadedFontManager.h"

#include "korvane/driver_core/PrinterModel.h"

void DownloadedFontManager::Load(const PrinterModel* model) {
  fonts_.clear();
  // A null model still counts as a load and leaves the list empty.
  ++loads_;
  loaded_ = true;
  if (model == nullptr) return;
  PrinterModelFontList list;
  list.Initialize(model);
  for (const PrinterModelFont& font : list) fonts_.push_back({font.GetFaceName(), font.GetFontSelect(), false});
}

void DownloadedFontManager::SetAllNotPresent() {
  for (Font& font : fonts_) font.present = false;
}

void DownloadedFontManager::SetPresent(const OString& faceName, bool present) {
  for (Font& font : fonts_) {
    if (font.faceName.CompareNoCase(faceName) == 0) font.present = present;
  }
}
