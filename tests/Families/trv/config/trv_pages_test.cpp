// The TRV options page and its job-options dialog driven through headless dialogs: what the
// controls show when the page opens, what each click, keystroke and leaving the field commits,
// and which controls are enabled afterwards.
#include <string>
#include <vector>

#include "TrvUiKit.h"
#include "korvane/testkit/DialogDriver.h"
#include "ppJobOptions.h"
#include "ppOptions.h"

using korvane::testkit::DialogDriver;
using korvane::testkit::ModalScope;
using trvui::TrvUiTest;

namespace {

// Control ids come from the page class itself, so a renumbered control needs no edit in the tests.
constexpr int kStoreOnly = ppOptions::kStoreOnly;
constexpr int kStoreAndSelect = ppOptions::kStoreAndSelect;
constexpr int kJobOptions = ppOptions::kJobOptions;
constexpr int kUseDefault = ppOptions::kUseDefaultScaling;
constexpr int kScaling = ppOptions::kScaling;
constexpr int kScalingLabel = ppOptions::kScalingLabel;
constexpr int kScalingUnit = ppOptions::kScalingUnit;

// The page under test works on the fixture's ui_, so a test can prepare the record before opening
// and read it back after each action through Config() and Controls().
class OptionsPageTest : public TrvUiTest {
protected:
  // Each call gives a new driver on the same ui_, so whatever must survive from one opening to the
  // next lives in ui_ and not in the driver.
  std::unique_ptr<DialogDriver> OpenPage() {
    return std::make_unique<DialogDriver>(OString("PAGE_OPTIONS"), ppOptions_DialogProc, ui_);
  }
  // Enabled states of the three scaling controls of the page.
  std::vector<bool> ScalingEnabled(DialogDriver& page) {
    // The order is label, edit field, unit. Callers compare against three equal values, because
    // the three controls are expected to switch together.
    return {page.Control(kScalingLabel).enabled, page.Control(kScaling).enabled, page.Control(kScalingUnit).enabled};
  }
  // The count belongs to ui_ and not to one opening, so compare it with an earlier reading instead
  // of with zero.
  int Commits() const { return ui_->m_printTicketDialogPage.GetCommitCount(); }
};

TEST_F(OptionsPageTest, OpeningShowsTheRecordAndEnablesControlsAccordingly) {
  Open();
  struct Case {
    int downloadOption;
    int useDefault;
    double scaling;
    int checkedRadio;
    bool jobOptionsEnabled;
    const char* scalingText;
  };
  // The rows cover display rounding (0.126 shows as 0.13), the upper limit (0.5 shows as 0.30) and
  // an unknown download option (9 selects the same radio button as 0).
  const std::vector<Case> cases = {
      {0, 1, 0.25, kStoreAndSelect, true, "0.25"},
      {1, 1, 0.25, kStoreOnly, false, "0.25"},
      {0, 0, 0.126, kStoreAndSelect, true, "0.13"},
      // Corrected when the page initialises; the page shows the corrected values.
      {1, 0, 0.5, kStoreOnly, false, "0.30"},
      {9, 0, 0.2, kStoreAndSelect, true, "0.20"},
  };
  for (const Case& c : cases) {
    Config().DownloadOption = c.downloadOption;
    Config().UseDefaultScaling = static_cast<std::uint8_t>(c.useDefault);
    Config().ScalingMillimetersPerStroke = c.scaling;
    // The controls read the record as set here, as they do when the framework makes them.
    for (PrintPropertyControl* control : ui_->GetControlFactory()->GetControls()) control->ResetControl();
    // Read after the controls are reset and just before the page opens, so that the comparison
    // below covers the opening alone.
    const int commits = Commits();
    auto page = OpenPage();
    const std::string what = std::to_string(c.downloadOption) + "/" + std::to_string(c.useDefault);

    // The radio buttons' data are the DownloadOption values they stand for: 1 for store only, 0
    // for store and select.
    EXPECT_EQ(page->Control(kStoreOnly).data, 1) << what;
    EXPECT_EQ(page->Control(kStoreAndSelect).data, 0) << what;
    EXPECT_EQ(page->Control(kStoreOnly).check, c.checkedRadio == kStoreOnly ? 1 : 0) << what;
    EXPECT_EQ(page->Control(kStoreAndSelect).check, c.checkedRadio == kStoreAndSelect ? 1 : 0) << what;
    EXPECT_EQ(page->Control(kJobOptions).enabled, c.jobOptionsEnabled) << what;
    EXPECT_EQ(page->Control(kUseDefault).check, c.useDefault) << what;
    EXPECT_EQ(page->Control(kScaling).text.ToUtf8(), c.scalingText) << what;
    EXPECT_TRUE(page->Control(kScaling).visible) << what;
    EXPECT_EQ(ScalingEnabled(*page), std::vector<bool>(3, c.useDefault == 0)) << what;
    EXPECT_EQ(Commits(), commits) << what;  // opening commits nothing
    // A depth of zero means that each hold on commits taken while opening was released again; a
    // leftover hold would make later clicks commit nothing.
    EXPECT_EQ(ui_->GetControlFactory()->GetDisableDepth(), 0) << what;
    EXPECT_EQ(page->Page()->HelpTopic(), OString("/trv/Options.html"));
  }
}

TEST_F(OptionsPageTest, TheRadioButtonsCommitTheDownloadOptionAndGateTheJobOptionsButton) {
  Open();
  auto page = OpenPage();
  ASSERT_TRUE(page->Click(kStoreOnly));
  EXPECT_EQ(Config().DownloadOption, 1);
  EXPECT_EQ(Controls().m_printOption->GetSelectedOption(), 1);
  EXPECT_FALSE(page->Control(kJobOptions).enabled);
  EXPECT_FALSE(page->Click(kJobOptions));  // a disabled button cannot be pressed

  ASSERT_TRUE(page->Click(kStoreAndSelect));
  EXPECT_EQ(Config().DownloadOption, 0);
  EXPECT_TRUE(page->Control(kJobOptions).enabled);
  EXPECT_EQ(ui_->GetControlFactory()->GetDisableDepth(), 0);
}

TEST_F(OptionsPageTest, TheDefaultScalingBoxEnablesTheStrokePitchFieldWhenCleared) {
  Open();
  auto page = OpenPage();
  // The clicks below toggle the box, so their expected results 0 and then 1 hold only from this
  // starting value.
  ASSERT_EQ(Config().UseDefaultScaling, 1);
  EXPECT_FALSE(page->Type(kScaling, OString("0.2")));  // disabled while the default is used

  ASSERT_TRUE(page->Click(kUseDefault));
  EXPECT_EQ(Config().UseDefaultScaling, 0);
  EXPECT_EQ(ScalingEnabled(*page), std::vector<bool>(3, true));
  EXPECT_TRUE(Controls().m_scalingMillimetersPerStroke->IsVisible());

  ASSERT_TRUE(page->Click(kUseDefault));
  EXPECT_EQ(Config().UseDefaultScaling, 1);
  EXPECT_EQ(ScalingEnabled(*page), std::vector<bool>(3, false));
  EXPECT_FALSE(Controls().m_scalingMillimetersPerStroke->IsEnabled());
  EXPECT_FALSE(Controls().m_scalingMillimetersPerStroke->IsVisible());
}

TEST_F(OptionsPageTest, TypingCommitsTheStrokePitchAndLeavingRewritesItWithTwoDecimals) {
  Open();
  Config().UseDefaultScaling = 0;
  // The record was written directly, so the control has to reread it before the page opens.
  // Otherwise the field could start disabled and Type would fail.
  Controls().m_useDefaultScaling->ResetControl();
  auto page = OpenPage();
  struct Step {
    const char* typed;
    double committed;
    const char* afterLeaving;
  };
  // The order matters, since the record carries over from step to step. The last two inputs commit
  // nothing, so both expect the 0.1 left by "0.01".
  const std::vector<Step> steps = {
      {"0.2", 0.2, "0.20"},
      {"0.123", 0.123, "0.12"},
      {"0.9", 0.3, "0.30"},     // above the model's maximum
      {"0.01", 0.1, "0.10"},    // below its minimum
      {"abc", 0.1, "0.10"},     // not a number: nothing committed
      {"", 0.1, "0.10"},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(page->Type(kScaling, OString(s.typed))) << s.typed;
    EXPECT_DOUBLE_EQ(Config().ScalingMillimetersPerStroke, s.committed) << s.typed;
    EXPECT_EQ(page->Control(kScaling).text.ToUtf8(), s.typed);  // the field keeps what was typed
    ASSERT_TRUE(page->Leave(kScaling));
    EXPECT_EQ(page->Control(kScaling).text.ToUtf8(), s.afterLeaving) << s.typed;
    // Leaving reformats the text but must not commit the rounded value: after "0.123" the field
    // shows 0.12 while the record still holds 0.123.
    EXPECT_DOUBLE_EQ(Config().ScalingMillimetersPerStroke, s.committed) << s.typed;
  }
  EXPECT_EQ(ScalingEnabled(*page), std::vector<bool>(3, true));
}

TEST_F(OptionsPageTest, CommitsHeldByTheFrameworkAreSkipped) {
  Open();
  auto page = OpenPage();
  // Holds are counted, so this call needs its matching EnableCommits below before a click can
  // reach the record again.
  ui_->GetControlFactory()->DisableCommits();
  ASSERT_TRUE(page->Click(kStoreOnly));
  EXPECT_EQ(Config().DownloadOption, 0);
  ui_->GetControlFactory()->EnableCommits();
  ASSERT_TRUE(page->Click(kStoreOnly));
  EXPECT_EQ(Config().DownloadOption, 1);
}

TEST_F(OptionsPageTest, TheJobOptionsDialogCommitsTheBatchCountResetOnOkOnly) {
  Open();
  // 0x40 is a bit this dialog does not own. Starting with it set shows that toggling the batch
  // count reset changes bit 0 alone: 0x40, 0x41, then 0x40 again.
  Config().Flags = 0x40;
  Controls().m_batchCountReset->ResetControl();
  auto page = OpenPage();

  std::vector<std::string> keys;
  std::vector<int> shownChecks;
  bool cancel = true;
  // The handler runs once for each dialog opened and captures by reference, so the variables it
  // uses are declared before it and outlive it. A failed ASSERT inside leaves only the handler,
  // not the test.
  ModalScope modal([&](DialogDriver& dialog) {
    keys.push_back(dialog.Window().key.ToUtf8());
    ASSERT_NE(dialog.PageAs<ppJobOptions>(), nullptr);
    EXPECT_EQ(dialog.Page()->HelpTopic(), OString("/trv/JobOptions.html"));
    // Recorded before the click, so it holds the state the dialog opened with.
    shownChecks.push_back(dialog.Control(ppJobOptions::kBatchCountReset).check);
    ASSERT_TRUE(dialog.Click(ppJobOptions::kBatchCountReset));
    if (cancel) dialog.Cancel();  // otherwise the runner presses OK
  });

  ASSERT_TRUE(page->Click(kJobOptions));
  EXPECT_EQ(Config().Flags, 0x40u);  // cancelled
  cancel = false;
  ASSERT_TRUE(page->Click(kJobOptions));
  EXPECT_EQ(Config().Flags, 0x41u);
  ASSERT_TRUE(page->Click(kJobOptions));
  EXPECT_EQ(Config().Flags, 0x40u);

  EXPECT_EQ(keys, std::vector<std::string>(3, "DLG_JOBOPTIONS"));
  // The second 0 shows that the cancelled click was dropped; the 1 shows that the confirmed one
  // was kept for the next opening.
  EXPECT_EQ(shownChecks, (std::vector<int>{0, 0, 1}));
  EXPECT_TRUE(page->IsOpen());
}

}  // namespace
