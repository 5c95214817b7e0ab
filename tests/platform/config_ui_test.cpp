// The configuration side's headless user interface: how window messages reach a page, modal
// dialogs and property sheets, the dialog-to-control link, the context managers and the
// print-ticket text helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvane/config_base.h"
#include "korvane/testkit/DialogDriver.h"

using namespace Korvane::PrintTicketLib;
using korvane::testkit::DialogDriver;
using korvane::testkit::ModalScope;

namespace {

// The dialog procedure creates the pages, so a test cannot hand them a log; they reach it through
// this pointer. Null means nothing is recorded.
std::vector<std::string>* g_log = nullptr;
// Tests clear this to see what the framework does with an unhandled message; SetUp sets it again,
// so the change does not reach the next test.
bool g_handleCommands = true;

// A page that records what the framework calls; Command and Notify answer "handled" (false)
// while g_handleCommands is set.
class RecordingPage : public prtpage {
public:
  // Logging the destructor lets a test see exactly when the framework deletes the page.
  ~RecordingPage() override { Log("~"); }
  void Refresh(bool all) override { Log(all ? "Refresh(all)" : "Refresh"); }
  // The result is inverted against the flag: false means handled, and the framework then follows
  // up with a plain Refresh.
  bool Command(WORD id, WORD code, LPARAM) override {
    Log("Command " + std::to_string(id) + "/" + std::to_string(code));
    return !g_handleCommands;
  }
  bool Notify(WORD id, NMHDR* header) override {
    // Notification codes are negative numbers held in an unsigned field; the cast makes NM_DBLCLK
    // appear as -3.
    Log("Notify " + std::to_string(id) + "/" + std::to_string(static_cast<int>(header->code)));
    return !g_handleCommands;
  }
  void Init() override {
    prtpage::Init();
    Log("Init");
  }
  bool Apply() override {
    Log("Apply");
    return prtpage::Apply();
  }
  void SetActive() override { Log("SetActive"); }

private:
  static void Log(const std::string& text) {
    if (g_log != nullptr) g_log->push_back(text);
  }
};

// The page must exist before WM_INITDIALOG is passed on, because WinProc turns that same message
// into the page's Init and first Refresh. The page is not deleted here: that happens when its
// dialog is destroyed.
INT_PTR RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) prtpage::Create(window, new RecordingPage);
  return prtpage::WinProc(window, message, wParam, lParam);
}

class PageTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_log = &log_;
    g_handleCommands = true;
  }
  // The log is a member of the fixture, so the pointer must not outlive it.
  void TearDown() override { g_log = nullptr; }
  // Empties the log while returning it, so each expectation covers only the calls made since the
  // previous one.
  std::vector<std::string> Take() { return std::exchange(log_, {}); }
  std::vector<std::string> log_;
};

}  // namespace

TEST_F(PageTest, MessagesReachThePageAsCalls) {
  // Building the driver already runs the dialog's initialisation, so the first two entries are
  // there before any user action.
  DialogDriver dialog(OString("TEST"), RecordingProc, nullptr);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Init", "Refresh(all)"}));

  dialog.Click(1001);  // handled: the page is refreshed
  dialog.Notify(333, NM_DBLCLK);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Command 1001/0", "Refresh", "Notify 333/-3", "Refresh"}));

  g_handleCommands = false;  // not handled: no refresh
  // Leaving a control arrives as a command with code 512, the edit control's lost-focus code. With
  // the flag cleared, neither this nor the notification is followed by a Refresh.
  dialog.Leave(1004);
  dialog.Notify(333, NM_RCLICK);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Command 1004/512", "Notify 333/-5"}));

  dialog.SetActive();
  dialog.Apply();
  // Closing deletes the page, which is why the destructor entry comes last and any page pointer
  // taken earlier is dead from here on.
  dialog.Close();
  EXPECT_EQ(Take(), (std::vector<std::string>{"SetActive", "Apply", "~"}));
  EXPECT_FALSE(dialog.IsOpen());
}

