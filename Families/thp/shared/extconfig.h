// The THP job-configuration record: the framework's prtconfig followed by the THP fields, 1108
// bytes in all, and the five callbacks through which the framework creates, copies, frees,
// resets, validates and sizes it.
#pragma once
#include <cstdint>

#include "korvane/driver_core/prtconfig.h"

class PrinterModel;

class extconfig : public prtconfig {
public:
  static constexpr std::uint32_t kSignature = 0x04010454u;  // 0x04010000 + the record size
  // Bit 1 of the base-owned word at byte 1028: the page trailer's settings block says "on".
  static constexpr std::uint32_t kTrailerSettingsBit = 0x2u;

  // Base defaults, then the THP defaults: signature, the word at 1060 (PrintOption) 0,
  // PictureFormat 1.
  void Reset(const PrinterModel* model);
  // The base-owned 32-bit word at byte 1028.
  std::uint32_t BaseWord1028() const;

  std::uint8_t PrintOption;     // 1060: 0 or 1, written into the design header
  std::uint8_t Padding1061[3];
  std::uint32_t PictureFormat;  // 1064: 1 (PCX)
  std::uint8_t Reserved1068[40];
};
static_assert(sizeof(extconfig) == 1108, "the THP record is 1108 bytes");

// The callbacks of the framework's PrtConfigDependencies table, in its order.
prtconfig* CreateExtConfig(const PrinterModel* model, const prtconfig* copyFrom);
void FreeExtConfig(prtconfig* config);
void ResetExtConfig(prtconfig* config, const PrinterModel* model);
void ValidateExtConfig(prtconfig* config, const PrinterModel* model);
unsigned long GetExtConfigSize();

// Fills a table with the five callbacks above.
void FillThpConfigDependencies(PrtConfigDependencies& deps);
