/*
 * Models dialog controls as plain state kept by their window. A control object holds the window
 * and an id rather than the state itself and looks it up again when used, so two objects bound to
 * the same id see the same values. Unbound controls ignore changes and answer with neutral values
 * such as false, 0, -1 or empty text. Menus, strings and the popup chooser are process-wide and
 * share one mutex.
 */
#include "korvane/config_base/UControls.h"

#include <charconv>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "korvane/config_base/prtpage.h"
#include "korvane/driver_core/Measurement.h"

using korvane::ui::ControlKind;
using korvane::ui::ControlState;

namespace {

// The item list that combo boxes and list views share: a new item's index, the count, and an
// item by index (null when out of range or unbound).
int AddItem(ControlState* s, const OString& text, LPARAM data) {
  // -1 tells an unbound control from a first item, whose index is 0.
  if (s == nullptr) return -1;
  s->items.push_back({text, data, false});
  return static_cast<int>(s->items.size()) - 1;
}
int ItemCount(const ControlState* s) { return s != nullptr ? static_cast<int>(s->items.size()) : 0; }
const korvane::ui::ListItem* ItemAt(const ControlState* s, int index) {
  if (s == nullptr || index < 0 || index >= static_cast<int>(s->items.size())) return nullptr;
  return &s->items[static_cast<std::size_t>(index)];
}

}  // namespace

bool UControl::BindAs(HWND window, int id, ControlKind kind) {
  if (window == nullptr) return false;
  window_ = window;
  id_ = id;
  ControlState& state = window->Control(id);
  // Records each successful binding in order, so an id bound twice is listed twice.
  window->bindOrder.push_back(id);
  // The first definite kind sticks: a plain Bind leaves Unknown for a later typed Bind to fill,
  // but a control already marked Edit stays Edit.
  if (state.kind == ControlKind::Unknown) state.kind = kind;
  return true;
}

bool UControl::BindAs(prtpage* page, int id, ControlKind kind) {
  // A null page fails here; a page that has no window yet fails in the overload above.
  return page != nullptr && BindAs(page->GetHwnd(), id, kind);
}

bool UControl::Bind(prtpage* page, int id) { return BindAs(page, id, ControlKind::Unknown); }
bool UControl::Bind(HWND window, int id) { return BindAs(window, id, ControlKind::Unknown); }

// Null means that no Bind has succeeded, which is why the callers test the result.
ControlState* UControl::State() const { return window_ != nullptr ? &window_->Control(id_) : nullptr; }

void UControl::Enable(bool enable) {
  if (ControlState* s = State()) s->enabled = enable;
}
bool UControl::IsEnabled() const {
  ControlState* s = State();
  // An unbound control reports itself disabled, and likewise hidden in IsVisible.
  return s != nullptr && s->enabled;
}
void UControl::Show(bool show) {
  if (ControlState* s = State()) s->visible = show;
}
bool UControl::IsVisible() const {
  ControlState* s = State();
  return s != nullptr && s->visible;
}
OString UControl::GetText() const {
  ControlState* s = State();
  return s != nullptr ? s->text : OString();
}
void UControl::SetText(const OString& text) {
  if (ControlState* s = State()) s->text = text;
}
RECT UControl::GetBounds() const {
  ControlState* s = State();
  return s != nullptr ? s->bounds : RECT{0, 0, 0, 0};
}

bool UButton::Bind(prtpage* page, int id) { return BindAs(page, id, ControlKind::Button); }
bool UText::Bind(prtpage* page, int id) { return BindAs(page, id, ControlKind::Text); }
bool UGroupBox::Bind(prtpage* page, int id) { return BindAs(page, id, ControlKind::GroupBox); }

bool UCheckBox::Bind(prtpage* page, int id) { return BindAs(page, id, ControlKind::CheckBox); }
void UCheckBox::SetCheck(int check) {
  if (ControlState* s = State()) s->check = check;
}
int UCheckBox::GetCheck() const {
  ControlState* s = State();
  return s != nullptr ? s->check : 0;
}

// Binds only the group; the buttons come from AddButton. Binding again forgets the earlier buttons
// but leaves their state in the window.
bool URadioButton::Bind(prtpage* page, int firstId) {
  if (page == nullptr || page->GetHwnd() == nullptr) return false;
  window_ = page->GetHwnd();
  group_ = firstId;
  ids_.clear();
  return true;
}

bool URadioButton::AddButton(int id) {
  if (window_ == nullptr) return false;
  for (int have : ids_) {
    if (have == id) return false;
  }
  // Without a group id from Bind, the first button's id names the group: Bind(page, 0), then
  // AddButton(101) and AddButton(102), puts both buttons in group 101.
  if (ids_.empty() && group_ == 0) group_ = id;
  ControlState& state = window_->Control(id);
  // Sets the kind outright, unlike BindAs, which keeps a kind that is already known.
  state.kind = ControlKind::RadioButton;
  state.group = group_;
  ids_.push_back(id);
  return true;
}

ControlState* URadioButton::Button(int id) const { return window_ != nullptr ? &window_->Control(id) : nullptr; }