TEST_F(PageTest, DisabledOrHiddenControlsCannotBeUsed) {
  DialogDriver dialog(OString("TEST"), RecordingProc, nullptr);
  Take();
  // The driver acts like a user: it refuses a disabled or hidden control and answers false, and
  // the page is not called at all.
  dialog.Control(1001).enabled = false;
  dialog.Control(1002).visible = false;
  EXPECT_FALSE(dialog.Click(1001));
  EXPECT_FALSE(dialog.Type(1002, OString("x")));
  EXPECT_TRUE(Take().empty());
}

TEST_F(PageTest, ModalDialogsRunThroughTheRunnerAndEndWithTheirPage) {
  DialogDriver owner(OString("OWNER"), RecordingProc, nullptr);
  Take();
  // The default runner initialises the dialog, presses OK (Apply) and destroys it.
  EXPECT_EQ(owner.Page()->DialogModal(OString("CHILD"), RecordingProc), IDOK);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Init", "Refresh(all)", "Apply", "~"}));

  // Kept outside the callback because the child dialog no longer exists once DialogModal has
  // returned.
  OString seenKey;
  {
    // While the scope lives, this callback replaces the default runner and plays the user. It ends
    // the dialog with Cancel, so the log shows the page deleted without an Apply.
    ModalScope scope([&](DialogDriver& child) {
      seenKey = child.Window().key;
      EXPECT_EQ(child.Window().owner, owner.Page()->GetHwnd());
      child.Click(7);
      child.Cancel();
    });
    EXPECT_EQ(owner.Page()->DialogModal(OString("CHILD"), RecordingProc), IDCANCEL);
  }
  EXPECT_EQ(seenKey, OString("CHILD"));
  EXPECT_EQ(Take(), (std::vector<std::string>{"Init", "Refresh(all)", "Command 7/0", "Refresh", "~"}));
}

// Both pages are initialised before one of them is activated, and OK applies both before either is
// deleted. SetActive appears only once, because no other tab is ever opened.
TEST_F(PageTest, PropertySheetInitialisesActivatesAndAppliesItsPages) {
  prtPropSheet sheet;
  sheet.Init(nullptr, 1);
  sheet.AddPage(OString("ONE"), RecordingProc);
  sheet.AddPage(OString("TWO"), RecordingProc);
  EXPECT_EQ(sheet.Display(nullptr), IDOK);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Init", "Refresh(all)", "Init", "Refresh(all)", "SetActive", "Apply",
                                              "Apply", "~", "~"}));
}

// Info_Tab opens a new tab and the calls after it fill that one, so their order matters. Numbers
// are looked up as string ids through ULocale, while an OString is taken as the text itself.
TEST(InformationPageTest, InfoCallsBuildTabsOfLines) {
  ppInformation page;
  page.Info_Tab(OString("Printer"));
  page.Info_TabStops(125, 300);
  page.Info_Header(10410);
  page.Info_Item(10401, OString("ABCDE"));
  page.Info_Tab(10409);
  page.Info_Item(OString("label-1"));
  ASSERT_EQ(page.GetTabs().size(), 2u);
  EXPECT_EQ(page.GetTabs()[0].tabStops, (std::vector<int>{125, 300}));
  EXPECT_EQ(page.GetTabs()[0].header, ULocale::GetString(10410));
  EXPECT_EQ(page.GetTabs()[0].lines[0].label, ULocale::GetString(10401));
  EXPECT_EQ(page.GetTabs()[0].lines[0].value, OString("ABCDE"));
  EXPECT_EQ(page.GetTabs()[1].title, ULocale::GetString(10409));
  EXPECT_EQ(page.GetTabs()[1].lines[0].label, OString("label-1"));
  page.Info_Clear();
  EXPECT_TRUE(page.GetTabs().empty());
  // Two ids must give different texts; otherwise the comparisons above could pass on one common
  // fallback string.
  EXPECT_NE(ULocale::GetString(10401), ULocale::GetString(10402));
}

namespace {

// A page that binds one dialog control of each kind to a print-ticket control.
class LinkPage : public prtpage {
public:
  // Binding has to wait for the window, so it is done in Init. Each radio button carries the value
  // it stands for: 1076 means 1 and 1077 means 0.
  void Init() override {
    prtpage::Init();
    radio.Bind(this);
    radio.AddButton(1076, 1);
    radio.AddButton(1077, 0);
    box.Bind(this, 1003);
    edit.Bind(this, 1004);
    combo.Bind(this, 1010);
  }
  URadioButton_Data<int> radio;
  UCheckBox box;
  UEdit edit;
  UComboBox_Data<int> combo;
};

INT_PTR LinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) prtpage::Create(window, new LinkPage);
  return prtpage::WinProc(window, message, wParam, lParam);
}

