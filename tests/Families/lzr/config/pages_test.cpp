// The parameter-set pages through the headless dialog driver: the options page's drop lists and
// manage button, the manage dialog's new, edit, delete, selection, context menu and Apply, and
// the editor's bounded values, multi-pass fields, disabled laser power and name rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LzrUiKit.h"
#include "ppOptions.h"
#include "ppParameterSetPages.h"
#include "korvane/driver_core/ORegistry.h"

namespace {

using korvane::testkit::DialogDriver;
using korvane::testkit::ModalScope;
using lzrui::LzrUiTest;

constexpr int kList = 333, kNew = 1118, kEdit = 1119, kDelete = 1120;
constexpr int kName = 1294, kPower = 1283, kMultiPass = 1179, kPassCount = 1284, kGroup = 1180, kMarkSpeed = 1274;

// A row is the set's name, a tab and its description, so a set without a description ends in the
// tab.
std::vector<std::string> Rows(DialogDriver& manage) {
  std::vector<std::string> out;
  for (const auto& item : manage.Control(kList).items) out.push_back(item.text.ToUtf8());
  return out;
}

// Selects the row of a set, as a click in the list view does.
void SelectRow(DialogDriver& manage, const std::string& name) {
  // The name is compared up to the tab, and rows that do not match are deselected. A name that is
  // not listed therefore clears the selection and reports index -1.
  auto& items = manage.Control(kList).items;
  int index = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string text = items[i].text.ToUtf8();
    items[i].selected = text.substr(0, text.find('\t')) == name;
    if (items[i].selected) index = static_cast<int>(i);
  }
  manage.Notify(kList, LVN_ITEMCHANGED, index, 8);
}

// Opens the store folder afresh, so the result is what has been saved, not what an open dialog
// holds in memory.
std::vector<std::string> StoredSets(const lzrkit::ScratchStore& store) {
  ORegistry r{OString(store.Folder())};
  OStringArray names;
  r.EnumKeys("PARAMETERSET:Acme\\", names);
  std::vector<std::string> out;
  for (const OString& n : names) out.push_back(n.ToUtf8());
  return out;
}

struct Pages : LzrUiTest {
  // The page works on the ui of the latest Open call, so a test that opens a second printer must
  // make a new page for it.
  std::unique_ptr<DialogDriver> OpenOptions() {
    return std::make_unique<DialogDriver>(OString("LASER_MARKER_OPTIONS"), &ppOptionsParameterSet::DialogProc, ui_);
  }
};

TEST_F(Pages, TheDropListsChooseTheSetOfEachKind) {
  Open();
  auto page = OpenOptions();
  auto& text = page->Control(ppOptionsParameterSet::kTextSets);
  ASSERT_EQ(text.items.size(), 3u);
  EXPECT_EQ(text.items[0].text.ToUtf8(), "S10455");
  EXPECT_EQ(text.current, 0);
  // Entry 0 is the model default and the stored sets follow, so 2 is Fine. The choice reaches the
  // record at once, without an OK.
  ASSERT_TRUE(page->Select(ppOptionsParameterSet::kTextSets, 2));
  EXPECT_EQ(Config().TextParameterSets, ParameterSetId("Fine"));
  EXPECT_TRUE(page->Control(ppOptionsParameterSet::kManage).enabled);
}

TEST_F(Pages, ManagingNeedsThePrintersDefaultsAndALaserMarker) {
  static const int kJobDevMode = 1;  // any DEVMODE: the page edits a document's settings
  Open(lzrui::kFeatures, reinterpret_cast<const DEVMODEW*>(&kJobDevMode));
  EXPECT_FALSE(OpenOptions()->Control(ppOptionsParameterSet::kManage).enabled);

  Open("[Features]\n");
  auto page = OpenOptions();
  for (int id : {ppOptionsParameterSet::kTextSets, ppOptionsParameterSet::kBarcode1DSets,
                 ppOptionsParameterSet::kBarcode2DSets, ppOptionsParameterSet::kDrawingSets}) {
    EXPECT_TRUE(page->Control(id).items.empty()) << id;
    EXPECT_FALSE(page->Control(id).enabled) << id;
  }
}