void URadioButton::Check(int id) {
  // Checking one button clears the others, and an id outside the group clears them all. Button()
  // gives no null here, since an id enters ids_ only once there is a window.
  for (int have : ids_) Button(have)->check = have == id ? 1 : 0;
}

int URadioButton::GetChecked() const {
  for (int id : ids_) {
    if (Button(id)->check != 0) return id;
  }
  // 0 means that nothing is checked, so a button with id 0 could not be told from none.
  return 0;
}

void URadioButton::Enable(bool enable) {
  for (int id : ids_) Button(id)->enabled = enable;
}

bool URadioButton::IsEnabled() const {
  for (int id : ids_) {
    // One enabled button is enough for the group to count as enabled.
    if (Button(id)->enabled) return true;
  }
  return false;
}

bool UComboBox::Bind(prtpage* page, int id) { return BindAs(page, id, ControlKind::ComboBox); }
void UComboBox::ResetContent() {
  if (ControlState* s = State()) {
    s->items.clear();
    // The old index would point at no item once the list is empty.
    s->current = -1;
  }
}
// Adding an item leaves the selection alone; the result is the new item's index, for use with
// SetCurSel.
int UComboBox::AddString(const OString& text, LPARAM data) { return AddItem(State(), text, data); }
int UComboBox::GetCount() const { return ItemCount(State()); }
void UComboBox::SetCurSel(int index) {
  ControlState* s = State();
  if (s == nullptr) return;
  // With three items, 0 to 2 select an item, while -1 or 3 clears the selection and, below, the
  // text.
  s->current = index >= 0 && index < static_cast<int>(s->items.size()) ? index : -1;
  s->text = s->current >= 0 ? s->items[static_cast<std::size_t>(s->current)].text : OString();
}
int UComboBox::GetCurSel() const {
  ControlState* s = State();
  return s != nullptr ? s->current : -1;
}
LPARAM UComboBox::GetItemData(int index) const {
  const korvane::ui::ListItem* item = ItemAt(State(), index);
  // 0 is also the answer for an index out of range, so check the index first where 0 is valid item
  // data.
  return item != nullptr ? item->data : 0;
}
OString UComboBox::GetItemText(int index) const {
  const korvane::ui::ListItem* item = ItemAt(State(), index);
  return item != nullptr ? item->text : OString();
}

bool UEdit::Bind(prtpage* page, int id) { return BindAs(page, id, ControlKind::Edit); }
// Stores the limits for the spin control only; SetInt and GetInt do not clamp to them.
void UEdit::AddSpin(int minimum, int maximum) {
  if (ControlState* s = State()) {
    s->hasSpin = true;
    s->spinMin = minimum;
    s->spinMax = maximum;
  }
}
void UEdit::SetInt(int value) { SetText(OString(std::to_string(value))); }
int UEdit::GetInt(int fallback) const {
  std::string text = GetText().ToUtf8();
  // from_chars does not skip blanks itself, so leading ones are passed over here; a field of
  // blanks gives the fallback.
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return fallback;
  int value = 0;
  auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
  // Parsing stops at the first character that is not part of the number: "42 mm" gives 42. "abc",
  // "+5" and a number too large for int give the fallback.
  return result.ec == std::errc() ? value : fallback;
}

void UEdit_Measurement::SetMicrons(long microns) { SetText(Measurement(microns).Text(OString("0.2 mm"))); }
bool UEdit_Measurement::GetMicrons(long& microns) const {
  Measurement m;
  OString text = GetText();
  // Must come before the unit test below: a space around the number would match the space in the
  // set, and no unit would be added. Trimmed, "210" becomes "210 mm", while "8.5 in" is left as it
  // is.
  text.Trim();
  // A bare number in the field is millimetres.
  if (!text.IsEmpty() && text.FindOneOf(OString(" abcdefghijklmnopqrstuvwxyz")) < 0) text += " mm";
  // On failure the caller's value stays untouched.
  if (!Measurement::Parse(text, m)) return false;
  microns = m.Microns();
  return true;
}

