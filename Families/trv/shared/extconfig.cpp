#include "extconfig.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "korvane/driver_core/PrinterModel.h"

namespace {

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
  if (value.Microns() == Measurement().Microns())
    return (GetPrintHeadStrokePitchMinimum(model) + GetPrintHeadStrokePitchMaximum(model)) * 0.5;
  return static_cast<double>(value.Microns()) / 1000.0;
}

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

// Records are allocated at the size the framework works with (the record size + 8) and
// zero-filled, so fields no reset sets (DownloadOption) start at 0, and a framework copy of
// that size stays inside the allocation.
prtconfig* CreateExtConfig(const PrinterModel* model, const prtconfig* copyFrom) {
  const std::size_t size = GetExtConfigSize();
  void* memory = std::calloc(1, size);
  if (!memory) throw std::bad_alloc();
  auto* config = static_cast<extconfig*>(memory);
  if (copyFrom)
    std::memcpy(memory, copyFrom, size);
  else
    config->Reset(model);
  return config;
}

void FreeExtConfig(prtconfig* config) { std::free(config); }

void ResetExtConfig(prtconfig* config, const PrinterModel* model) {
  if (config) static_cast<extconfig*>(config)->Reset(model);
}

void ValidateExtConfig(prtconfig* config, const PrinterModel* model) {
  if (config) static_cast<extconfig*>(config)->Validate(model);
}

unsigned long GetExtConfigSize() { return sizeof(extconfig) + 8; }

void FillTrvConfigDependencies(PrtConfigDependencies& deps) {
  deps.CreateExtConfig = CreateExtConfig;
  deps.FreeExtConfig = FreeExtConfig;
  deps.ResetExtConfig = ResetExtConfig;
  deps.ValidateExtConfig = ValidateExtConfig;
  deps.GetExtConfigSize = GetExtConfigSize;
}
