// The TRV job-configuration record: the framework's prtconfig followed by the TRV fields, 1088
// bytes in all, and the five callbacks through which the framework creates, copies, frees,
// resets, validates and sizes it.
#pragma once
#include <cstdint>

#include "korvane/driver_core/prtconfig.h"

class PrinterModel;

class extconfig : public prtconfig {
public:
  static constexpr std::uint32_t kSignature = 0x04010440u;  // 0x04010000 + the record size
  static constexpr std::uint32_t kFlagBatchCountReset = 0x1u;

  // Base defaults, then the TRV defaults (signature, flags 0, default scaling and the model's
  // default stroke pitch). DownloadOption keeps what the record holds.
  void Reset(const PrinterModel* model);
  // Base checks, then the stroke pitch kept within the model's limits and DownloadOption
  // turned into 0 unless it is 0 or 1.
  void Validate(const PrinterModel* model);

  bool IsBatchCountReset() const { return (Flags & kFlagBatchCountReset) != 0; }

  std::uint8_t Unused1060[4];
  double ScalingMillimetersPerStroke;  // mm of movement per print stroke
  std::uint8_t UseDefaultScaling;      // 1: the printer's own stroke pitch
  std::uint8_t Padding1073[3];
  std::int32_t DownloadOption;         // 0 store and select the label, 1 store only
  std::uint32_t Flags;                 // bit 0 BatchCountReset: pre-select before select
  std::uint8_t Unused1084[4];
};
static_assert(sizeof(extconfig) == 1088, "the TRV record is 1088 bytes");

// The callbacks of the framework's PrtConfigDependencies table, in its order.
prtconfig* CreateExtConfig(const PrinterModel* model, const prtconfig* copyFrom);
void FreeExtConfig(prtconfig* config);
void ResetExtConfig(prtconfig* config, const PrinterModel* model);
void ValidateExtConfig(prtconfig* config, const PrinterModel* model);
unsigned long GetExtConfigSize();

// Fills a table with the five callbacks above.
void FillTrvConfigDependencies(PrtConfigDependencies& deps);

// Stroke-pitch limits of the model in millimetres per stroke. The default is the model's
// "~PrintHeadStrokePitch.Default", or the middle of minimum and maximum when it is absent.
double GetPrintHeadStrokePitchMinimum(const PrinterModel* model);
double GetPrintHeadStrokePitchMaximum(const PrinterModel* model);
double GetPrintHeadStrokePitchDefault(const PrinterModel* model);
void ClampScalingMillimetersPerStroke(extconfig& config, const PrinterModel* model);
