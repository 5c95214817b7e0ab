// The MOB extui, its five print-ticket controls and its two pages, set up as the framework sets
// them up for a printer: control registration and defaults, the stock check, the printer actions,
// each control round-tripping its field, and the pages driven through headless dialogs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MobPropertyControls.h"
#include "extconfig.h"
#include "extmodel.h"
#include "extui.h"
#include "korvane/config_base.h"
#include "korvane/testkit/DialogDriver.h"
#include "ppOptions.h"

using korvane::testkit::DialogDriver;
using korvane::testkit::ModalScope;

namespace {

// Checks that the user interface, its controls and the extconfig behind them stay in step. Open
// makes a printer and an initialised extui from a model text, and the helpers then work on the one
// opened last. Values travel both ways: a test writes config fields and calls Reread to bring them
// into the controls, or changes controls and commits them back. The page tests do the same through
// dialog events, where the config is checked right after each event.
const char* kModelText = R"(
[Printer]
Family=MOB
Model=MOB Test
Name=MOB test printer
XResolution=180
YResolution=180
Stocks=Raster 25
CIJ=1
SpecialStockSetupUI=CIJ-A
[~Stock:Raster 25]
Form.ID=256
Resolution.X=180
Resolution.Y=180
Resolution.PartNumber=R25
Resolution.RasterName=R25
)";

class MobUiTest : public ::testing::Test {
protected:
  void SetUp() override {
    // registered_ records that this test added the key, so TearDown removes only its own
    // registration.
    if (!DriverFactory::IsRegistered("CONFIG_MOB:PrinterModel")) {
      DriverFactory::Register("CONFIG_MOB:PrinterModel", &CreateExtModel);
      registered_ = true;
    }
  }
  void TearDown() override {
    // The user interfaces go first, because each was initialised with one of the printer handles
    // removed next.
    uis_.clear();
    for (HANDLE printer : printers_) korvane::config::RemovePrinter(printer);
    if (registered_) DriverFactory::Unregister("CONFIG_MOB:PrinterModel");
  }
  // Each call adds another printer and extui, and both are kept until TearDown. The returned
  // reference survives later calls, since a growing vector moves the unique_ptrs and not the
  // objects. Failures are EXPECTs because ASSERT cannot be used in a function that returns a
  // value.
  extui& Open(std::string text = kModelText, const char* port = "FILE") {
    PrinterInfo info;
    EXPECT_TRUE(PrinterInfo::LoadFromText(text, info));
    HANDLE printer = korvane::config::AddPrinter(info, OString(port));
    printers_.push_back(printer);
    uis_.push_back(std::make_unique<extui>());
    EXPECT_TRUE(uis_.back()->init(printer, nullptr, 0, 0));
    ui_ = uis_.back().get();
    return *ui_;
  }
  // The cast is unchecked and relies on the extui's config being an extconfig. ui_ is null until
  // Open has run.
  extconfig& Config() { return *static_cast<extconfig*>(ui_->GetConfig()); }
  ExtPropertyControls& Controls() { return ui_->m_controls; }
  // Needed after writing config fields directly: ResetControl loads the field into the control,
  // the opposite direction to Commit.
  void Reread() {
    for (PrintPropertyControl* control : ui_->GetControlFactory()->GetControls()) control->ResetControl();
  }

  extui* ui_ = nullptr;
  std::vector<std::unique_ptr<extui>> uis_;
  std::vector<HANDLE> printers_;
  bool registered_ = false;
};

TEST_F(MobUiTest, ControlsAreRegisteredAndTypeTwoResetsToTheMobDefaults) {
  extui& ui = Open();
  ASSERT_NE(Controls().m_printOption, nullptr);
  ASSERT_NE(Controls().m_forwardOffsetStrokes, nullptr);
  ASSERT_NE(Controls().m_reverseOffsetStrokes, nullptr);
  ASSERT_NE(Controls().m_reverseMode, nullptr);
  ASSERT_NE(Controls().m_batchCountReset, nullptr);
  // The fields are set to values other than the defaults before each pass, so a reset shows. Type
  // 0 must leave them alone; type 2 must overwrite them.
  for (int type : {0, 2}) {
    Config().DownloadOption = 7;
    Config().BatchCountReset = 1;
    Config().StrokesForwardDirection = 1500;
    Config().StrokesReverseMode = 1;
    // Cleared so that the signature checked for type 2 can come only from the registration call.
    Config().ExtConfigSignature = 0;
    ui.RegisterPropertyControls(type);
    if (type == 2) {
      EXPECT_EQ(Config().ExtConfigSignature, 0x04010430u);
      EXPECT_EQ(Config().DownloadOption, 0);
      EXPECT_EQ(Config().BatchCountReset, 0);
      EXPECT_EQ(Config().StrokesForwardDirection, 0);
      EXPECT_EQ(Config().StrokesReverseMode, 0);
    } else {
      EXPECT_EQ(Config().DownloadOption, 7);
      EXPECT_EQ(Config().StrokesForwardDirection, 1500);
    }
  }
}

