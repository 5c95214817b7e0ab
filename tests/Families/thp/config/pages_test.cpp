// The THP pages through the headless dialog driver: pages added, printer actions, the
// configuration sheet from action 17 and from the stock page's button, and the configuration
// pages reading, showing, committing and writing the settings against the emulated printer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ThpPages.h"
#include "ThpPrinterKit.h"
#include "ThpPropertyControls.h"
#include "extconfig.h"
#include "extmodel.h"
#include "extui.h"
#include "korvane/config_base.h"
#include "korvane/testkit/DialogDriver.h"

namespace {

using korvane::testkit::DialogDriver;

PrinterInfo Info() {
  PrinterInfo info;
  EXPECT_TRUE(PrinterInfo::LoadFromText("[Printer]\nFamily=THP\nName=THP pages test\n", info));
  return info;
}

struct ThpPages : ::testing::Test {
  explicit ThpPages(const char* portType = "TCP/IP") : printer(Info()) {
    if (!DriverFactory::IsRegistered("CONFIG_THP:PrinterModel")) {
      DriverFactory::Register("CONFIG_THP:PrinterModel", &CreateExtModel);
      registered = true;
    }
    korvane::QueryRoute::Attach(printer.monitor.Info().PrinterName, &printer.monitor);
    handle = korvane::config::AddPrinter(printer.monitor.Info(), OString(portType));
    ui = std::make_unique<extui>();
    EXPECT_TRUE(ui->init(handle, nullptr, 0, 0));
    korvane::ui::ClearMessageBoxes();
  }
  ~ThpPages() override {
    ui.reset();
    korvane::config::RemovePrinter(handle);
    korvane::QueryRoute::Detach(printer.monitor.Info().PrinterName);
    if (registered) DriverFactory::Unregister("CONFIG_THP:PrinterModel");
  }
  thpprinter::EmulatedPrinter printer;
  bool registered = false;
  HANDLE handle = nullptr;
  std::unique_ptr<extui> ui;
};

TEST_F(ThpPages, PagesAndPrinterActions) {
  EXPECT_EQ(ui->AddPages(0), 0);
  EXPECT_TRUE(ui->GetPages().empty());
  EXPECT_EQ(ui->AddPages(2), 2);
  ASSERT_EQ(ui->GetPages().size(), 2u);
  EXPECT_EQ(ui->GetPages()[0].key, OString("PAGE_STOCK"));
  EXPECT_EQ(ui->GetPages()[1].key, OString("PAGE_OPTIONS"));
  for (auto [action, mask] : {std::pair{17, 19u}, {4, 0u}, {15, 0u}, {1025, 0u}})
    EXPECT_EQ(ui->PrinterActionSupported(nullptr, action), mask) << action;
  EXPECT_EQ(ui->PrinterActionSupported(nullptr, 16), ui->prtui::PrinterActionSupported(nullptr, 16));

  FontDownloadParameters p;
  p.Buffer = new BYTE[8];
  p.BufferSize = 8;
  p.Fonts.Add(OString("A.TTF"));
  ui->OptionalFont_GetParameters(p);
  EXPECT_TRUE(p.Enabled);
  EXPECT_EQ(p.Buffer, nullptr);
  EXPECT_EQ(p.BufferSize, 0u);
  EXPECT_EQ(p.Fonts.GetSize(), 0);
}

TEST_F(ThpPages, TheSheetOpensFromActionSeventeenWithItsUserDataAndFromTheStockButton) {
  std::vector<std::string> keys;
  bool userData = false;
  auto previous = korvane::ui::SetSheetRunner([&](std::vector<FakeWindow*>& pages) -> INT_PTR {
    for (FakeWindow* w : pages) keys.push_back(w->key.ToUtf8());
    userData = ui->GetUserData(OString("ConfigParameters")) != nullptr;
    return IDOK;
  });
  DialogDriver owner(OString("PAGE_STOCK"), &ppStock::DialogProc, ui.get());
  EXPECT_TRUE(ui->PrinterAction(owner.Page(), 17));
  EXPECT_EQ(keys, (std::vector<std::string>{"DLG_CONFIGURE_QUALITY", "DLG_CONFIGURE_ECONOMY",
                                            "DLG_CONFIGURE_POSITION", "DLG_CONFIGURE_TECHNICAL"}));
  EXPECT_TRUE(userData);
  EXPECT_EQ(ui->GetUserData(OString("ConfigParameters")), nullptr);
  keys.clear();
  EXPECT_TRUE(owner.Click(5030));
  EXPECT_EQ(keys.size(), 4u);
  EXPECT_FALSE(userData);
  korvane::ui::SetSheetRunner(previous);
}

TEST_F(ThpPages, TheQualityPageReadsShowsCommitsAndWrites) {
  printer.engine.settings[25].value = 300;
  DialogDriver page(OString("DLG_CONFIGURE_QUALITY"), &ppConfigure_Quality::DialogProc, ui.get());
  EXPECT_TRUE(korvane::ui::MessageBoxes().empty());
  EXPECT_EQ(page.Control(1182).text, OString("300"));
  EXPECT_EQ(page.Control(1191).kind, korvane::ui::ControlKind::Text);
  const DWORD before = page.Page()->GetCurrentCRC32();
  EXPECT_TRUE(page.Type(1182, OString("450")));
  EXPECT_EQ(ui->m_onlineConfig.m_parameters.slots[0].value, 450);
  EXPECT_NE(page.Page()->GetCurrentCRC32(), before);
  EXPECT_TRUE(page.Type(1182, OString("fast")));  // no number: nothing committed
  EXPECT_EQ(ui->m_onlineConfig.m_parameters.slots[0].value, 450);
  page.Leave(1182);  // the field shows the stored value again
  EXPECT_EQ(page.Control(1182).text, OString("450"));
  EXPECT_EQ(page.Page()->HelpTopic(), OString("/thp/Configuration_Quality.html"));
  // The printer has no registry to save in: Apply answers false, though the printer took the lines.
  EXPECT_FALSE(page.Page()->Apply());
  EXPECT_EQ(printer.engine.settings[25].value, 450);
  EXPECT_EQ(printer.engine.settingWrites.size(), 15u);
}

TEST_F(ThpPages, AFailedReadShowsOneBoxAndTheBlockAsItIs) {
  printer.engine.SetSilent(true);
  DialogDriver page(OString("DLG_CONFIGURE_QUALITY"), &ppConfigure_Quality::DialogProc, ui.get());
  ASSERT_EQ(korvane::ui::MessageBoxes().size(), 1u);
  EXPECT_EQ(korvane::ui::MessageBoxes()[0].text, ULocale::GetString(10573));
  EXPECT_EQ(korvane::ui::MessageBoxes()[0].caption, ULocale::GetString(10571));
  EXPECT_EQ(page.Control(1182).text, OString("100"));
}

struct ThpPagesOnUsb : ThpPages {
  ThpPagesOnUsb() : ThpPages("USB") {}
};

TEST_F(ThpPagesOnUsb, AnUnreadablePortShowsThePortText) {
  DialogDriver page(OString("DLG_CONFIGURE_QUALITY"), &ppConfigure_Quality::DialogProc, ui.get());
  ASSERT_EQ(korvane::ui::MessageBoxes().size(), 1u);
  EXPECT_EQ(korvane::ui::MessageBoxes()[0].text, ULocale::GetString(10572));
  EXPECT_TRUE(printer.port.Written().empty());
  EXPECT_FALSE(page.Page()->Apply());  // nothing can be written
}

TEST_F(ThpPages, TheOptionsPageCommitsPrintOption) {
  DialogDriver page(OString("PAGE_OPTIONS"), &ppOptions::DialogProc, ui.get());
  EXPECT_TRUE(page.Click(1077));
  EXPECT_EQ(static_cast<extconfig*>(ui->GetConfig())->PrintOption, 1);
  EXPECT_EQ(page.Page()->HelpTopic(), OString("/thp/Options.html"));
}

}  // namespace
