// The MOB job-configuration record: the framework's prtconfig followed by the MOB fields, 1072
// bytes in all, and the five callbacks through which the framework creates, copies, frees,
// resets, validates and sizes it.
#pragma once
#include <cstdint>

#include "korvane/driver_core/prtconfig.h"

class PrinterModel;

class extconfig : public prtconfig {
public:
  static constexpr std::uint32_t kSignature = 0x04010430u;  // 0x04010000 + the record size

  // Base defaults, then the MOB defaults: signature, every MOB field 0 (padding untouched).
  void Reset(const PrinterModel* model);
  // Base checks, then DownloadOption turned into 0 unless it is 0 or 1. The stroke values and
  // the reverse mode are held to their ranges by their controls only.
  void Validate(const PrinterModel* model);

  std::uint16_t DownloadOption;           // 1060: 0 store and select the message, 1 store only
  std::uint8_t BatchCountReset;           // 1062: not 0: pre-select before the select
  std::uint8_t Padding1063;
  std::uint16_t StrokesForwardDirection;  // 1064: first message-offset value
  std::uint16_t StrokesReverseDirection;  // 1066: second message-offset value
  std::uint8_t StrokesReverseMode;        // 1068: not 0: the first settings group leads with 11
  std::uint8_t Padding1069[3];
};
static_assert(sizeof(extconfig) == 1072, "the MOB record is 1072 bytes");


// The callbacks of the framework's PrtConfigDependencies table, in its order.
prtconfig* CreateExtConfig(const PrinterModel* model, const prtconfig* copyFrom);
void FreeExtConfig(prtconfig* config);
void ResetExtConfig(prtconfig* config, const PrinterModel* model);
void ValidateExtConfig(prtconfig* config, const PrinterModel* model);
unsigned long GetExtConfigSize();

// Fills a table with the five callbacks above.
void FillMobConfigDependencies(PrtConfigDependencies& deps);
