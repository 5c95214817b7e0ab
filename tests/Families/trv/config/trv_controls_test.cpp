// The TRV print-ticket controls and the TRV extui's own operations: registration into the control
// table, each control's field of the job-configuration record read and written back, the scaling
// controls keeping each other in step, the stock check and the printer actions.
#include <string>
#include <vector>

#include "TrvUiKit.h"
#include "korvane/config_base/Window.h"
#include "korvane/testkit/DialogDriver.h"
#include "ppPrinterInformation.h"

using Korvane::PrintTicketLib::PropertyBag;
using korvane::testkit::DialogDriver;
using korvane::testkit::ModalScope;
using trvui::TrvUiTest;

namespace {

using ControlTest = TrvUiTest;

// Covers the table after the first registration and again after a second one on the same extui.
TEST_F(ControlTest, RegistrationFillsTheTableInOrderWithTheTrvKeysAndTexts) {
  extui& ui = Open();
  PrintPropertyControlFactory* factory = ui.GetControlFactory();
  struct Row {
    PrintPropertyControl* slot;
    const char* key;
    int nameId;
    int descriptionId;
  };
  // The order of the rows is the expected registration order, since the loop compares positions as
  // well as keys. The last two controls share one description text, 10422.
  const std::vector<Row> rows = {
      {Controls().m_printOption, "DownloadOption", 10416, 10417},
      {Controls().m_batchCountReset, "BatchCountReset", 10420, 10421},
      {Controls().m_useDefaultScaling, "UseDefaultScaling", 10423, 10422},
      {Controls().m_scalingMillimetersPerStroke, "ScalingMillimetersPerStroke", 10424, 10422},
  };
  // The framework's "MediaSize" first, then the four in registration order.
  const auto& all = factory->GetControls();
  // Stops here on a wrong size, because the loop indexes the list at i + 1. The offset of one
  // steps over "MediaSize" at index 0.
  ASSERT_EQ(all.size(), 5u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    ASSERT_NE(row.slot, nullptr) << row.key;
    EXPECT_EQ(all[i + 1], row.slot) << row.key;
    EXPECT_EQ(factory->GetProperty(OString(row.key)), row.slot) << row.key;
    EXPECT_EQ(row.slot->GetConfiguration().NameId, row.nameId) << row.key;
    EXPECT_EQ(row.slot->GetConfiguration().DescriptionId, row.descriptionId) << row.key;
  }
  EXPECT_NE(dynamic_cast<ExtPrintPropertyControl_Radio*>(Controls().m_printOption), nullptr);
  EXPECT_NE(dynamic_cast<ExtPrintPropertyControl_DecimalRange*>(Controls().m_scalingMillimetersPerStroke), nullptr);

  // Registering again replaces the controls; the table points at the new ones.
  ui.RegisterPropertyControls(0);
  // Five again, not nine, so the old entries were removed rather than kept beside the new ones.
  // The rows above still hold the earlier pointers, which is why the checks from here on go back
  // to Controls().
  EXPECT_EQ(factory->GetControls().size(), 5u);
  EXPECT_EQ(factory->GetProperty(OString("DownloadOption")), Controls().m_printOption);
  // The default-scaling control reaches its sibling controls through this pointer, so it has to be
  // set on the new control as well.
  EXPECT_EQ(Controls().m_useDefaultScaling->m_controls, &Controls());
}

// The list position is not the option's value: value 1 comes first and value 0 second. Code that
// selects an option must go by value.
TEST_F(ControlTest, PrintOptionOffersStoreOnlyThenStoreAndSelectAndRoundTripsTheField) {
  Open();
  PropertyControl_PrintOption& control = *Controls().m_printOption;
  const PrintPropertyOptionList& options = control.GetOptionList();
  ASSERT_EQ(options.GetCount(), 2);
  EXPECT_EQ(options.GetAt(0).value, 1);
  EXPECT_EQ(options.GetAt(0).text, ULocale::GetString(10418));
  EXPECT_EQ(options.GetAt(1).value, 0);
  EXPECT_EQ(options.GetAt(1).text, ULocale::GetString(10419));

  // ResetControl loads the record's field into the control and Commit stores the selection back.
  // Each pass commits the opposite of what it loaded, so with 1 in the record it must end as 0,
  // and a Commit that did nothing would fail.
  for (int value : {1, 0}) {
    Config().DownloadOption = value;
    control.ResetControl();
    EXPECT_EQ(control.GetSelectedOption(), value);
    EXPECT_EQ(control.GetOptionList().GetCount(), 2);  // the list is rebuilt, not extended
    control.SetSelectedOption(1 - value);
    control.Commit();
    EXPECT_EQ(Config().DownloadOption, 1 - value);
  }
}

TEST_F(ControlTest, BatchCountResetReadsAndWritesOnlyBitZeroOfTheFlags) {
  Open();
  PropertyControl_BatchCountReset& control = *Controls().m_batchCountReset;
  struct Case {
    std::uint32_t flags;
    bool checkedAfterInit;
  };
  // The patterns set bits around bit zero to show that they survive. 0xFFFFFFFE checked becomes
  // 0xFFFFFFFF, and 0x80000031 unchecked becomes 0x80000030.
  const std::vector<Case> cases = {{0x0, false}, {0x1, true}, {0xFFFFFFFEu, false}, {0x80000031u, true}};
  for (const Case& c : cases) {
    for (bool check : {true, false}) {
      // Set again for both values of check, because the Commit of the previous pass has changed
      // the flags.
      Config().Flags = c.flags;
      control.ResetControl();
      EXPECT_EQ(control.IsChecked(), c.checkedAfterInit) << std::hex << c.flags;
      control.SetChecked(check);
      control.Commit();
      EXPECT_EQ(Config().Flags, (c.flags & ~1u) | (check ? 1u : 0u)) << std::hex << c.flags << " " << check;
    }
  }
}

// The limits, step and default come from the printer model, while the current value follows the
// job-configuration record through ResetControl and Commit.
TEST_F(ControlTest, ScalingRangeComesFromTheModelAndTheCurrentValueFromTheRecord) {
  Open();
  PropertyControl_ScalingMillimetersPerStroke& scaling = *Controls().m_scalingMillimetersPerStroke;
  EXPECT_DOUBLE_EQ(scaling.m_range.GetMinValue(), 0.1);
  EXPECT_DOUBLE_EQ(scaling.m_range.GetMaxValue(), 0.3);
  EXPECT_DOUBLE_EQ(scaling.m_range.GetStepValue(), 0.1);
  EXPECT_DOUBLE_EQ(scaling.m_range.GetDefaultValue(), 0.25);
  EXPECT_DOUBLE_EQ(scaling.m_range.GetCurrentValue(), 0.25);  // the reset record's pitch

  Config().ScalingMillimetersPerStroke = 0.15;
  scaling.ResetControl();
  EXPECT_DOUBLE_EQ(scaling.m_range.GetCurrentValue(), 0.15);
  // 0.22 is not a multiple of the 0.1 step, and neither is the 0.15 above. Both must pass through
  // unchanged, so the value is not rounded to the step.
  scaling.m_range.SetCurrentValue(0.22);
  scaling.Commit();
  EXPECT_DOUBLE_EQ(Config().ScalingMillimetersPerStroke, 0.22);
}

// With limits of 0.1 and 0.3 the fallback is (0.1 + 0.3) / 2 = 0.2. The reset record has to take
// the same value as the control's default.
TEST_F(ControlTest, ScalingDefaultIsTheMiddleOfTheLimitsWhenTheModelGivesNone) {
  std::string text = trvui::kModelText;
  // The model's 250 stands for the 0.25 seen in the previous test. If the line were no longer in
  // the model text, find would return npos and erase would throw, so the test cannot pass without
  // removing it.
  text.erase(text.find("~PrintHeadStrokePitch.Default=250"), std::string("~PrintHeadStrokePitch.Default=250").size());
  Open("", "TCP/IP", text.c_str());
  EXPECT_DOUBLE_EQ(Controls().m_scalingMillimetersPerStroke->m_range.GetDefaultValue(), 0.2);
  EXPECT_DOUBLE_EQ(Config().ScalingMillimetersPerStroke, 0.2);
}

TEST_F(ControlTest, TheScalingControlIsOfferedOnlyWhileTheDefaultScalingIsOff) {
  Open();
  PropertyControl_UseDefaultScaling& useDefault = *Controls().m_useDefaultScaling;
  PropertyControl_ScalingMillimetersPerStroke& scaling = *Controls().m_scalingMillimetersPerStroke;
  // A reset record uses the printer's own pitch.
  EXPECT_TRUE(useDefault.IsChecked());
  EXPECT_FALSE(scaling.IsEnabled());
  EXPECT_FALSE(scaling.IsVisible());

  // The scaling control is checked after Commit, when the record's field and the control's
  // visibility must agree. Enabled and visible change together in both directions.
  useDefault.SetChecked(false);
  useDefault.Commit();
  EXPECT_EQ(Config().UseDefaultScaling, 0);
  EXPECT_TRUE(scaling.IsEnabled());
  EXPECT_TRUE(scaling.IsVisible());

  useDefault.SetChecked(true);
  useDefault.Commit();
  EXPECT_EQ(Config().UseDefaultScaling, 1);
  EXPECT_FALSE(scaling.IsEnabled());
  EXPECT_FALSE(scaling.IsVisible());

  // Reading a record that does not use the default brings the scaling control back.
  Config().UseDefaultScaling = 0;
  // Resetting the default-scaling control is enough to show its sibling. The scaling control
  // itself is not reset here.
  useDefault.ResetControl();
  EXPECT_FALSE(useDefault.IsChecked());
  EXPECT_TRUE(scaling.IsVisible());
}

TEST_F(ControlTest, PrintTicketValuesReachTheirFieldsThroughTheControls) {
  Open();
  PrintPropertyControlFactory& factory = *ui_->GetControlFactory();
  // Bits 4 and 5 are set beforehand so that applying BatchCountReset must give 0x31, not 0x01.
  Config().Flags = 0x30;
  // No Commit is called in this test: applying a ticket value has to carry the text through the
  // control into the record by itself.
  EXPECT_TRUE(factory.ApplyPrintTicketValue(OString("DownloadOption"), OString("1")));
  EXPECT_TRUE(factory.ApplyPrintTicketValue(OString("BatchCountReset"), OString("1")));
  EXPECT_TRUE(factory.ApplyPrintTicketValue(OString("UseDefaultScaling"), OString("0")));
  EXPECT_TRUE(factory.ApplyPrintTicketValue(OString("ScalingMillimetersPerStroke"), OString("0.12")));
  EXPECT_EQ(Config().DownloadOption, 1);
  EXPECT_EQ(Config().Flags, 0x31u);
  EXPECT_EQ(Config().UseDefaultScaling, 0);
  EXPECT_DOUBLE_EQ(Config().ScalingMillimetersPerStroke, 0.12);
  // 2 is not among the two options, so the call must report failure and leave the field at the 1
  // applied earlier.
  EXPECT_FALSE(factory.ApplyPrintTicketValue(OString("DownloadOption"), OString("2")));
  EXPECT_EQ(Config().DownloadOption, 1);
}

// The refusal needs both conditions: the setup text must be exactly "CIJ-Ax", with case counting,
// and the model must not have CIJ=0.
TEST_F(ControlTest, StockTwoHundredFiftySixIsRefusedOnlyOnAContinuousInkjetAxModel) {
  struct Case {
    const char* printerLines;
    bool refuses256;
  };
  const std::vector<Case> cases = {
      {"SpecialStockSetupUI=CIJ-Ax", true},
      {"SpecialStockSetupUI=CIJ-Bx", false},
      {"SpecialStockSetupUI=cij-ax", false},
      {"", false},
      {"SpecialStockSetupUI=CIJ-Ax\nCIJ=0", false},
  };
  for (const Case& c : cases) {
    extui& ui = Open(c.printerLines);
    // Builds a ticket's property bag holding just the stock id, the one value the check is given
    // here.
    auto bag = [](long id) {
      PropertyBag b;
      b.SetInt(OString("stockID"), id);
      return b;
    };
    EXPECT_EQ(ui.IsPrintTicketStockAllowed(bag(256)), !c.refuses256) << c.printerLines;
    EXPECT_TRUE(ui.IsPrintTicketStockAllowed(bag(255))) << c.printerLines;
    EXPECT_TRUE(ui.IsPrintTicketStockAllowed(bag(257))) << c.printerLines;
    // A bag with no stockID is allowed on every model in the table, including the one that refuses
    // 256.
    EXPECT_TRUE(ui.IsPrintTicketStockAllowed(PropertyBag())) << c.printerLines;

    // The framework's media control leaves the refused stock out.
    auto* media = ui.GetControlFactory()->GetProperty(OString("MediaSize"));
    auto* list = dynamic_cast<PrintPropertyControl_Options*>(media);
    ASSERT_NE(list, nullptr);
    // Find gives a negative result for a stock that is not listed. Finding 257 as well shows that
    // the list was filled, so the absence of 256 is not due to an empty list.
    EXPECT_EQ(list->GetOptionList().Find(256) < 0, c.refuses256) << c.printerLines;
    EXPECT_GE(list->GetOptionList().Find(257), 0) << c.printerLines;
  }
}

TEST_F(ControlTest, PrinterActionsSupported) {
  struct Case {
    int action;
    DWORD onNetwork;
    DWORD onUsb;
  };
  // Action 15 is the one action here with a nonzero answer, and just on the network connection.
  // Over USB it gives 0 like the others.
  const std::vector<Case> cases = {{15, 35, 0},  {2, 0, 0},    {4, 0, 0},    {16, 0, 0}, {1004, 0, 0},
                                   {1007, 0, 0}, {1035, 0, 0}, {1038, 0, 0}, {3, 0, 0}};
  extui& network = Open();
  // Both references are used in the loop, so the test relies on the first extui staying alive
  // after the second Open.
  extui& usb = Open("", "USB");
  for (const Case& c : cases) {
    EXPECT_EQ(network.PrinterActionSupported(nullptr, c.action), c.onNetwork) << c.action;
    EXPECT_EQ(usb.PrinterActionSupported(nullptr, c.action), c.onUsb) << c.action;
  }
}

TEST_F(ControlTest, PrinterActionFifteenOpensTheInformationDialogFromThePage) {
  extui& ui = Open();
  std::vector<std::pair<std::string, DLGPROC>> opened;
  // The callback takes the place of a modal dialog: it records what would be opened and ends it at
  // once with IDOK. It captures opened by reference, so the vector is declared first and outlives
  // the scope.
  ModalScope modal([&](FakeWindow& window) -> INT_PTR {
    opened.emplace_back(window.key.ToUtf8(), window.proc);
    EXPECT_EQ(window.ui, &ui);
    return IDOK;
  });
  DialogDriver page(OString("PAGE_OPTIONS"), ppOptions_DialogProc, &ui);
  ASSERT_NE(page.Page(), nullptr);

  EXPECT_TRUE(ui.PrinterAction(page.Page(), 15));
  EXPECT_FALSE(ui.PrinterAction(page.Page(), 3));  // the framework's, which runs none
  // Without a parent window the action fails, and the count of one below shows that neither this
  // call nor action 3 opened a dialog.
  EXPECT_FALSE(ui.PrinterAction(nullptr, 15));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, "*:^INFORMATION");
  EXPECT_EQ(opened[0].second, &ppPrinterInformation::DialogProc);
}

}  // namespace
