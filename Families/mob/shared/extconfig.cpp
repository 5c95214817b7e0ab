#include "extconfig.h"

#include "../../common/shared/ExtConfigCallbacks.h"

namespace {
using Callbacks = korvane_family::ExtConfigCallbacks<extconfig>;
}  // namespace

void extconfig::Reset(const PrinterModel* model) {
  prtconfig::Reset(model);
  ExtConfigSignature = kSignature;
  DownloadOption = 0;
  BatchCountReset = 0;
  StrokesForwardDirection = 0;
  StrokesReverseDirection = 0;
  StrokesReverseMode = 0;
}

void extconfig::Validate(const PrinterModel* model) {
  prtconfig::Validate(model);
  if (DownloadOption != 0 && DownloadOption != 1) DownloadOption = 0;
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

void FillMobConfigDependencies(PrtConfigDependencies& deps) {
  deps.CreateExtConfig = CreateExtConfig;
  deps.FreeExtConfig = FreeExtConfig;
  deps.ResetExtConfig = ResetExtConfig;
  deps.ValidateExtConfig = ValidateExtConfig;
  deps.GetExtConfigSize = GetExtConfigSize;
}
