#include "extconfig.h"

#include <cstdlib>
#include <cstring>
#include <new>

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

// Records are allocated at the size the framework works with (the record size + 8) and
// zero-filled, so a framework copy of that size stays inside the allocation and the reserved
// bytes start at 0.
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

// The THP record has no checks.
void ValidateExtConfig(prtconfig*, const PrinterModel*) {}

unsigned long GetExtConfigSize() { return sizeof(extconfig) + 8; }

void FillThpConfigDependencies(PrtConfigDependencies& deps) {
  deps.CreateExtConfig = CreateExtConfig;
  deps.FreeExtConfig = FreeExtConfig;
  deps.ResetExtConfig = ResetExtConfig;
  deps.ValidateExtConfig = ValidateExtConfig;
  deps.GetExtConfigSize = GetExtConfigSize;
}