TEST_F(Pages, NewThenCancelChangesNothingAndNewThenOkAddsTheDefaults) {
  Open();
  auto page = OpenOptions();
  std::vector<std::string> rows;
  // The handler runs for every modal dialog and tells them apart by key. Clicking New runs it
  // again for the editor before Click returns, so the rows can be checked on the next line. A
  // dialog that the handler leaves open is ended with OK.
  ModalScope scope([&](DialogDriver& d) {
    if (d.Window().key == OString("MARK_SET")) {
      EXPECT_EQ(Rows(d), (std::vector<std::string>{"Coarse\tfast", "Fine\tslow"}));
      EXPECT_FALSE(d.Control(kDelete).enabled);  // nothing selected
      d.Click(kNew);  // the editor cancels (below)
      EXPECT_EQ(Rows(d).size(), 2u);
      d.Click(kNew);  // the editor presses OK
      rows = Rows(d);
    } else if (d.Window().key == OString("PARAMETER_SET")) {
      // Counts the editor's openings across separate runs of the handler: the first is cancelled
      // and the second is left to end with OK.
      static int opened = 0;
      EXPECT_TRUE(d.Control(kName).enabled);
      EXPECT_EQ(d.Control(kName).text.ToUtf8(), "S10429");
      if (opened++ == 0) d.Cancel();
    }
  });
  page->Click(ppOptionsParameterSet::kManage);
  EXPECT_EQ(rows, (std::vector<std::string>{"Coarse\tfast", "Fine\tslow", "S10429\t"}));
  EXPECT_EQ(StoredSets(store_), (std::vector<std::string>{"Coarse", "Fine", "S10429"}));
}

TEST_F(Pages, DeleteThenNewOfThatNameTakesItsPlace) {
  Open();
  auto page = OpenOptions();
  ModalScope scope([&](DialogDriver& d) {
    if (d.Window().key == OString("MARK_SET")) {
      SelectRow(d, "Coarse");
      EXPECT_TRUE(d.Control(kDelete).enabled && d.Control(kEdit).enabled);
      d.Click(kDelete);
      EXPECT_EQ(Rows(d), (std::vector<std::string>{"Fine\tslow"}));
      d.Click(kNew);
      EXPECT_EQ(Rows(d), (std::vector<std::string>{"Fine\tslow", "Coarse\t"}));
    } else {
      d.Type(kName, "Coarse");
      d.Leave(kName);  // the removed set is not taken over yet, and the name is not suffixed
      EXPECT_EQ(d.Control(kName).text.ToUtf8(), "Coarse");
      // The stored Coarse has a speed of 9000 and the description fast. Reading back 7777 and an
      // empty description shows that the new set replaced the old one and took nothing from it.
      d.Type(kMarkSpeed, "7777");
      d.Leave(kMarkSpeed);
    }
  });
  page->Click(ppOptionsParameterSet::kManage);
  // The dialog listed the new set last, but the store names Coarse first. That is why the reloaded
  // list has it at the head.
  EXPECT_EQ(StoredSets(store_), (std::vector<std::string>{"Coarse", "Fine"}));
  ParameterSetList sets;
  sets.SetModel(ui_->GetModel());
  LoadParameterSets(sets);
  EXPECT_EQ(sets.GetHead()->MarkSpeed, 7777);
  EXPECT_TRUE(sets.GetHead()->Description.IsEmpty());
}

TEST_F(Pages, TheEditorBoundsValuesAndShowsTheMultiPassFieldsWithTheBox) {
  Open();
  auto page = OpenOptions();
  ModalScope scope([&](DialogDriver& d) {
    if (d.Window().key == OString("MARK_SET")) {
      SelectRow(d, "Fine");
      d.Notify(kList, NM_DBLCLK);  // opens the editor on the selected set
    } else {
      EXPECT_FALSE(d.Control(kName).enabled);
      EXPECT_EQ(d.Control(kPower).text.ToUtf8(), "90");
      // The limit of 100 comes from the printer's features. It is applied when the field is left,
      // and the bounded value, not the typed 150, is what gets saved.
      d.Type(kPower, "150");
      d.Leave(kPower);
      EXPECT_EQ(d.Control(kPower).text.ToUtf8(), "100");
      EXPECT_FALSE(d.Control(kPassCount).visible || d.Control(kGroup).visible);
      d.Click(kMultiPass);
      EXPECT_TRUE(d.Control(kPassCount).visible && d.Control(kGroup).visible);
    }
  });
  page->Click(ppOptionsParameterSet::kManage);
  ParameterSetList sets;
  sets.SetModel(ui_->GetModel());
  LoadParameterSets(sets);
  EXPECT_EQ(sets.GetTail()->LaserPower, 100);
  EXPECT_TRUE(sets.GetTail()->MultiPass);
}

TEST_F(Pages, WithoutLaserPowerTheFieldIsDisabledAndShowsZero) {
  // The features name a marker but no laser power, so the sets can be managed while this one field
  // cannot be used.
  Open("[Features]\n~LaserMarker=1\n");
  auto page = OpenOptions();
  ModalScope scope([&](DialogDriver& d) {
    if (d.Window().key == OString("MARK_SET")) {
      d.Click(kNew);
    } else {
      EXPECT_FALSE(d.Control(kPower).enabled);
      EXPECT_FALSE(d.Control(1106).enabled);
      EXPECT_EQ(d.Control(kPower).text.ToUtf8(), "0");
      d.Cancel();
    }
  });
  page->Click(ppOptionsParameterSet::kManage);
}

