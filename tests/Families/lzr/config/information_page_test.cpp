// The LZR printer-information dialog against the emulated marker: the page made by its dialog
// procedure runs the twelve queries when the dialog initialises and fills its two groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LzrPrinterKit.h"
#include "ppPrinterInformation.h"
#include "korvane/config_base/QueryRoute.h"
#include "korvane/config_base/prtui.h"
#include "korvane/driver_core/prtstream.h"

namespace {

// Flattens a tab to text so that one comparison covers all of it: first the title, tab stops and
// header, then a label=value entry for each line.
std::vector<std::string> Describe(const ppInformation::Tab& tab) {
  std::string head = tab.title.Narrow() + " |";
  for (int stop : tab.tabStops) head += " " + std::to_string(stop);
  std::vector<std::string> out{head + " | " + tab.header.Narrow()};
  for (const auto& line : tab.lines) out.push_back(line.label.Narrow() + "=" + line.value.Narrow());
  return out;
}

// The marker is a base class, so its monitor exists before the session member that points to it. A
// query passes from the page through the ui's stream to the session, then over the monitor and the
// memory port to the engine.
struct InformationPage : ::testing::Test, lzrprinter::EmulatedMarker {
  InformationPage() {
    stream.SetQuerySink(&session);
    ui.m_stream = &stream;
    window.key = "*:^INFORMATION";
    window.ui = &ui;
    window.proc = &ppPrinterInformation::DialogProc;
  }
  // The page gets its destroy message while the ui and stream still exist. The stream is a member
  // of the fixture, so the ui's pointer to it is cleared before either goes away.
  ~InformationPage() override {
    window.Send(WM_DESTROY, 0, 0);
    ui.m_stream = nullptr;
  }
  ppInformation* Open() {
    window.Send(WM_INITDIALOG, 0, 0);
    return dynamic_cast<ppInformation*>(window.page);
  }
  korvane::QuerySession session{&monitor};
  prtstream stream;
  prtui ui;
  FakeWindow window;
};

TEST_F(InformationPage, FillsTheIdentityAndCounterGroups) {
  engine.printer.overallPrints = 120;
  // The error with code 9 answers one parameter request, which appears below as the value ERROR 9.
  // The rest of the lines still fill, and the refresh still counts as successful.
  engine.InjectFault(lzrprinter::MarkerFault(emu::LzrFault::Error, emu::LzrGetParam, 0, 1, 9));
  ppInformation* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->GetLastRefreshResult());
  ASSERT_EQ(page->GetTabs().size(), 1u);
  const ppInformation::Tab& tab = page->GetTabs()[0];
  EXPECT_EQ(Describe(tab)[0], "S10432 | 125 300 | S10520");
  EXPECT_EQ(Describe(tab),
            (std::vector<std::string>{"S10432 | 125 300 | S10520", "S10514=4.2.1", "S10515=LZR-100-0042",
                                      "S10516=ERROR 9", "S10517=L-20002", "S10518=S-30003",
                                      "S10519=EXTERNAL", "S10521=0", "S10522=5120", "S10523=2048", "S10524=0",
                                      "S10525=120", "S10526=0"}));
  // The twelve lines went to the marker in the table's order.
  ASSERT_EQ(engine.lines.size(), 12u);
  EXPECT_EQ(engine.lines.front(), "GETVERSION");
  EXPECT_EQ(engine.lines.back(), "GETSYSTEMCOUNTER 5");
}

TEST_F(InformationPage, ASilentMarkerLeavesThePageEmpty) {
  // With no answers the dialog still makes its page, so a failure shows in the refresh result and
  // the missing tabs, not in a null page.
  engine.SetSilent(true);
  ppInformation* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->GetLastRefreshResult());
  EXPECT_TRUE(page->GetTabs().empty());
}

}  // namespace