bool UListView::Bind(prtpage* page, int id) { return BindAs(page, id, ControlKind::ListView); }
void UListView::MakeFullSelect() {
  if (ControlState* s = State()) s->fullSelect = true;
}
int UListView::AddColumn(const OString& text, int width) {
  ControlState* s = State();
  if (s == nullptr) return -1;
  s->columns.push_back(text);
  s->columnWidths.push_back(width);
  return static_cast<int>(s->columns.size()) - 1;
}
void UListView::SetColumnWidths(const std::vector<int>& widths) {
  // Replaces the whole width list, including widths given to AddColumn, whatever the number of
  // columns.
  if (ControlState* s = State()) s->columnWidths = widths;
}
void UListView::ResetContent() {
  // Only the rows go; columns and their widths stay.
  if (ControlState* s = State()) s->items.clear();
}
int UListView::AddString(const OString& text, LPARAM data) { return AddItem(State(), text, data); }
int UListView::GetCount() const { return ItemCount(State()); }
int UListView::GetSelCount() const {
  std::vector<int> items;
  return GetSelItems(items);
}
int UListView::GetSelItems(std::vector<int>& items) const {
  // Emptied before the binding is checked, so an unbound list also gives an empty result. The
  // indices come out in ascending order.
  items.clear();
  ControlState* s = State();
  if (s == nullptr) return 0;
  for (std::size_t i = 0; i < s->items.size(); ++i) {
    if (s->items[i].selected) items.push_back(static_cast<int>(i));
  }
  return static_cast<int>(items.size());
}
void UListView::SetSel(int index, bool selected) {
  ControlState* s = State();
  if (s == nullptr) return;
  if (index < 0) {
    for (auto& item : s->items) item.selected = selected;  // -1: every item
  } else if (index < static_cast<int>(s->items.size())) {
    s->items[static_cast<std::size_t>(index)].selected = selected;
  }
}
void UListView::EnsureVisible(int index) {
  // Recorded as given, without a check against the item count.
  if (ControlState* s = State()) s->topIndex = index;
}
LPARAM UListView::GetItemData(int index) const {
  const korvane::ui::ListItem* item = ItemAt(State(), index);
  return item != nullptr ? item->data : 0;
}
OString UListView::GetItemText(int index) const {
  const korvane::ui::ListItem* item = ItemAt(State(), index);
  return item != nullptr ? item->text : OString();
}

namespace {

// This and the next three keep their objects as function statics, made on first use, so they also
// work when called from static initialisers elsewhere.
std::mutex& UiMutex() {
  static std::mutex m;
  return m;
}
korvane::ui::PopupChooser& Chooser() {
  static korvane::ui::PopupChooser chooser;
  return chooser;
}
std::map<int, OString>& Strings() {
  static std::map<int, OString> strings;
  return strings;
}
std::map<OString, FakeMenu>& Menus() {
  static std::map<OString, FakeMenu> menus;
  return menus;
}

}  // namespace

// The result points into the parent's own list and is valid only while that list is unchanged. A
// bad index gives an unattached menu, whose TrackPopup returns 0.
UMenu UMenu::GetSubMenu(int index) const {
  UMenu sub;
  if (menu_ != nullptr && index >= 0 && index < static_cast<int>(menu_->subMenus.size()))
    sub.Attach(&menu_->subMenus[static_cast<std::size_t>(index)]);
  return sub;
}

void UMenu::EnableItem(int command, bool enable) {
  if (menu_ != nullptr) menu_->enabled[command] = enable;
}

bool UMenu::IsItemEnabled(int command) const {
  if (menu_ == nullptr) return false;
  auto it = menu_->enabled.find(command);
  // Items count as enabled until EnableItem turns them off, so a command unknown to the menu is
  // enabled too.
  return it == menu_->enabled.end() || it->second;
}

int UMenu::TrackPopup(UINT, HWND owner) {
  if (menu_ == nullptr) return 0;
  korvane::ui::PopupChooser chooser;
  {
    // Copies the chooser under the lock and calls it after release, so it may itself use ULocale,
    // which takes the same mutex.
    std::lock_guard<std::mutex> lock(UiMutex());
    chooser = Chooser();
  }
  if (!chooser) return 0;
  int command = chooser(*menu_, owner);
  // A disabled item cannot be chosen.
  return command != 0 && IsItemEnabled(command) ? command : 0;
}

namespace korvane::ui {
PopupChooser SetPopupChooser(PopupChooser chooser) {
  std::lock_guard<std::mutex> lock(UiMutex());
  // Hands back the previous chooser so that a caller can put it back later.
  return std::exchange(Chooser(), std::move(chooser));
}
}  // namespace korvane::ui

OString ULocale::GetString(int id) {
  std::lock_guard<std::mutex> lock(UiMutex());
  auto it = Strings().find(id);
  if (it != Strings().end()) return it->second;
  // An id without text still gives something recognisable: 1234 becomes "S1234".
  return OString("S") + OString(std::to_string(id));
}

void ULocale::SetString(int id, const OString& text) {
  std::lock_guard<std::mutex> lock(UiMutex());
  Strings()[id] = text;
}

void ULocale::ResetStrings() {
  std::lock_guard<std::mutex> lock(UiMutex());
  Strings().clear();
}

HMENU ULocale::GetMenu(const OString& key) {
  std::lock_guard<std::mutex> lock(UiMutex());
  // An unknown key gets an empty menu on the spot, so the result is not null. Repeated calls share
  // one object, and items disabled through one handle are disabled for all.
  FakeMenu& menu = Menus()[key];  // std::map keeps the address stable
  menu.key = key;
  return &menu;
}

void ULocale::SetMenu(const OString& key, const FakeMenu& menu) {
  std::lock_guard<std::mutex> lock(UiMutex());
  // Overwrites the entry in place, so handles from an earlier GetMenu show the new contents.
  // Submenu handles have to be fetched again.
  Menus()[key] = menu;
  // The copied menu brings its own key, which may differ from the one it is stored under.
  Menus()[key].key = key;
}
