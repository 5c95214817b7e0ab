// What the emulated TRV printer reports about itself: its state, active faults, print counters and
// selected job (the status replies), and its identity, hours, levels, default label store and name
// lists (the information replies). Tests change it through TrvPrinterInfoOf(engine).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TrvEngine.h"

namespace emu {

struct TrvFaultEntry {
  std::uint16_t number = 0;
  std::uint16_t level = 0;  // 0 and 1 are the printer's two fault levels
};

struct TrvPrinterInfo {
  // Status.
  std::uint32_t state = 3;
  std::vector<TrvFaultEntry> faults;
  std::uint32_t overallPrintCount = 0;
  std::uint32_t selectedJobPrintCount = 0;
  // The selected job's name; when unset, the name of the engine's selected label.
  std::optional<std::string> selectedJob;

  // Information. The identity is a text when identityText is set, otherwise a model code.
  std::optional<std::string> identityText;
  std::uint8_t modelCode = 1;
  std::uint16_t hoursRemaining = 1200;
  std::uint8_t inkLevel = 80;
  std::uint8_t solventLevel = 65;
  std::uint8_t inkState = 1;
  std::string defaultStore = "\\[DefaultStore]\\Labels";
  // The labels of a store are the files stored directly in it; extraLabels are listed too.
  std::vector<std::string> extraLabels;
  std::vector<std::string> names5041;
  std::vector<std::string> names11601;
  // Messages the printer does not know: answered with a general response "PROPERTYNOT_SUPPORTED".
  std::vector<std::uint32_t> unsupported;
};

TrvPrinterInfo& TrvPrinterInfoOf(TrvEngine& engine);

// Options of printer-emulator's TRV family (TrvFamily.cpp) that set what the printer reports:
//   --state N  --fault-entry NUMBER[:LEVEL]  --print-count OVERALL[:SELECTED]  --job NAME
//   --identity TEXT  --model-code N  --hours N  --ink N  --solvent N  --ink-state N
//   --default-store NAME  --label NAME  --names-5041 A,B,...  --names-11601 A,B,...
// --fault-entry and --label may repeat. IsTrvPrinterInfoOption tells whether an option is one of
// these (each takes a value); ApplyTrvPrinterInfoOption answers false with a reason for a bad value.
bool IsTrvPrinterInfoOption(const std::string& option);
bool ApplyTrvPrinterInfoOption(TrvPrinterInfo& info, const std::string& option, const std::string& value,
                               std::string* error);

// The label names stored directly in a store ("\store\name" paths of the engine), then the extras.
std::vector<std::string> TrvStoreLabels(TrvEngine& engine, const std::string& store);

}  // namespace emu
