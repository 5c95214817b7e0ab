// What the render benchmarks share: the print module's entry points, the family's sample model
// loaded once, a job run through a device the module makes, and the lines that compare the
// module to its floor at each job size.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "BenchSummary.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/JobRunner.h"
#include "korvane/print_base/PrintModuleEntry.h"


namespace bench {

using Unit = std::vector<std::uint8_t>;

// The model of models/<file> under the source tree, made on the first call (one family a
// benchmark executable); exits when the file does not load.
inline PrinterModel* SampleModel(const char* file) {
  static PrinterModel* model = [file] {
    PrinterInfo info;
    OString error;
    const std::string path = std::string(KORVANE_SOURCE_DIR) + "/models/" + file;
    if (!PrinterInfo::LoadFromFile(path, info, &error)) {
      std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), error.ToUtf8().c_str());
      std::exit(1);
    }
    return CreatePrinterModel(info);
  }();
  return model;
}

// The units a job gives on a fresh device of the model, in order.
inline std::vector<Unit> RunJob(PrinterModel* model, const JobDescription& job) {
  prtdev* device = CreatePrtDev(model);
  VectorUnitSink sink;
  JobRunner::Run(*device, job, &sink);
  DestroyPrtDev(&device);
  return std::move(sink.units);
}

// One line per job size of <module>/<n> beside <floor>/<n>: the ratio, the last size against
// its target.
inline void PrintSizeRatios(const KeepingReporter& r, const char* module, const char* floor, const char* items,
                            std::vector<const char*> sizes, double target) {
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const std::string what = std::string("render ") + sizes[i] + " " + items;
    const double code = r.Ns(std::string(module) + "/" + sizes[i]);
    const double base = r.Ns(std::string(floor) + "/" + sizes[i]);
    if (i + 1 == sizes.size())
      PrintRatio(what.c_str(), code, base, target);
    else if (code >= 0 && base > 0)
      std::printf("%-40s %8.2f x floor\n", what.c_str(), code / base);
  }
}

// How the module's time grows from one job size to a larger one; with a floor, the floor's own
// growth beside it, which shows what the memory hierarchy adds to a job that outgrows the caches.
inline void PrintGrowth(const KeepingReporter& r, const char* module, const char* floor, const char* from,
                        const char* to, const char* items) {
  const double m0 = r.Ns(std::string(module) + "/" + from), m1 = r.Ns(std::string(module) + "/" + to);
  if (m0 <= 0 || m1 <= 0) return;
  const std::string what = std::string("render time ") + from + " -> " + to + " " + items;
  const double times = std::stod(to) / std::stod(from);
  if (floor == nullptr) {
    std::printf("%-40s %8.2f x   (%s x %.0f)\n", what.c_str(), m1 / m0, items, times);
    return;
  }
  const double f0 = r.Ns(std::string(floor) + "/" + from), f1 = r.Ns(std::string(floor) + "/" + to);
  if (f0 <= 0 || f1 <= 0) return;
  std::printf("%-40s %8.2f x   (floor %.2f x; %s x %.0f)\n", what.c_str(), m1 / m0, f1 / f0, items, times);
}

}  // namespace bench