// Counts the commits that really reach a control, whatever its kind, by replacing the hook that
// runs on a commit.
template <typename Kind>
class Counted : public Kind {
public:
  void Commit_Derived() override { ++commits; }
  int commits = 0;
};

}  // namespace

TEST(PrintTicketDialogPageTest, FillsDialogControlsAndCommitsThemBack) {
  PrintPropertyControlFactory factory(nullptr, nullptr, nullptr);
  auto* option = new Counted<PrintPropertyControl_Radio>;
  auto* check = new Counted<PrintPropertyControl_CheckBox>;
  auto* decimal = new Counted<PrintPropertyControl_DecimalRange>;
  auto* list = new Counted<PrintPropertyControl_DropList>;
  // The explicit vector type turns four unrelated template types into base pointers for the loop.
  // The test keeps its typed pointers for the later checks and deletes none of them, so the
  // factory must stay alive until the end.
  for (PrintPropertyControl* control : std::vector<PrintPropertyControl*>{option, check, decimal, list})
    factory.Adopt(control);
  option->AddListItem(OString("store"), 1);
  option->AddListItem(OString("store and select"), 0);
  // Options are selected by value and not by position: 0 is the second entry here, which later
  // checks button 1077.
  option->SetSelectedOption(0);
  check->m_checked = true;
  decimal->m_range.SetMinValue(0.1);
  decimal->m_range.SetMaxValue(0.3);
  decimal->m_range.SetCurrentValue(0.25);
  list->AddListItem(OString("a"), 10);
  list->AddListItem(OString("b"), 20);
  list->SetSelectedOption(20);

  PrintTicketDialogPage link;
  DialogDriver dialog(OString("LINK"), LinkProc, nullptr);
  auto* page = dialog.PageAs<LinkPage>();
  // Filling runs from the print-ticket control to the dialog. The list's value 20 becomes row 1,
  // since the combo box counts rows from zero.
  link.InitializeDialogControl(page->radio, option);
  link.InitializeDialogControl(page->box, check);
  link.InitializeDialogControl(page->edit, decimal, true);
  link.InitializeDialogControl(page->combo, list);
  EXPECT_EQ(page->radio.GetChecked(), 1077);
  EXPECT_EQ(page->box.GetCheck(), 1);
  EXPECT_EQ(page->edit.GetText(), OString("0.25"));
  EXPECT_EQ(page->combo.GetCurSel(), 1);

  // A click changes only the dialog; the print-ticket control follows when CommitFromDialog is
  // called.
  dialog.Click(1076);
  EXPECT_TRUE(link.CommitFromDialog(page->radio, option));
  EXPECT_EQ(option->GetSelectedOption(), 1);
  // The box started checked, so this click clears it.
  dialog.Click(1003);
  EXPECT_TRUE(link.CommitFromDialog(page->box, check));
  EXPECT_FALSE(check->m_checked);
  // Selects by row: row 0 is the entry with value 10, and it is the value that is committed.
  dialog.Select(1010, 0);
  EXPECT_TRUE(link.CommitFromDialog(page->combo, list));
  EXPECT_EQ(list->GetSelectedOption(), 10);

  struct EditCase {
    const char* text;
    bool committed;
    double value;
  };
  // Numbers outside 0.1 to 0.3 are clamped and still count as committed, so "5" gives 0.3 and "0"
  // gives 0.1. Text that is no number is refused and leaves the previous value, so the last two
  // rows depend on the "0" row before them.
  for (const EditCase& c : {EditCase{"0.15", true, 0.15}, EditCase{"5", true, 0.3}, EditCase{"0", true, 0.1},
                            EditCase{"abc", false, 0.1}, EditCase{"", false, 0.1}}) {
    dialog.Type(1004, OString(c.text));
    EXPECT_EQ(link.CommitFromDialog(page->edit, decimal), c.committed) << c.text;
    EXPECT_DOUBLE_EQ(decimal->m_range.GetCurrentValue(), c.value) << c.text;
  }
  // One commit each from the radio button, the check box and the list, and three from the edit
  // box; the two refused texts add none.
  EXPECT_EQ(option->commits + check->commits + list->commits + decimal->commits, 6);

  // While the group has commits disabled nothing reaches the controls.
  link.DisableCommits(&factory);
  // The box is now checked in the dialog but not in the control. The click is not lost: the commit
  // after EnableCommits picks it up without another one.
  dialog.Click(1003);
  EXPECT_FALSE(link.CommitFromDialog(page->box, check));
  EXPECT_FALSE(check->m_checked);
  link.EnableCommits(&factory);
  EXPECT_TRUE(link.CommitFromDialog(page->box, check));
  EXPECT_TRUE(check->m_checked);
  // Only the commit blocked by DisableCommits counts as skipped; the unreadable edit texts do not.
  EXPECT_EQ(link.GetSkippedCommitCount(), 1);
}

