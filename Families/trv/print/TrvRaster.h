// The fields of a stock's raster name, for example "1L16HQ0510": leading digit, print
// technology letter, dot count, quality letters, pitch in microns and length in tenths of a
// millimetre. The label code reads only the dot count.
#pragma once
#include <memory>

#include "korvane/driver_core/Measurement.h"
#include "korvane/driver_core/OString.h"

class TrvRaster {
public:
  explicit TrvRaster(const OString& rasterName);

  OString name;
  int leadingDigit = 0;
  int dotCount = 0;
  Measurement pitch;   // microns
  Measurement length;  // tenths of a millimetre
  OString qualityCode;
  int technology = -1;
  OString qualityName;
  bool valid = false;

private:
  void Parse(const OString& rasterName);
};

std::shared_ptr<TrvRaster> MakeRaster(const OString& rasterName);
