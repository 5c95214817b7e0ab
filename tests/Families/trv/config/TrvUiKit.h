// A TRV extui set up for a printer of a model given as text, as the framework sets one up: the
// printer is known to the configuration side, the object is initialised for it and has
// registered its print-ticket controls.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TrvPropertyControls.h"
#include "extconfig.h"
#include "extmodel.h"
#include "extui.h"
#include "korvane/config_base.h"

namespace trvui {

// Stroke pitch 0.1 to 0.3 mm with 0.25 mm as the default; stocks 256 and 257.
inline const char* kModelText = R"(
[Printer]
Family=TRV
Model=TRV Test
Name=TRV test printer
XResolution=200
YResolution=200
Stocks=Wide,Narrow
CIJ=1
[Model]
~PrintHeadStrokePitch.Minimum=100
~PrintHeadStrokePitch.Maximum=300
~PrintHeadStrokePitch.Default=250
[~Stock:Wide]
Form.ID=256
Resolution.X=200
Resolution.Y=200
Resolution.RasterName=1L32HQ0845
Dots.Y=32
[~Stock:Narrow]
Form.ID=257
Resolution.X=200
Resolution.Y=200
Resolution.RasterName=1L16HQ0845
Dots.Y=16
)";

class TrvUiTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!DriverFactory::IsRegistered("CONFIG_TRV:PrinterModel")) {
      DriverFactory::Register("CONFIG_TRV:PrinterModel", &CreateExtModel);
      registered_ = true;
    }
  }
  void TearDown() override {
    uis_.clear();
    for (HANDLE printer : printers_) korvane::config::RemovePrinter(printer);
    if (registered_) DriverFactory::Unregister("CONFIG_TRV:PrinterModel");
  }

  // A new extui for a printer of the model (extra lines are added to its [Printer] section),
  // initialised with the DEVMODE given.
  extui& Open(const std::string& printerLines = "", const char* portType = "TCP/IP",
              const char* modelText = kModelText, const DEVMODEW* devmode = nullptr) {
    std::string text = modelText;
    if (!printerLines.empty()) text.insert(text.find("[Model]"), printerLines + "\n");
    PrinterInfo info;
    EXPECT_TRUE(PrinterInfo::LoadFromText(text, info));
    HANDLE printer = korvane::config::AddPrinter(info, OString(portType));
    printers_.push_back(printer);
    uis_.push_back(std::make_unique<extui>());
    EXPECT_TRUE(uis_.back()->init(printer, devmode, 0, 0));
    ui_ = uis_.back().get();
    return *ui_;
  }

  extconfig& Config() { return *static_cast<extconfig*>(ui_->GetConfig()); }
  ExtPropertyControls& Controls() { return ui_->m_controls; }

  extui* ui_ = nullptr;
  std::vector<std::unique_ptr<extui>> uis_;
  std::vector<HANDLE> printers_;
  bool registered_ = false;
};

}  // namespace trvui