TEST(ContextManagerTest, OwnsObjectsByHandleAndForgetsUnknownHandles) {
  auto& manager = PrinterModelContextManager::GetInstance();
  // The manager is a single shared instance and the journal is shared too, so it is cleared for
  // the count at the end.
  korvane::config::Journal::Clear();
  EXPECT_EQ(manager.DestroyPrinterModelContext(reinterpret_cast<HANDLE>(0x1)), nullptr);
  EXPECT_EQ(manager.CreatePrinterModelContext(u"a", u"b", u"c", nullptr), nullptr);
  // This object lives on the stack, so the manager may only hand the pointer back on destroy and
  // must not delete it.
  prtui ui;
  HANDLE handle = manager.CreatePrinterModelContext(u"a", u"b", u"c", &ui);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(manager.Find(handle), &ui);
  DWORD cx = 5, cy = 5;
  EXPECT_EQ(manager.ComputeTextSize(handle, u"t", false, 0, 0, u"f", 0, 0, &cx, &cy), 0);
  EXPECT_EQ(manager.ComputeTextSize(reinterpret_cast<HANDLE>(0x2), u"t", false, 0, 0, u"f", 0, 0, &cx, &cy),
            ContextManager_UnknownHandle);
  EXPECT_EQ(manager.DestroyPrinterModelContext(handle), &ui);
  // The first destroy forgot the handle, so using it again gives null like any unknown handle.
  EXPECT_EQ(manager.DestroyPrinterModelContext(handle), nullptr);
  // Two creates, two text measurements and three destroys. Failed calls are journalled as well,
  // but Find is not.
  EXPECT_EQ(korvane::config::Journal::Entries().size(), 7u);
}

TEST(PrintTicketTextTest, NumbersAndNamesAsPrintTicketsWriteThem) {
  struct DoubleCase {
    double value;
    int decimals;
    bool fixed;
    const char* text;
  };
  // Fixed output keeps the trailing zeros, the other form drops them along with a bare decimal
  // point. A negative value that rounds to zero loses its sign: -0.001 gives "0.00" or "0".
  for (const DoubleCase& c : {DoubleCase{0.2, 2, true, "0.20"}, DoubleCase{0.257, 2, true, "0.26"},
                              DoubleCase{1.5, 2, false, "1.5"}, DoubleCase{3.0, 2, false, "3"},
                              DoubleCase{-0.001, 2, true, "0.00"}, DoubleCase{-0.001, 2, false, "0"}}) {
    EXPECT_EQ(XmlString().SetDouble(c.value, c.decimals, c.fixed).GetText(), OString(c.text)) << c.value;
  }
  struct NameCase {
    const char* name;
    bool scope;
    const char* xml;
  };
  // An XML name cannot contain a space or start with a digit, so the space becomes an underscore
  // and a leading digit gets one in front. An empty name still yields a usable "_", and dots,
  // hyphens and underscores stay.
  for (const NameCase& c : {NameCase{"Raster 32", false, "Raster_32"}, NameCase{"32 dots", false, "_32_dots"},
                            NameCase{"", false, "_"}, NameCase{"a.b-c_d", true, "ns0000:a.b-c_d"}}) {
    EXPECT_EQ(DriverTools::FormatStockNameForXml(XmlString(c.name), c.scope).GetText(), OString(c.xml)) << c.name;
  }
  // The resolution is held in hundredths of a dot per inch, so 30050 reads as 300.5 and 12 as
  // 0.12.
  EXPECT_EQ(OResolution(30000).GetDPIDecimalString(), OString("300"));
  EXPECT_EQ(OResolution(30050).GetDPIDecimalString(), OString("300.5"));
  EXPECT_EQ(OResolution(12).GetDPIDecimalString(), OString("0.12"));

  PropertyBag bag;
  bag.SetInt(OString("stockID"), 256);
  bag.SetString(OString("text"), OString("12"));
  EXPECT_EQ(bag.GetInt(OString("stockID"), 0), 256);
  // A stored string is converted when an integer is asked for; the default is for missing names.
  EXPECT_EQ(bag.GetInt(OString("text"), 0), 12);
  EXPECT_EQ(bag.GetInt(OString("missing"), 7), 7);
}

