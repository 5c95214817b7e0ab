/*
 * Gives the family's extended configuration record its starting values, corrects out-of-range
 * choices, and exposes both steps through callbacks that FillLzrConfigDependencies puts into the
 * caller's table. It also reads the laser defaults from the model's "Features" properties, which
 * the ParameterSet constructor and ReadParameterSet use. Every reader accepts a null model and
 * then returns its fallback. Frequency has no default key of its own and is derived from a period.
 */
#include "extconfig.h"

#include "../../common/shared/ExtConfigCallbacks.h"

#include <cmath>
#include <limits>

#include "korvane/driver_core/PrinterModel.h"
#include "korvane/driver_core/Utility.h"

namespace {
using Callbacks = korvane_family::ExtConfigCallbacks<extconfig>;

int FeatureInt(const PrinterModel* model, const char* key, int fallback) {
  return model ? model->GetPropertyInt("Features", key, fallback) : fallback;
}

bool FeatureBool(const PrinterModel* model, const char* key, bool fallback) {
  return model ? model->GetPropertyBool("Features", key, fallback) : fallback;
}

}  // namespace

// The CRC starts at 0 as in ParameterSetId, but no name is fed in.
std::uint32_t EmptyNameParameterSetId() {
  CRC32_Calculator crc(0);
  return crc.CRC32(true);
}

void extconfig::Reset(const PrinterModel* model) {
  // The base part is reset first; the lines below then fill in this family's fields.
  prtconfig::Reset(model);
  ExtConfigSignature = kSignature;
  Reserved1060 = 0;
  JobSelectOptionsDefault = FeatureInt(model, "~JobSelect.Options.Defaults", 0);
  DownloadOption = 0;
  Reserved1070 = 0;
  ReservedChoiceA = 0;
  ReservedChoiceB = 0;
  // Unlike the other reserved fields, this one starts at 1.
  ReservedFlag = 1;
  OptionFlags = 0;
  // All four parameter-set references start with the same id, the one computed without a name.
  const std::uint32_t none = EmptyNameParameterSetId();
  TextParameterSets = none;
  Barcode1DParameterSets = none;
  Barcode2DParameterSets = none;
  DrawingParameterSets = none;
}

void extconfig::Validate(const PrinterModel* model) {
  prtconfig::Validate(model);
  // A value outside the accepted choices goes back to the one Reset gives; it is not moved to the
  // nearest valid one.
  if (DownloadOption != 0 && DownloadOption != 1) DownloadOption = 0;
  // The values 0 to 2 pass and a 3 becomes 0.
  if (ReservedChoiceA > 2) ReservedChoiceA = 0;
  if (ReservedChoiceB > 2) ReservedChoiceB = 0;
}

// The callbacks are the shared ones for this family's record: allocated zero-filled at the
// record size + 8, copied whole, reset and validated only when given a record.
prtconfig* CreateExtConfig(const PrinterModel* model, const prtconfig* copyFrom) {
  return Callbacks::Create(model, copyFrom);
}

void FreeExtConfig(prtconfig* config) { Callbacks::Free(config); }

void ResetExtConfig(prtconfig* config, const PrinterModel* model) { Callbacks::Reset(config, model); }

void ValidateExtConfig(prtconfig* config, const PrinterModel* model) { Callbacks::Validate(config, model); }

unsigned long GetExtConfigSize() { return Callbacks::Size(); }

// Sets these five entries and leaves the rest of deps as the caller had it.
void FillLzrConfigDependencies(PrtConfigDependencies& deps) {
  deps.CreateExtConfig = CreateExtConfig;
  deps.FreeExtConfig = FreeExtConfig;
  deps.ResetExtConfig = ResetExtConfig;
  deps.ValidateExtConfig = ValidateExtConfig;
  deps.GetExtConfigSize = GetExtConfigSize;
}

