// What the MOB device tests share: the sample model, a model and device made through the
// module's entry points as the framework makes them, and the message a job gives.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "extdev.h"
#include "korvane/testkit/DeviceKit.h"
#include "korvane/testkit/Golden.h"

namespace mobdevice {

using Bytes = std::vector<std::uint8_t>;

using korvane::testkit::ModelFromText;
using korvane::testkit::ModelPath;
using ModuleDevice = korvane::testkit::ModuleDevice<extdev>;

inline PrinterInfo SampleModel() { return korvane::testkit::ModelFromFile(ModelPath("mob-sample.ini")); }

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