TEST_F(MobUiTest, EachControlRoundTripsItsField) {
  Open();
  // One object is reused for the five controls, so each call must overwrite the key and both ids
  // left by the one before.
  PrintPropertyControlConfig config;
  struct Key {
    PrintPropertyControl* control;
    const char* key;
    int name, description;
  } keys[] = {
      {Controls().m_printOption, "DownloadOption", 10400, 10401},
      {Controls().m_forwardOffsetStrokes, "StrokesForwardDirection", 10418, 10401},
      {Controls().m_reverseOffsetStrokes, "StrokesReverseDirection", 10419, 10401},
      {Controls().m_reverseMode, "StrokesReverseMode", 10420, 10401},
      {Controls().m_batchCountReset, "BatchCountReset", 10416, 10417},
  };
  for (const Key& k : keys) {
    k.control->GetControlConfiguration(config);
    EXPECT_TRUE(config.Key == Korvane::PrintTicketLib::XmlString(k.key)) << k.key;
    EXPECT_EQ(config.NameId, k.name) << k.key;
    EXPECT_EQ(config.DescriptionId, k.description) << k.key;
  }
  // Option lists in their order; ranges 0 to 1000 step 1.
  const auto& print = Controls().m_printOption->GetOptionList();
  // Position and value differ in this list: value 1 stands first and value 0 second. In the
  // reverse-mode list below they agree.
  ASSERT_EQ(print.GetCount(), 2);
  EXPECT_EQ(print.GetAt(0).value, 1);
  EXPECT_EQ(print.GetAt(1).value, 0);
  const auto& reverse = Controls().m_reverseMode->GetOptionList();
  ASSERT_EQ(reverse.GetCount(), 2);
  EXPECT_EQ(reverse.GetAt(0).value, 0);
  EXPECT_EQ(reverse.GetAt(1).value, 1);
  // The casts to the common base give the braced list one element type.
  for (PrintPropertyControl_Range* range :
       {static_cast<PrintPropertyControl_Range*>(Controls().m_forwardOffsetStrokes),
        static_cast<PrintPropertyControl_Range*>(Controls().m_reverseOffsetStrokes)}) {
    EXPECT_EQ(range->m_range.GetMinValue(), 0);
    EXPECT_EQ(range->m_range.GetMaxValue(), 1000);
    EXPECT_EQ(range->m_range.GetStepValue(), 1);
  }

  // The strokes get different numbers, 12 and 34, so two controls bound to each other's field
  // would be noticed.
  Config().DownloadOption = 1;
  Config().StrokesForwardDirection = 12;
  Config().StrokesReverseDirection = 34;
  Config().StrokesReverseMode = 1;
  Config().BatchCountReset = 1;
  Reread();
  EXPECT_EQ(Controls().m_printOption->GetSelectedOption(), 1);
  EXPECT_EQ(Controls().m_forwardOffsetStrokes->m_range.GetCurrentValue(), 12);
  EXPECT_EQ(Controls().m_reverseOffsetStrokes->m_range.GetCurrentValue(), 34);
  EXPECT_EQ(Controls().m_reverseMode->GetSelectedOption(), 1);
  EXPECT_TRUE(Controls().m_batchCountReset->IsChecked());

  // Each control moves away from the value just loaded, and the strokes go to the two ends of
  // their range, 1000 and 0.
  Controls().m_printOption->SetSelectedOption(0);
  Controls().m_forwardOffsetStrokes->m_range.SetCurrentValue(1000);
  Controls().m_reverseOffsetStrokes->m_range.SetCurrentValue(0);
  Controls().m_reverseMode->SetSelectedOption(0);
  Controls().m_batchCountReset->SetChecked(false);
  for (PrintPropertyControl* control : ui_->GetControlFactory()->GetControls()) control->Commit();
  EXPECT_EQ(Config().DownloadOption, 0);
  EXPECT_EQ(Config().StrokesForwardDirection, 1000);
  EXPECT_EQ(Config().StrokesReverseDirection, 0);
  EXPECT_EQ(Config().StrokesReverseMode, 0);
  EXPECT_EQ(Config().BatchCountReset, 0);
}

TEST_F(MobUiTest, StockCheckOnCijAModelsOnly) {
  // Only stock 256 on a model with CIJ=1 and exactly CIJ-A is refused. CIJ-Ax shows that a mere
  // prefix does not count. The variants are cut from kModelText, and replace throws out_of_range
  // if the searched piece is no longer there.
  struct Case {
    std::string model;
    int stock;  // -1: none in the bag
    bool allowed;
  } cases[] = {
      {kModelText, 256, false}, {kModelText, 255, true}, {kModelText, -1, true},
      {std::string(kModelText).replace(std::string(kModelText).find("CIJ-A"), 5, "CIJ-Ax"), 256, true},
      {std::string(kModelText).replace(std::string(kModelText).find("CIJ=1"), 5, "CIJ=0"), 256, true},
  };
  for (const Case& c : cases) {
    extui& ui = Open(c.model);
    Korvane::PrintTicketLib::PropertyBag bag;
    // For -1 the key is left out of the bag altogether, and a ticket without a stock is allowed.
    if (c.stock >= 0) bag.SetInt(OString("stockID"), c.stock);
    EXPECT_EQ(ui.IsPrintTicketStockAllowed(bag), c.allowed) << c.stock;
  }
}

