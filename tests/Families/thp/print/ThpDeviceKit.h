// What the THP device tests share: a model and a device made through the module's entry points,
// as the framework makes them, the event log the device warns into, and a readable form of the
// units a job gives (framing bytes as <SOH>, <STX>, <ETX>, <ETB>, line ends as <CR><LF>).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "extdev.h"
#include "korvane/print_base/DriverLayer_Win32.h"
#include "korvane/testkit/DeviceKit.h"

namespace thpdevice {

using Unit = std::vector<std::uint8_t>;

// A model of one stock of the given size (microns) and resolution.
inline std::string ModelText(int dpi, int widthMicrons = 100000, int heightMicrons = 50000) {
  return "[Printer]\nFamily=THP\nModel=Test\nStocks=Test\nCurrentStock=Test\n[~Stock:Test]\nForm.X=" +
         std::to_string(widthMicrons) + "\nForm.Y=" + std::to_string(heightMicrons) + "\nResolution.X=" +
         std::to_string(dpi) + "\nResolution.Y=" + std::to_string(dpi) + "\n";
}

using korvane::testkit::ModelFromText;
using korvane::testkit::ModelPath;

// The driver layer, made before the device and gone after it.
struct WithDriverLayer {
  DriverLayer_Win32 driverLayer;
};

// A model and a device made through the module's entry points, with a driver layer whose event
// log records the device's warnings.
struct ModuleDevice : WithDriverLayer, korvane::testkit::ModuleDevice<extdev> {
  explicit ModuleDevice(const PrinterInfo& info) : korvane::testkit::ModuleDevice<extdev>(info) {
    dev->m_pDriverLayer = &driverLayer;
    dev->AttachStream();  // fields made straight on the device see its resolution
  }
  explicit ModuleDevice(int dpi = 254) : ModuleDevice(ModelFromText(ModelText(dpi))) {}
  std::vector<OString> Warnings() const { return driverLayer.GetEventLog()->Warnings(); }
};

// A one-page job with the given drawing calls.
inline JobDescription OnePage(std::vector<std::function<void(prtdev&)>> draws, const char* name = "Label.lbl") {
  JobDescription job;
  job.documentName = name;
  job.pages.push_back(JobPage{0, std::move(draws)});
  return job;
}

inline std::string Visible(const Unit& u) {
  std::string out;
  for (std::uint8_t b : u) {
    switch (b) {
      case 0x01: out += "<SOH>"; break;
      case 0x02: out += "<STX>"; break;
      case 0x03: out += "<ETX>"; break;
      case 0x17: out += "<ETB>"; break;
      case 0x0D: out += "<CR>"; break;
      case 0x0A: out += "<LF>\n"; break;
      default:
        if (b >= 0x20 && b < 0x7F && b != '<') {
          out += static_cast<char>(b);
        } else {
          char cell[8];
          std::snprintf(cell, sizeof cell, "<%02X>", b);
          out += cell;
        }
    }
  }
  return out;
}

inline std::string Visible(const std::vector<Unit>& units) {
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) out += "== unit " + std::to_string(i + 1) + "\n" + Visible(units[i]) + "\n";
  return out;
}

// The page end's unit with the framing made visible, between its item count and its settings:
// what the fields of a one-page job wrote.
inline std::string Items(const std::vector<Unit>& units) {
  EXPECT_EQ(units.size(), 2u);
  if (units.size() < 2) return {};
  return Visible(units[1]);
}

}  // namespace thpdevice