// The fallbacks here equal the initial values of the ParameterSet members, so a model without
// these keys gives the same numbers as the plain set. Change both together.
int GetLaserMarkerWaveformDefault(const PrinterModel* m) { return FeatureInt(m, "~LaserMarker.Waveform.default", 0); }
int GetLaserMarkerLaserPowerDefault(const PrinterModel* m) { return FeatureInt(m, "~LaserMarker.LaserPower.default", 90); }
int GetLaserMarkerJumpDelayDefault(const PrinterModel* m) { return FeatureInt(m, "~LaserMarker.JumpDelay.default", 100); }
int GetLaserMarkerJumpSpeedDefault(const PrinterModel* m) { return FeatureInt(m, "~LaserMarker.JumpSpeed.default", 7000); }
int GetLaserMarkerMarkDelayDefault(const PrinterModel* m) { return FeatureInt(m, "~LaserMarker.MarkDelay.default", 100); }
int GetLaserMarkerMarkSpeedDefault(const PrinterModel* m) { return FeatureInt(m, "~LaserMarker.MarkSpeed.default", 6000); }
int GetLaserMarkerMaxVectorDefault(const PrinterModel* m) { return FeatureInt(m, "~LaserMarker.MaxVector.default", 250); }
int GetLaserMarkerOnDelayDefault(const PrinterModel* m) { return FeatureInt(m, "~LaserMarker.OnDelay.default", 70); }
int GetLaserMarkerOffDelayDefault(const PrinterModel* m) { return FeatureInt(m, "~LaserMarker.OffDelay.default", 110); }
int GetLaserMarkerPolygonDelayDefault(const PrinterModel* m) { return FeatureInt(m, "~LaserMarker.PolygonDelay.default", 20); }
int GetLaserMarkerPassCountDefault(const PrinterModel* m) { return FeatureInt(m, "~LaserMarker.PassCount.default", 0); }
int GetLaserMarkerPassLengthLimitDefault(const PrinterModel* m) {
  return FeatureInt(m, "~LaserMarker.PassLengthLimit.default", 0);
}

int FrequencyFromPeriod(int period) {
  // Checked before the division, because dividing a double by zero would give infinity, which the
  // bound below would turn into the largest int.
  if (period == 0) return 0;
  // Dividing as double keeps the fraction for rounding: a period of 30 gives 33333.33 and so
  // 33333, and 128 gives 7812.5 and so 7813. Halves round away from zero.
  const double f = std::round(1000000.0 / static_cast<double>(period));
  // A negative period gives a negative frequency, as the division does; nothing leaves the int range.
  if (f >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (f <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

int GetLaserMarkerFrequencyDefault(const PrinterModel* m) {
  // The fallback period of 30 yields 33333, the initial Frequency of a plain ParameterSet.
  return FrequencyFromPeriod(FeatureInt(m, "~LaserMarker.Period.default", 30));
}

OString GetLaserMarkerLaserType(const PrinterModel* m) {
  return m ? m->GetPropertyString("Features", "~LaserMarker.LaserType", "CO2Generic") : OString("CO2Generic");
}

int GetTextProportionalSpacePct(const PrinterModel* m) {
  // This value is in the "Drawing" group, so FeatureInt, which is tied to "Features", can't read
  // it.
  return m ? m->GetPropertyInt("Drawing", "~Text.Proportional.SpacePct", 30) : 30;
}

// Missing means true here, while the three readers below take a missing key as false.
bool GetRealTimeClockDateformatMMyy(const PrinterModel* m) { return FeatureBool(m, "~RealTimeClock.Dateformat.MMyy", true); }
// These three read the same keys, with the same false fallback, as the HasLaserMarker readers in
// ParameterSetStore.cpp; a changed key has to change in both places.
bool GetLaserMarkerHasLaserPower(const PrinterModel* m) { return FeatureBool(m, "~LaserMarker.LaserPower", false); }
bool GetLaserMarkerHasWaveform(const PrinterModel* m) { return FeatureBool(m, "~LaserMarker.Waveform", false); }
bool GetLaserMarkerHasPeriod(const PrinterModel* m) { return FeatureBool(m, "~LaserMarker.Period", false); }