TEST_F(MobUiTest, PrinterActionsAndTheirDummyJobs) {
  for (const char* port : {"FILE", "TCP/IP"}) {
    extui& ui = Open(kModelText, port);
    EXPECT_EQ(ui.PrinterActionSupported(nullptr, 15), 35u) << port;
    for (int action : {4, 7, 1004}) EXPECT_EQ(ui.PrinterActionSupported(nullptr, action), 0u) << action;
  }
  // These actions are reported as unsupported above, yet calling one still runs a job named after
  // the action and returns false.
  struct Case {
    int action;
    const char* text;
  } cases[] = {{4, "Dummy Feed..."}, {7, "Dummy Reset..."}, {1004, "Dummy Pause..."}};
  for (const Case& c : cases) {
    extui& ui = Open();
    VectorUnitSink sink;
    ui.m_extstream.SetUnitSink(&sink);
    // Taken as a baseline, so that only the bytes of this action are counted.
    const std::size_t dropped = ui.m_extstream.GetDroppedBytes();
    EXPECT_FALSE(ui.PrinterAction(nullptr, c.action));
    EXPECT_EQ(ui.m_extstream.GetJobName(), ui.PrinterActionName(c.action));
    // The job's bytes end up in the dropped count, two more than the text: "Dummy Feed..." has 13
    // characters and adds 15.
    EXPECT_EQ(ui.m_extstream.GetDroppedBytes() - dropped, std::string(c.text).size() + 2) << c.text;
    EXPECT_EQ(sink.endJobs, 1);
    // The sink is local to this pass while the ui lives until TearDown, so the stream must let go
    // of it here.
    ui.m_extstream.SetUnitSink(nullptr);
  }
  // The information action needs a page to open its dialog from.
  EXPECT_FALSE(Open().PrinterAction(nullptr, 15));
}

TEST_F(MobUiTest, OptionsPageShowsCommitsAndOpensTheJobOptions) {
  extui& ui = Open();
  // The qualified call bypasses the override, so this compares the extui's result with that of its
  // base class.
  EXPECT_EQ(ui.AddPages(0), ui.prtui::AddPages(0));
  // 9 is not among the two option values, 1 and 0. Reread passes it to the control before the page
  // opens.
  Config().DownloadOption = 9;  // corrected when the page opens
  Config().StrokesForwardDirection = 5;
  Reread();
  DialogDriver page(OString("PAGE_OPTIONS"), ppOptions_DialogProc, ui_);
  EXPECT_EQ(Config().DownloadOption, 0);
  // The data of each button is the option value it stands for, which is what DownloadOption holds
  // after a click.
  EXPECT_EQ(page.Control(ppOptions::kStoreOnly).data, 1);
  EXPECT_EQ(page.Control(ppOptions::kStoreAndSelect).data, 0);
  EXPECT_TRUE(page.Control(ppOptions::kJobOptions).enabled);
  EXPECT_EQ(page.Page()->HelpTopic(), OString("/mob/Options.html"));

  // Store only: the job-options button goes out of use.
  page.Click(ppOptions::kStoreOnly);
  EXPECT_EQ(Config().DownloadOption, 1);
  EXPECT_FALSE(page.Control(ppOptions::kJobOptions).enabled);
  // Also needed for the last step, which clicks the job-options button and so wants it enabled.
  page.Click(ppOptions::kStoreAndSelect);
  EXPECT_EQ(Config().DownloadOption, 0);
  EXPECT_TRUE(page.Control(ppOptions::kJobOptions).enabled);

  // Typing commits the strokes; leaving the field does nothing.
  page.Type(ppOptions::kForwardStrokes, OString("1000"));
  EXPECT_EQ(Config().StrokesForwardDirection, 1000);
  page.Type(ppOptions::kReverseStrokes, OString("17"));
  EXPECT_EQ(Config().StrokesReverseDirection, 17);
  // Typing has already committed, so leaving the field must not raise this count again.
  const int commits = ui.m_printTicketDialogPage.GetCommitCount();
  page.Leave(ppOptions::kForwardStrokes);
  EXPECT_EQ(ui.m_printTicketDialogPage.GetCommitCount(), commits);
  page.Select(ppOptions::kReverseMode, 1);
  EXPECT_EQ(Config().StrokesReverseMode, 1);

  // The job-options dialog: its check box applies BatchCountReset.
  bool opened = false;
  // The scope must exist before the click below, because the handler runs inside that click;
  // opened proves that it did.
  ModalScope modal([&opened](DialogDriver& dialog) {
    opened = true;
    EXPECT_EQ(dialog.Page()->HelpTopic(), OString("/mob/JobOptions.html"));
    dialog.Click(ppJobOptions::kBatchCountReset);
    dialog.Ok();
  });
  page.Click(ppOptions::kJobOptions);
  EXPECT_TRUE(opened);
  EXPECT_EQ(Config().BatchCountReset, 1);
}

}  // namespace
