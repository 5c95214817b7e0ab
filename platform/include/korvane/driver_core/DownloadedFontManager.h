// The fonts that a printer model can receive by download, with whether each is known to be
// present in the printer.
#pragma once
#include <vector>

#include "korvane/driver_core/OString.h"

// Framework classes are shared by every module in the process.
#pragma GCC visibility push(default)

class PrinterModel;

class DownloadedFontManager {
public:
  struct Font {
    OString faceName;
    OString fontSelect;
    bool present = false;
  };

  // Reads the model's fonts (its printer font list); a null model gives none.
  void Load(const PrinterModel* model);
  void SetAllNotPresent();
  void SetPresent(const OString& faceName, bool present);
  const std::vector<Font>& GetFonts() const { return fonts_; }
  bool IsLoaded() const { return loaded_; }
  int GetLoadCount() const { return loads_; }

private:
  std::vector<Font> fonts_;
  bool loaded_ = false;
  int loads_ = 0;
};

#pragma GCC visibility pop