namespace {

// Adds a key to a counting control. The factory asks for it through GetControlConfiguration when
// it looks for the control a value belongs to.
template <typename Kind>
class Keyed : public Counted<Kind> {
public:
  explicit Keyed(const char* key) : key_(key) {}
  void GetControlConfiguration(PrintPropertyControlConfig& config) override { config.Key = XmlString(key_); }

private:
  // Only the pointer is kept, so the key must outlive the control; the string literals used here
  // do.
  const char* key_;
};

}  // namespace

TEST(PrintTicketValueTest, AValueReachesTheControlOfItsKeyAndCommits) {
  PrintPropertyControlFactory factory(nullptr, nullptr, nullptr);
  auto* option = new Keyed<PrintPropertyControl_Radio>("DownloadOption");
  auto* check = new Keyed<PrintPropertyControl_CheckBox>("BatchCountReset");
  auto* range = new Keyed<PrintPropertyControl_Range>("Contrast");
  auto* decimal = new Keyed<PrintPropertyControl_DecimalRange>("ScalingMillimetersPerStroke");
  for (PrintPropertyControl* control : std::vector<PrintPropertyControl*>{option, check, range, decimal})
    factory.Adopt(control);
  option->AddListItem(OString("store"), 1);
  option->AddListItem(OString("store and select"), 0);
  range->m_range.SetMinValue(0);
  range->m_range.SetMaxValue(10);
  decimal->m_range.SetMinValue(0.1);
  decimal->m_range.SetMaxValue(0.3);

  struct Case {
    const char* key;
    const char* value;
    bool applied;
  };
  // Out-of-range numbers are clamped and applied: "12" gives 10, and " 0.05 " gives 0.1 with its
  // spaces ignored. Trailing text, "nan" and "-inf" are refused; clamping would have turned "-inf"
  // into a valid-looking 0.1. An option must match a listed value, so "7" is refused.
  for (const Case& c : {Case{"DownloadOption", "1", true}, Case{"DownloadOption", "7", false},
                        Case{"DownloadOption", "4294967297", false},  // not option 1 by its low bits
                        Case{"BatchCountReset", "true", true}, Case{"BatchCountReset", "yes", false},
                        Case{"Contrast", "12", true}, Case{"ScalingMillimetersPerStroke", " 0.05 ", true},
                        Case{"ScalingMillimetersPerStroke", "0.2mm", false},
                        Case{"ScalingMillimetersPerStroke", "nan", false}, Case{"ScalingMillimetersPerStroke", "-inf", false},
                        Case{"Unknown", "1", false}}) {
    EXPECT_EQ(factory.ApplyPrintTicketValue(OString(c.key), OString(c.value)), c.applied) << c.key << "=" << c.value;
  }
  // The refused rows came after the accepted one and left it in place.
  EXPECT_EQ(option->GetSelectedOption(), 1);
  EXPECT_TRUE(check->m_checked);
  EXPECT_EQ(range->m_range.GetCurrentValue(), 10);
  EXPECT_DOUBLE_EQ(decimal->m_range.GetCurrentValue(), 0.1);
  // Equals the number of rows marked true: a refused value must not commit.
  EXPECT_EQ(option->commits + check->commits + range->commits + decimal->commits, 4);
}