TEST_F(Pages, ARefusedNameKeepsTheEditorOpenAndSavesNothing) {
  Open();
  auto page = OpenOptions();
  // Message boxes are recorded outside the fixture, so earlier ones are cleared before exactly one
  // is expected.
  korvane::ui::ClearMessageBoxes();
  bool stayedOpen = false;
  ModalScope scope([&](DialogDriver& d) {
    if (d.Window().key == OString("MARK_SET")) {
      d.Click(kNew);
      d.Cancel();
    } else {
      // Differs from the stored Fine in letter case alone, which the editor refuses.
      d.Type(kName, "fine");
      d.Ok();
      // Read between OK and Cancel, because after the Cancel the window would count as ended
      // whether or not the name was refused.
      stayedOpen = !d.Window().ended;
      d.Cancel();
    }
  });
  page->Click(ppOptionsParameterSet::kManage);
  EXPECT_TRUE(stayedOpen);
  const auto boxes = korvane::ui::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.ToUtf8().find("letter case only"), std::string::npos);
  EXPECT_EQ(StoredSets(store_), (std::vector<std::string>{"Coarse", "Fine"}));
}

TEST_F(Pages, EditAndDeleteActOnlyOnAListedSet) {
  Open();
  auto page = OpenOptions();
  int editors = 0;
  ModalScope scope([&](DialogDriver& d) {
    if (d.Window().key == OString("MARK_SET")) {
      SelectRow(d, "Fine");
      SelectRow(d, "(none)");  // the selection is cleared: the model-default set
      // The menu commands are sent straight to the window, so they arrive whatever state the
      // buttons are in. With nothing selected they must neither open an editor nor remove a row.
      d.Window().Send(WM_COMMAND, MAKEWPARAM(ppParameterSetManage::kMenuEdit, BN_CLICKED), 0);
      d.Window().Send(WM_COMMAND, MAKEWPARAM(ppParameterSetManage::kMenuDelete, BN_CLICKED), 0);
      EXPECT_EQ(Rows(d).size(), 2u);
    } else {
      ++editors;
    }
  });
  page->Click(ppOptionsParameterSet::kManage);
  EXPECT_EQ(editors, 0);
}

TEST_F(Pages, TheContextMenuDeletesTheSelectedSet) {
  FakeMenu context;
  // Entries 40016 and 40017 start disabled, so the chooser finds Delete enabled only if the dialog
  // switched it on for the selected row.
  context.subMenus.push_back(FakeMenu{OString(), {40015, 40016, 40017}, {{40016, false}, {40017, false}}, {}});
  ULocale::SetMenu(OString("*MARKSET_CONTEXT"), context);
  Open();
  auto page = OpenOptions();
  // Plays the user who picks Delete from the popup. The chooser is shared by the whole process, so
  // the previous one is kept and put back after the dialog closes.
  auto previous = korvane::ui::SetPopupChooser([](const FakeMenu& menu, HWND) {
    EXPECT_TRUE(menu.enabled.at(ppParameterSetManage::kMenuDelete));
    return ppParameterSetManage::kMenuDelete;
  });
  ModalScope scope([&](DialogDriver& d) {
    if (d.Window().key != OString("MARK_SET")) return;
    SelectRow(d, "Coarse");
    // The popup, the choice and the deletion all happen inside this call, so the next line already
    // sees the shorter list.
    d.Notify(kList, NM_RCLICK);
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"Fine\tslow"}));
  });
  page->Click(ppOptionsParameterSet::kManage);
  korvane::ui::SetPopupChooser(previous);
  EXPECT_EQ(StoredSets(store_), (std::vector<std::string>{"Fine"}));
}

TEST_F(Pages, TheOptionsPageCommitsWhereToPutTheProject) {
  Open();
  Config().DownloadOption = 7;  // validated back to store, load and mark when the page opens
  DialogDriver page(OString("PAGE_OPTIONS"), &ppOptions::DialogProc, ui_);
  EXPECT_EQ(page.Control(ppOptions::kStoreLoadAndMark).check, 1);
  // The click writes the record directly: store only is 1, and no OK is needed before reading it.
  page.Click(ppOptions::kStoreOnly);
  EXPECT_EQ(Config().DownloadOption, 1);
  page.Click(ppOptions::kDayOfWeekAsCode);
  EXPECT_TRUE(Config().PrintDayOfWeekAsCode());
  EXPECT_EQ(page.Page()->HelpTopic().ToUtf8(), "/lzr/Options.html");
}

}  // namespace
