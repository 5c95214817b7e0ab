// What the family device tests share: the module's entry points, model files of the project's
// models/ folder or model text loaded into a PrinterInfo, and a model and device made through
// those entry points as the framework makes them, running jobs into a unit sink.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/driver_core/PrinterModel.h"
#include "korvane/print_base/JobRunner.h"
#include "korvane/print_base/prtdev.h"
#include "korvane/print_base/PrintModuleEntry.h"

namespace korvane::testkit {

// A model file of the project's models/ folder.
inline std::string ModelPath(const char* name) { return std::string(KORVANE_SOURCE_DIR) + "/models/" + name; }

inline PrinterInfo ModelFromText(const std::string& iniText) {
  PrinterInfo info;
  OString error;
  EXPECT_TRUE(PrinterInfo::LoadFromText(iniText, info, &error)) << error;
  return info;
}

inline PrinterInfo ModelFromFile(const std::string& path) {
  PrinterInfo info;
  OString error;
  EXPECT_TRUE(PrinterInfo::LoadFromFile(path, info, &error)) << error;
  return info;
}

// A model and a device made through the module's entry points; Device is the family's device
// class. Run answers a job's units and keeps their label counts.
template <class Device>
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
  Device& device() { return *static_cast<Device*>(dev); }
  auto& config() { return device().GetConfig(); }

  std::vector<std::vector<std::uint8_t>> Run(const JobDescription& job) {
    VectorUnitSink sink;
    JobRunner::Run(*dev, job, &sink);
    labels = sink.unitLabels;
    return sink.units;
  }

  PrinterModel* model = nullptr;
  prtdev* dev = nullptr;
  std::vector<int> labels;
};

}  // namespace korvane::testkit
