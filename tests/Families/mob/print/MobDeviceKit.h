// What the MOB device tests share: the sample model, a model and device made through the
// module's entry points as the framework makes them, and the message a job gives.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "extdev.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/print_base/JobRunner.h"
#include "korvane/testkit/Golden.h"

extern "C" {
PrinterModel* CreatePrinterModel(const PrinterInfo& info);
void DestroyPrinterModel(PrinterModel** model);
prtdev* CreatePrtDev(PrinterModel* model);
void DestroyPrtDev(prtdev** device);
}

namespace mobdevice {

using Bytes = std::vector<std::uint8_t>;

inline std::string ModelPath(const char* name) { return std::string(KORVANE_SOURCE_DIR) + "/models/" + name; }

inline PrinterInfo SampleModel() {
  PrinterInfo info;
  OString error;
  EXPECT_TRUE(PrinterInfo::LoadFromFile(ModelPath("mob-sample.ini"), info, &error)) << error;
  return info;
}

inline PrinterInfo ModelFromText(const std::string& text) {
  PrinterInfo info;
  OString error;
  EXPECT_TRUE(PrinterInfo::LoadFromText(text, info, &error)) << error;
  return info;
}

struct ModuleDevice {
  explicit ModuleDevice(const PrinterInfo& info) {
    model = CreatePrinterModel(info);
    EXPECT_NE(model, nullptr);
    dev = CreatePrtDev(model);
  }
  ModuleDevice(const ModuleDevice&) = delete;
  ModuleDevice& operator=(const ModuleDevice&) = delete;
  ~ModuleDevice() {
    DestroyPrtDev(&dev);
    DestroyPrinterModel(&model);
  }
  extdev& device() { return *static_cast<extdev*>(dev); }
  extconfig& config() { return device().GetConfig(); }

  std::vector<Bytes> Run(const JobDescription& job) {
    VectorUnitSink sink;
    JobRunner::Run(*dev, job, &sink);
    return sink.units;
  }

  PrinterModel* model = nullptr;
  prtdev* dev = nullptr;
};

// A one-page job of page type 0 with these drawing calls.
inline JobDescription OnePage(const char* name, std::vector<std::function<void(prtdev&)>> draws = {}) {
  JobDescription job;
  job.documentName = name;
  job.pages.push_back(JobPage{0, std::move(draws)});
  return job;
}

// The one unit of a job, checked to be the only one.
inline Bytes OnlyUnit(const std::vector<Bytes>& units) {
  EXPECT_EQ(units.size(), 1u);
  return units.empty() ? Bytes() : units[0];
}

inline std::string Hex(const Bytes& bytes) { return korvane::testkit::HexDump(bytes); }

}  // namespace mobdevice
