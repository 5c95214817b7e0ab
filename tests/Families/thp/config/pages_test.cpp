// The THP pages through the headless dialog driver: pages added, printer actions, the
// configuration sheet from action 17 and from the stock page's button, and the configuration
// pages reading, showing, committing and writing the settings against the emulated printer.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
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
using korvane::testkit::SheetScope;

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

TEST_F(ThpPages, TheQualityPageAppliesByWritingTheFifteenSettings) {
  DialogDriver page(OString("DLG_CONFIGURE_QUALITY"), &ppConfigure_Quality::DialogProc, ui.get());
  EXPECT_TRUE(page.Type(1182, OString("450")));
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

// ---- the four configuration pages, as one table ----

// How an edit shows its setting: an integer range, a decimal range (two decimals) or a
// measurement box holding a plain number (one decimal).
enum class Shows { Integer, TwoDecimals, OneDecimal };

std::string Shown(Shows shows, float value) {
  char text[32];
  switch (shows) {
    case Shows::Integer: std::snprintf(text, sizeof text, "%d", static_cast<int>(value)); break;
    case Shows::TwoDecimals: std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value)); break;
    case Shows::OneDecimal: std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value)); break;
  }
  return text;
}

// One setting of a page as the dialog lays it out. `value` is in range, differs from the default
// and from every other row's value: the printer holds it for the read, the user types `typed`.
struct PageField {
  int label;
  int edit;
  std::size_t slot;
  Shows shows;
  const char* typed;
  float value;
};

struct PageRow {
  const char* key;
  DLGPROC proc;
  DLGPROC echoingProc;  // the same page whose edits echo while being filled (below)
  const char* help;
  std::vector<PageField> fields;
};

// A page whose edits send the edit-changed code while the page fills them, as a Windows edit does
// when its text is set. The hook is the page's own accessor of each field's control, called for
// the field as the page fills it (and when it commits it: no echo then).
struct Echo {
  static inline HWND window = nullptr;  // set while the page runs its Refresh
  static inline std::vector<int> edits;
  static inline std::vector<PrintPropertyControl* (*)(ExtPropertyControls&)> controls;
  template <std::size_t I>
  static PrintPropertyControl* Field(ExtPropertyControls& c) {
    if (HWND echoTo = std::exchange(window, nullptr)) {  // one echo per fill, none from its own commit
      echoTo->Send(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(edits[I]), EN_UPDATE), 0);
      window = echoTo;
    }
    return controls[I](c);
  }
};

template <typename Page>
struct Echoing : Page {
  Echoing() {
    static constexpr PrintPropertyControl* (*hooks[])(ExtPropertyControls&) = {
        &Echo::Field<0>, &Echo::Field<1>, &Echo::Field<2>, &Echo::Field<3>};
    Echo::edits.clear();
    Echo::controls.clear();
    for (std::size_t i = 0; i < this->fields_.size() && i < std::size(hooks); ++i) {  // four at most
      Echo::edits.push_back(this->fields_[i].setting.editId);
      Echo::controls.push_back(this->fields_[i].setting.control);
      this->fields_[i].setting.control = hooks[i];
    }
  }
  void Refresh(bool force) override {
    Echo::window = this->GetHwnd();
    Page::Refresh(force);
    Echo::window = nullptr;
  }
  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) prtpage::Create(window, new Echoing);
    return prtpage::WinProc(window, message, wParam, lParam);
  }
};

void PrintTo(const PageRow& row, std::ostream* out) { *out << row.key; }

