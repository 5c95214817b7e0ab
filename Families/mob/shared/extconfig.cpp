#include "extconfig.h"

#include <cstdlib>
#include <cstring>
#include <new>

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

// Records are allocated at the size the framework works with (the record size + 8) and
// zero-filled, and a copy takes that whole size, so the padding and the trailing bytes are
// never left as the allocation had them and a framework copy stays inside the allocation.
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

void FillMobConfigDependencies(PrtConfigDependencies& deps) {
  deps.CreateExtConfig = CreateExtConfig;
  deps.FreeExtConfig = FreeExtConfig;
  deps.ResetExtConfig = ResetExtConfig;
  deps.ValidateExtConfig = ValidateExtConfig;
  deps.GetExtConfigSize = GetExtConfigSize;
}
