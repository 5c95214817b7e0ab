// Drives a device through a print job the way the framework does: the job's counts and names
// are set on the device, then InitJob, StartJob; for every page StartPage, PreparePage, the
// page's drawing calls, Phase(-2), EndPage; then EndJob. The drawing calls are plain functions
// on the device, so callers build them from their own records.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "korvane/driver_core/OString.h"
#include "korvane/driver_core/prtstream.h"

class prtdev;

struct JobPage {
  int pageType = 0;
  std::vector<std::function<void(prtdev&)>> draws;
};

struct JobDescription {
  OString documentName;
  std::uint32_t copies = 1;
  std::uint32_t serialCount = 1;
  std::uint32_t prescaler = 0;
  std::optional<bool> serialized;  // default: serial count above 1
  std::uint8_t batchFlags[2] = {0, 0};
  OString stockName;               // empty: the model's current stock
  std::vector<JobPage> pages;
};

class JobRunner {
public:
  // Runs the job on the device. When sink is given, the device's stream delivers its units
  // there. A device without a stream still runs (its output is lost, as on the framework).
  static void Run(prtdev& device, const JobDescription& job, IUnitSink* sink = nullptr);
};
