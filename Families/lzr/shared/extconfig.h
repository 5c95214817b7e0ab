// The LZR job-configuration record: the framework's prtconfig followed by the LZR fields, 1096
// bytes in all; the five callbacks through which the framework manages it; and the readers of
// the LZR model properties both LZR modules use.
#pragma once
#include <cstdint>

#include "korvane/driver_core/OString.h"
#include "korvane/driver_core/prtconfig.h"

class PrinterModel;

class extconfig : public prtconfig {
public:
  static constexpr std::uint32_t kSignature = 0x04010448u;  // 0x04010000 + the record size
  static constexpr std::uint32_t kPrintDayOfWeekAsCode = 0x1u;

  // Base reset, then the LZR reset values (the byte at 1072 is left as it is).
  void Reset(const PrinterModel* model);
  // Base checks; DownloadOption other than 0 or 1 and the two choice bytes other than 0, 1 or
  // 2 become 0.
  void Validate(const PrinterModel* model);

  bool PrintDayOfWeekAsCode() const { return (OptionFlags & kPrintDayOfWeekAsCode) != 0; }

  std::uint32_t Reserved1060;
  std::int32_t JobSelectOptionsDefault;
  std::uint16_t DownloadOption;  // 0 store, load and mark; 1 store only
  std::uint16_t Reserved1070;
  std::uint8_t Byte1072;         // never written by a reset
  std::uint8_t ReservedChoiceA;
  std::uint8_t ReservedChoiceB;
  std::uint8_t ReservedFlag;
  std::uint32_t OptionFlags;     // bit 0 PrintDayOfWeekAsCode
  std::uint32_t TextParameterSets;
  std::uint32_t Barcode1DParameterSets;
  std::uint32_t Barcode2DParameterSets;
  std::uint32_t DrawingParameterSets;
};
static_assert(sizeof(extconfig) == 1096, "the LZR record is 1096 bytes");

// The callbacks of the framework's PrtConfigDependencies table, in its order.
prtconfig* CreateExtConfig(const PrinterModel* model, const prtconfig* copyFrom);
void FreeExtConfig(prtconfig* config);
void ResetExtConfig(prtconfig* config, const PrinterModel* model);
void ValidateExtConfig(prtconfig* config, const PrinterModel* model);
unsigned long GetExtConfigSize();
void FillLzrConfigDependencies(PrtConfigDependencies& deps);

// The id a set-id field holds after a reset: that of the empty name, which names no stored set.
std::uint32_t EmptyNameParameterSetId();

// Model properties ("Features" unless said otherwise); a missing key gives the default.
int GetLaserMarkerWaveformDefault(const PrinterModel* model);      // 0
int GetLaserMarkerLaserPowerDefault(const PrinterModel* model);    // 90
int GetLaserMarkerJumpDelayDefault(const PrinterModel* model);     // 100
int GetLaserMarkerJumpSpeedDefault(const PrinterModel* model);     // 7000
int GetLaserMarkerMarkDelayDefault(const PrinterModel* model);     // 100
int GetLaserMarkerMarkSpeedDefault(const PrinterModel* model);     // 6000
int GetLaserMarkerMaxVectorDefault(const PrinterModel* model);     // 250
int GetLaserMarkerOnDelayDefault(const PrinterModel* model);       // 70
int GetLaserMarkerOffDelayDefault(const PrinterModel* model);      // 110
// From the period "~LaserMarker.Period.default" (30): 0 for a period of 0, else
// round(1000000 / period).
int GetLaserMarkerFrequencyDefault(const PrinterModel* model);
int GetLaserMarkerPolygonDelayDefault(const PrinterModel* model);  // 20
int GetLaserMarkerPassCountDefault(const PrinterModel* model);     // 0
int GetLaserMarkerPassLengthLimitDefault(const PrinterModel* model);  // 0
OString GetLaserMarkerLaserType(const PrinterModel* model);        // "CO2Generic"
int GetTextProportionalSpacePct(const PrinterModel* model);        // "Drawing", 30
bool GetRealTimeClockDateformatMMyy(const PrinterModel* model);    // true
// Whether a "CParamDelays" element carries the power, the waveform and the period (false).
bool GetLaserMarkerHasLaserPower(const PrinterModel* model);
bool GetLaserMarkerHasWaveform(const PrinterModel* model);
bool GetLaserMarkerHasPeriod(const PrinterModel* model);
// The frequency of a pulse period: 0 for 0, else round(1000000 / period).
int FrequencyFromPeriod(int period);
