#include "extconfig.h"

#include "../../common/shared/ExtConfigCallbacks.h"

#include <cstring>

namespace {
using Callbacks = korvane_family::ExtConfigCallbacks<extconfig>;
}  // namespace

void extconfig::Reset(const PrinterModel* model) {
  prtconfig::Reset(model);
  ExtConfigSignature = kSignature;
  const std::uint32_t zero = 0;  // the reset stores a 32-bit 0 at 1060
  std::memcpy(&PrintOption, &zero, sizeof zero);
  PictureFormat = 1;
}

std::uint32_t extconfig::BaseWord1028() const {
  std::uint32_t word;
  std::memcpy(&word, BaseOwned, sizeof word);
  return word;
}

// The callbacks are the shared ones for this family's record: allocated zero-filled at the
// record size + 8, copied whole, reset only when given a record.
prtconfig* CreateExtConfig(const PrinterModel* model, const prtconfig* copyFrom) {
  return Callbacks::Create(model, copyFrom);
}

void FreeExtConfig(prtconfig* config) { Callbacks::Free(config); }

void ResetExtConfig(prtconfig* config, const PrinterModel* model) { Callbacks::Reset(config, model); }

// The THP record has no checks.
void ValidateExtConfig(prtconfig*, const PrinterModel*) {}

unsigned long GetExtConfigSize() { return Callbacks::Size(); }

void FillThpConfigDependencies(PrtConfigDependencies& deps) {
  deps.CreateExtConfig = CreateExtConfig;
  deps.FreeExtConfig = FreeExtConfig;
  deps.ResetExtConfig = ResetExtConfig;
  deps.ValidateExtConfig = ValidateExtConfig;
  deps.GetExtConfigSize = GetExtConfigSize;
}
