/*
 * Resets and validates the TRV job record and fills the function table through which it is
 * managed. The stroke-pitch limits come from the model's properties as measurements and are turned
 * from microns into millimetres. Reset stores the default pitch, and Validate forces a stored
 * pitch back between the limits. Both run the base class's step first and then handle the TRV
 * fields.
 */
#include "extconfig.h"

#include "../../common/shared/ExtConfigCallbacks.h"

#include "korvane/driver_core/PrinterModel.h"

namespace {
using Callbacks = korvane_family::ExtConfigCallbacks<extconfig>;

// A null model reads like a missing property: both give a default-made Measurement.
Measurement StrokePitch(const PrinterModel* model, const char* key) {
  if (!model) return Measurement();
  return model->GetPropertyMeasurement("Model", key, Measurement());
}

}  // namespace

double GetPrintHeadStrokePitchMinimum(const PrinterModel* model) {
  return static_cast<double>(StrokePitch(model, "~PrintHeadStrokePitch.Minimum").Microns()) / 1000.0;
}

double GetPrintHeadStrokePitchMaximum(const PrinterModel* model) {
  return static_cast<double>(StrokePitch(model, "~PrintHeadStrokePitch.Maximum").Microns()) / 1000.0;
}

double GetPrintHeadStrokePitchDefault(const PrinterModel* model) {
  const Measurement value = StrokePitch(model, "~PrintHeadStrokePitch.Default");
  // A default equal to a default-made Measurement counts as absent. Limits of 0.1 and 0.3 mm then
  // give 0.2.
  if (value.Microns() == Measurement().Microns())
    return (GetPrintHeadStrokePitchMinimum(model) + GetPrintHeadStrokePitchMaximum(model)) * 0.5;
  return static_cast<double>(value.Microns()) / 1000.0;
}

// With a null model both limits are the same, so the pitch ends up at that single value.
void ClampScalingMillimetersPerStroke(extconfig& config, const PrinterModel* model) {
  const double min = GetPrintHeadStrokePitchMinimum(model);
  const double max = GetPrintHeadStrokePitchMaximum(model);
  // Written as "not at or above the minimum" so that a record holding NaN is brought into range too.
  if (!(config.ScalingMillimetersPerStroke >= min))
    config.ScalingMillimetersPerStroke = min;
  else if (config.ScalingMillimetersPerStroke > max)
    config.ScalingMillimetersPerStroke = max;
}

void extconfig::Reset(const PrinterModel* model) {
  // The base goes first so that the TRV values set below are the ones that stay.
  prtconfig::Reset(model);
  ExtConfigSignature = kSignature;
  Flags = 0;
  UseDefaultScaling = 1;
  ScalingMillimetersPerStroke = GetPrintHeadStrokePitchDefault(model);
}

void extconfig::Validate(const PrinterModel* model) {
  prtconfig::Validate(model);
  ClampScalingMillimetersPerStroke(*this, model);
  if (DownloadOption != 0 && DownloadOption != 1) DownloadOption = 0;
}

// The callbacks are the shared ones for this family's record: allocated zero-filled at the
// record size + 8, copied whole, reset and validated only when given a record.
prtconfig* CreateExtConfig(const PrinterModel* model, const prtconfig* copyFrom) {
  return Callbacks::Create(model, copyFrom);
}

// Takes records made by CreateExtConfig; both go through the same Callbacks class, so allocation
// and release match.
void FreeExtConfig(prtconfig* config) { Callbacks::Free(config); }

void ResetExtConfig(prtconfig* config, const PrinterModel* model) { Callbacks::Reset(config, model); }

void ValidateExtConfig(prtconfig* config, const PrinterModel* model) { Callbacks::Validate(config, model); }

unsigned long GetExtConfigSize() { return Callbacks::Size(); }

void FillTrvConfigDependencies(PrtConfigDependencies& deps) {
  deps.CreateExtConfig = CreateExtConfig;
  deps.FreeExtConfig = FreeExtConfig;
  deps.ResetExtConfig = ResetExtConfig;
  deps.ValidateExtConfig = ValidateExtConfig;
  deps.GetExtConfigSize = GetExtConfigSize;
}
