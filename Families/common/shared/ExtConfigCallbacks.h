// The job-configuration callbacks every family hands the framework, written once for a family's
// record type. Each family's extconfig.cpp keeps its own exported functions and forwards to these.
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>

#include "korvane/driver_core/prtconfig.h"

namespace korvane_family {

template <class Record>
struct ExtConfigCallbacks {
  // The size the framework works with: the record plus 8 bytes.
  static unsigned long Size() { return sizeof(Record) + 8; }

  // Allocates the record at Size() zero-filled, so bytes no reset writes start at 0 and a
  // framework copy of that size stays inside the allocation; then copies the whole size from
  // copyFrom, or resets the record when there is nothing to copy.
  static prtconfig* Create(const PrinterModel* model, const prtconfig* copyFrom) {
    const std::size_t size = Size();
    void* memory = std::calloc(1, size);
    if (!memory) throw std::bad_alloc();
    auto* config = static_cast<Record*>(memory);
    if (copyFrom)
      std::memcpy(memory, copyFrom, size);
    else
      config->Reset(model);
    return config;
  }

  static void Free(prtconfig* config) { std::free(config); }

  static void Reset(prtconfig* config, const PrinterModel* model) {
    if (config) static_cast<Record*>(config)->Reset(model);
  }

  static void Validate(prtconfig* config, const PrinterModel* model) {
    if (config) static_cast<Record*>(config)->Validate(model);
  }
};

}  // namespace korvane_family