const std::vector<PageRow>& Pages() {
  static const std::vector<PageRow> rows = {
      {"DLG_CONFIGURE_QUALITY", &ppConfigure_Quality::DialogProc, &Echoing<ppConfigure_Quality>::DialogProc,
       "/thp/Configuration_Quality.html",
       {{1191, 1182, 0, Shows::Integer, "450", 450},         // PrintSpeed
        {1193, 1185, 1, Shows::TwoDecimals, "2.5", 2.5f},    // HeadPressure
        {1190, 1183, 2, Shows::Integer, "120", 120},         // Contrast
        {1192, 1184, 3, Shows::Integer, "90", 90}}},         // Preheat
      {"DLG_CONFIGURE_ECONOMY", &ppConfigure_Economy::DialogProc, &Echoing<ppConfigure_Economy>::DialogProc,
       "/thp/Configuration_Economy.html",
       {{1194, 1186, 4, Shows::Integer, "40", 40},           // Economy
        {1195, 1187, 5, Shows::OneDecimal, "-12.5", -12.5f}, // RetractionOffset
        {1153, 1155, 6, Shows::Integer, "16", 16},           // ColumnWidth
        {1154, 1156, 7, Shows::Integer, "3", 3}}},           // NumberOfColumns
      {"DLG_CONFIGURE_POSITION", &ppConfigure_Position::DialogProc, &Echoing<ppConfigure_Position>::DialogProc,
       "/thp/Configuration_Position.html",
       {{1172, 1171, 8, Shows::OneDecimal, "250.5", 250.5f}, // XOffset
        {1120, 1121, 9, Shows::OneDecimal, "12.5", 12.5f},   // YOffset
        {1142, 1138, 10, Shows::OneDecimal, "-7.5", -7.5f},  // HeadPositionOffset
        {1173, 1174, 11, Shows::Integer, "2500", 2500}}},    // Delay
      {"DLG_CONFIGURE_TECHNICAL", &ppConfigure_Technical::DialogProc, &Echoing<ppConfigure_Technical>::DialogProc,
       "/thp/Configuration_Technical.html",
       {{1157, 1158, 12, Shows::Integer, "30", 30},          // HeadDown
        {1159, 1162, 13, Shows::Integer, "45", 45},          // HeadUp
        {1160, 1161, 14, Shows::Integer, "110", 110}}},      // CurrentAdjust
  };
  return rows;
}

std::set<int> Ids(const FakeWindow& window) {
  std::set<int> ids;
  for (const auto& [id, state] : window.controls) ids.insert(id);
  return ids;
}

// What a page binds: every label as a text and every edit as an edit, and nothing else. (The
// order of binding is not visible through the headless window.)
void ExpectBound(DialogDriver& page, const PageRow& row) {
  std::set<int> expected;
  for (const PageField& f : row.fields) expected.insert({f.label, f.edit});
  EXPECT_EQ(Ids(page.Window()), expected);
  // Each setting's label is bound before its edit, setting by setting in the page's order.
  std::vector<int> order;
  for (const PageField& f : row.fields) order.insert(order.end(), {f.label, f.edit});
  EXPECT_EQ(page.Window().bindOrder, order);
  for (const PageField& f : row.fields) {
    EXPECT_EQ(page.Control(f.label).kind, korvane::ui::ControlKind::Text) << f.label;
    EXPECT_EQ(page.Control(f.edit).kind, korvane::ui::ControlKind::Edit) << f.edit;
  }
}

std::vector<float> Values(const extui& ui) {
  std::vector<float> values;
  for (const SettingSlot& s : ui.m_onlineConfig.m_parameters.slots) values.push_back(s.value);
  return values;
}

// Every page of the sheet, opened in its order after the Quality page's read, binds its labels and
// edits and shows what the printer holds for each of its settings.
TEST_F(ThpPages, EverySheetPageShowsThePrintersSettingsAfterTheRead) {
  for (const PageRow& row : Pages())
    for (const PageField& f : row.fields) printer.engine.settings[SettingTable[f.slot].id].value = f.value;
  std::size_t shown = 0;
  SheetScope sheet([&](std::vector<FakeWindow*>& windows) -> INT_PTR {
    EXPECT_EQ(windows.size(), Pages().size());
    for (std::size_t p = 0; p < windows.size() && p < Pages().size(); ++p) {
      const PageRow& row = Pages()[p];
      SCOPED_TRACE(row.key);
      EXPECT_EQ(windows[p]->key, OString(row.key));
      DialogDriver page(*windows[p]);
      page.Init();
      ExpectBound(page, row);
      for (const PageField& f : row.fields) {
        EXPECT_EQ(page.Control(f.edit).text, OString(Shown(f.shows, f.value))) << SettingTable[f.slot].key;
        ++shown;
      }
      page.Close();
    }
    return IDOK;
  });
  DialogDriver owner(OString("PAGE_STOCK"), &ppStock::DialogProc, ui.get());
  EXPECT_TRUE(owner.Click(5030));
  EXPECT_EQ(shown, SettingCount);
  EXPECT_TRUE(korvane::ui::MessageBoxes().empty());
}

