// The information dialog as the framework opens it: the TRV extui's printer action 15 on a
// network printer whose queries the framework routes to the emulated printer.
#include <gtest/gtest.h>

#include "TrvPrinterKit.h"
#include "TrvUiKit.h"
#include "korvane/config_base/QueryRoute.h"

namespace {

class InformationDialog : public trvui::TrvUiTest {
protected:
  void SetUp() override {
    trvui::TrvUiTest::SetUp();
    trvprinter::RegisterTrvKeys();
    emu::AttachToMemoryPort(engine, port);
    // Made only once the keys are registered and the engine is attached to the port it will use.
    monitor = std::make_unique<korvane::PortMonitor>(trvprinter::TrvFamilyPrinter(), &port);
    // The route is the printer's before its user-interface object is made.
    korvane::QueryRoute::Attach("TRV test printer", monitor.get());
    // Takes the place of the modal loop: it initialises the dialog, which reads the printer, and
    // closes it at once with IDOK. The tabs are copied before WM_DESTROY because the page may not
    // be used after it.
    previous = korvane::ui::SetModalRunner([this](FakeWindow& dialog) -> INT_PTR {
      opened.push_back(dialog.key);
      dialog.Send(WM_INITDIALOG, 0, 0);
      if (auto* page = dynamic_cast<ppInformation*>(dialog.page)) tabs = page->GetTabs();
      dialog.Send(WM_DESTROY, 0, 0);
      return IDOK;
    });
  }
  void TearDown() override {
    korvane::ui::SetModalRunner(std::move(previous));
    trvui::TrvUiTest::TearDown();
    // Detached after the base tear-down, so the route outlasts the user-interface object, and
    // before the monitor it points to is destroyed with the fixture.
    korvane::QueryRoute::Detach("TRV test printer");
  }
  // Runs printer action 15 from a page of the object.
  bool RunAction(extui& ui) {
    // The owner lives on the stack, so its page is created, used for the action and destroyed
    // before the function returns.
    FakeWindow owner;
    owner.ui = &ui;
    prtpage::Create(&owner, new prtpage());
    const bool done = ui.PrinterAction(owner.page, 15);
    prtpage::WinProc(&owner, WM_DESTROY, 0, 0);
    return done;
  }

  korvane::testkit::ManualClock clock;
  korvane::MemoryPort port;
  emu::TrvEngine engine;
  std::unique_ptr<korvane::PortMonitor> monitor;
  korvane::ui::ModalRunner previous;
  std::vector<OString> opened;
  std::vector<ppInformation::Tab> tabs;
};

}  // namespace

TEST_F(InformationDialog, ActionFifteenShowsWhatThePrinterReports) {
  emu::TrvPrinterInfoOf(engine).identityText = "TRV 9040";
  emu::TrvPrinterInfoOf(engine).names11601 = {"N1"};
  engine.Store()["\\[DefaultStore]\\Labels\\BOX.XML"] = {};
  extui& ui = Open();
  ASSERT_NE(ui.PrinterActionSupported(nullptr, 15), 0u);
  EXPECT_TRUE(RunAction(ui));
  EXPECT_EQ(opened, std::vector<OString>{OString("*:^INFORMATION")});
  ASSERT_EQ(tabs.size(), 4u);
  EXPECT_EQ(tabs[0].lines[0].value, OString("TRV 9040"));
  // The label tab needs a second query, sent with the store name that the first one returned.
  ASSERT_EQ(tabs[1].lines.size(), 1u);
  EXPECT_EQ(tabs[1].lines[0].label, OString("BOX.XML"));
  ASSERT_EQ(tabs[3].lines.size(), 1u);
  EXPECT_EQ(tabs[3].lines[0].label, OString("N1"));
}

TEST_F(InformationDialog, APrinterWithoutRouteShowsNothing) {
  // Must come before Open, since the route is looked up for the object being made. The action
  // still counts as done, but no tab is filled and no request reaches the printer.
  korvane::QueryRoute::Detach("TRV test printer");
  extui& ui = Open();
  EXPECT_TRUE(RunAction(ui));
  EXPECT_TRUE(tabs.empty());
  EXPECT_TRUE(engine.Requests().empty());
}
