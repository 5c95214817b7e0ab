// An LZR extui set up for a printer of a model given as text, as the framework sets one up, with
// the printer's registry store in a scratch folder.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../shared/LzrModelKit.h"
#include "LzrPropertyControls.h"
#include "extconfig.h"
#include "extmodel.h"
#include "extui.h"
#include "korvane/config_base.h"
#include "korvane/testkit/DialogDriver.h"

namespace lzrui {

// Each set stores one value beside its description, Coarse a mark speed and Fine a laser power, so
// a test can tell which one it read. The tests expect exactly these two, in this order; adding a
// third changes their row counts.
inline const char* kStore = R"({"korvane-registry": 1, "keys": {
  "PARAMETERSET:Acme\\Coarse": {"Description": {"string": "fast"}, "Mark Speed": {"dword": 9000}},
  "PARAMETERSET:Acme\\Fine": {"Description": {"string": "slow"}, "Laser Power": {"dword": 90}}
}})";

// The maximum of 100 is what the editor's power field is bounded to in pages_test.cpp.
inline const char* kFeatures =
    "[Features]\n~LaserMarker=1\n~LaserMarker.LaserPower=1\n~LaserMarker.LaserPower.max=100\n"
    "~LaserMarker.Period=1\n";

class LzrUiTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!DriverFactory::IsRegistered("CONFIG_LZR:PrinterModel")) {
      DriverFactory::Register("CONFIG_LZR:PrinterModel", &CreateExtModel);
      registered_ = true;
    }
    store_.Write(kStore);
  }
  void TearDown() override {
    // The user-interface objects go first, while the printers they were initialised with still
    // exist.
    uis_.clear();
    for (HANDLE printer : printers_) korvane::config::RemovePrinter(printer);
    if (registered_) DriverFactory::Unregister("CONFIG_LZR:PrinterModel");
    ULocale::ResetStrings();
  }

  // May be called again within a test. The newest object becomes the one Config and Controls read,
  // while earlier ones stay alive, and references to them valid, until TearDown. Every printer
  // opened shares the one scratch store.
  extui& Open(const std::string& features = kFeatures, const DEVMODEW* devmode = nullptr) {
    PrinterInfo info;
    OString error;
    EXPECT_TRUE(PrinterInfo::LoadFromText(lzrkit::PrinterSection(store_.Folder()) + features, info, &error)) << error;
    HANDLE printer = korvane::config::AddPrinter(info, OString("TCP/IP"));
    printers_.push_back(printer);
    uis_.push_back(std::make_unique<extui>());
    EXPECT_TRUE(uis_.back()->init(printer, devmode, 0, 0));
    ui_ = uis_.back().get();
    return *ui_;
  }
  extconfig& Config() { return *static_cast<extconfig*>(ui_->GetConfig()); }
  ExtPropertyControls& Controls() { return ui_->m_controls; }

  lzrkit::ScratchStore store_{"ui"};
  extui* ui_ = nullptr;
  std::vector<std::unique_ptr<extui>> uis_;
  std::vector<HANDLE> printers_;
  bool registered_ = false;
};

}  // namespace lzrui
