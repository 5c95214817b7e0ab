// The TRV printer-information dialog against the emulated printer: the page made by its dialog
// procedure reads the printer when the dialog initialises and fills its four tabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrvPrinterKit.h"
#include "ppPrinterInformation.h"
#include "korvane/config_base/QueryRoute.h"
#include "korvane/config_base/prtui.h"
#include "korvane/driver_core/prtstream.h"

namespace {

// One tab as text: title | tab stops | header, then per line "label=value", or the label alone
// when the value is empty.
std::vector<std::string> Describe(const ppInformation::Tab& tab) {
  std::string head = tab.title.Narrow() + " |";
  for (int stop : tab.tabStops) head += " " + std::to_string(stop);
  std::vector<std::string> out{head + " | " + tab.header.Narrow()};
  for (const auto& line : tab.lines)
    out.push_back(line.value.IsEmpty() ? line.label.Narrow() : line.label.Narrow() + "=" + line.value.Narrow());
  return out;
}

struct InformationPage : ::testing::Test, trvprinter::EmulatedPrinter {
  InformationPage() {
    stream.SetQuerySink(&session);
    ui.m_stream = &stream;
    window.key = "*:^INFORMATION";
    window.ui = &ui;
    window.proc = &ppPrinterInformation::DialogProc;
  }
  ~InformationPage() override {
    window.Send(WM_DESTROY, 0, 0);
    ui.m_stream = nullptr;
  }
  // Opens the dialog and answers its page.
  ppInformation* Open() {
    window.Send(WM_INITDIALOG, 0, 0);
    return dynamic_cast<ppInformation*>(window.page);
  }
  korvane::QuerySession session{&monitor};
  prtstream stream;
  prtui ui;
  FakeWindow window;
};

}  // namespace

TEST_F(InformationPage, FillsTheFourTabs) {
  printer.modelCode = 2;
  printer.hoursRemaining = 950;
  printer.inkLevel = 77;
  printer.solventLevel = 12;
  printer.inkState = 4;
  printer.names5041 = {"Fonts A"};
  engine.Store()["\\[DefaultStore]\\Labels\\BOX.XML"] = {};
  engine.Store()["\\[DefaultStore]\\Labels\\TRAY.XML"] = {};

  ppInformation* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->GetLastRefreshResult());
  ASSERT_EQ(page->GetTabs().size(), 4u);
  EXPECT_EQ(Describe(page->GetTabs()[0]),
            (std::vector<std::string>{"S10400 | 125 300 | S10410", "S10401=Twin Head", "S10402=950", "S10403=77",
                                      "S10404=12", "S10405=4"}));
  EXPECT_EQ(Describe(page->GetTabs()[1]),
            (std::vector<std::string>{"S10409 | 200 300 | \\[DefaultStore]\\Labels", "BOX.XML", "TRAY.XML"}));
  EXPECT_EQ(Describe(page->GetTabs()[2]), (std::vector<std::string>{"S556 | 200 300 | S10411", "Fonts A"}));
  EXPECT_EQ(Describe(page->GetTabs()[3]), (std::vector<std::string>{"S10415 | 200 300 | S10412", "S10407"}));
  // The dialog has a window, so both queries ran through the windowed call.
  ASSERT_EQ(session.Executions().size(), 2u);
  EXPECT_TRUE(session.Executions()[0].windowed);
  EXPECT_TRUE(session.Executions()[1].windowed);
}

TEST_F(InformationPage, UnsetValuesAndNoDefaultStore) {
  printer.modelCode = 9;
  printer.defaultStore = "";
  printer.unsupported = {0x42774, 0x4275E};
  ppInformation* page = Open();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetTabs().size(), 4u);
  EXPECT_EQ(Describe(page->GetTabs()[0]),
            (std::vector<std::string>{"S10400 | 125 300 | S10410", "S10401", "S10402=0", "S10403=0",
                                      "S10404=65", "S10405=1"}));
  EXPECT_EQ(Describe(page->GetTabs()[1]), (std::vector<std::string>{"S10409 | 200 300 | S10413", "S10408"}));
  EXPECT_EQ(Describe(page->GetTabs()[2]), (std::vector<std::string>{"S556 | 200 300 | S10411", "S10406"}));
  EXPECT_EQ(session.Executions().size(), 1u);  // no label query without a store name
}

TEST_F(InformationPage, ASilentPrinterLeavesTheDialogEmpty) {
  engine.SetSilent(true);
  const std::uint64_t start = clock.NowMs();
  ppInformation* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->GetLastRefreshResult());
  EXPECT_TRUE(page->GetTabs().empty());
  EXPECT_LE(clock.NowMs() - start, 30000u + 100u);
}