struct ThpConfigurePages : ThpPages, ::testing::WithParamInterface<PageRow> {};

// A page opened on its own shows the block as it is (the defaults, which the printer of the
// Quality page's read holds too); typing a number commits
// it into that setting's slot alone and changes the CRC; text that is no number commits nothing;
// leaving a field fills it, and only it, again with the stored value.
TEST_P(ThpConfigurePages, ShowsCommitsAndFillsAgainItsOwnSettings) {
  const PageRow& row = GetParam();
  DialogDriver page(OString(row.key), row.proc, ui.get());
  ExpectBound(page, row);
  EXPECT_EQ(page.Page()->HelpTopic(), OString(row.help));
  for (const PageField& f : row.fields)
    EXPECT_EQ(page.Control(f.edit).text, OString(Shown(f.shows, SettingTable[f.slot].defaults.value)))
        << SettingTable[f.slot].key;

  for (const PageField& f : row.fields) {
    SCOPED_TRACE(SettingTable[f.slot].key);
    std::vector<float> expected = Values(*ui);
    expected[f.slot] = f.value;
    const DWORD before = page.Page()->GetCurrentCRC32();
    EXPECT_TRUE(page.Type(f.edit, OString(f.typed)));
    EXPECT_EQ(Values(*ui), expected);
    EXPECT_NE(page.Page()->GetCurrentCRC32(), before);
  }

  const std::vector<float> stored = Values(*ui);
  const DWORD crc = page.Page()->GetCurrentCRC32();
  for (const PageField& f : row.fields) EXPECT_TRUE(page.Type(f.edit, OString("fast")));
  EXPECT_EQ(Values(*ui), stored);
  EXPECT_EQ(page.Page()->GetCurrentCRC32(), crc);
  for (std::size_t i = 0; i < row.fields.size(); ++i) {
    EXPECT_TRUE(page.Leave(row.fields[i].edit));
    for (std::size_t j = 0; j < row.fields.size(); ++j) {
      const PageField& f = row.fields[j];
      EXPECT_EQ(page.Control(f.edit).text, j <= i ? OString(Shown(f.shows, f.value)) : OString("fast"))
          << "after leaving " << row.fields[i].edit << ", field " << f.edit;
    }
  }
  EXPECT_EQ(Values(*ui), stored);
}

// While a page fills its fields, the edit-changed code its edits echo commits nothing: no commit
// is even tried (with the group's commits disabled a tried one counts as skipped).
TEST_P(ThpConfigurePages, FillingTheFieldsCommitsNothing) {
  const PageRow& row = GetParam();
  const PrintTicketDialogPage& dialogPage = ui->m_printTicketDialogPage;
  const int commits = dialogPage.GetCommitCount();
  const int skipped = dialogPage.GetSkippedCommitCount();
  DialogDriver page(OString(row.key), row.echoingProc, ui.get());  // fills every field
  const std::vector<float> stored = Values(*ui);
  for (const PageField& f : row.fields) {
    EXPECT_TRUE(page.Type(f.edit, OString("fast")));
    EXPECT_TRUE(page.Leave(f.edit));  // fills the field again, echoing "fast" on the way
    EXPECT_EQ(page.Control(f.edit).text, OString(Shown(f.shows, stored[f.slot]))) << f.edit;
  }
  EXPECT_EQ(dialogPage.GetCommitCount(), commits);
  EXPECT_EQ(dialogPage.GetSkippedCommitCount(), skipped);
  EXPECT_EQ(Values(*ui), stored);
}

INSTANTIATE_TEST_SUITE_P(Pages, ThpConfigurePages, ::testing::ValuesIn(Pages()),
                         [](const ::testing::TestParamInfo<PageRow>& info) {
                           std::string name = info.param.key;
                           return name.substr(name.rfind('_') + 1);
                         });

}  // namespace
