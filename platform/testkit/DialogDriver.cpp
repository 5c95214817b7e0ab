/*
 * Plays user input on a fake window by changing the control's state first and then sending the
 * message that goes with it, so the dialog procedure finds the new state when it is called. Click,
 * Type, Leave and Select first ask Usable; Command and Notify build the messages and do not. A
 * driver either owns its window or borrows one, as in a scripted modal run.
 */
#include "korvane/testkit/DialogDriver.h"

using korvane::ui::ControlKind;
using korvane::ui::ControlState;

namespace korvane::testkit {

DialogDriver::DialogDriver(const OString& key, DLGPROC proc, prtui* ui, HWND owner)
    : owned_(std::make_unique<FakeWindow>()), window_(owned_.get()) {
  window_->key = key;
  window_->proc = proc;
  window_->ui = ui;
  window_->owner = owner;
  Init();
}

DialogDriver::DialogDriver(FakeWindow& window) : window_(&window) {}

// A borrowed window is left to whoever made it; an owned one is closed if its page still exists.
DialogDriver::~DialogDriver() {
  if (owned_ && window_->page != nullptr) Close();
}

void DialogDriver::Init() { window_->Send(WM_INITDIALOG, 0, 0); }

bool DialogDriver::Usable(int id) {
  ControlState& state = window_->Control(id);
  return state.enabled && state.visible;
}

void DialogDriver::Command(int id, WORD code) {
  window_->Send(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code), 0);
}

bool DialogDriver::Click(int id) {
  if (!Usable(id)) return false;
  ControlState& state = window_->Control(id);
  if (state.kind == ControlKind::RadioButton) {
    for (auto& [otherId, other] : window_->controls) {
      // Setting the whole group in one pass clears the earlier choice before the procedure hears
      // of the click.
      if (other.kind == ControlKind::RadioButton && other.group == state.group) other.check = otherId == id ? 1 : 0;
    }
  } else if (state.kind == ControlKind::CheckBox) {
    state.check = state.check != 0 ? 0 : 1;
  }
  Command(id, BN_CLICKED);
  return true;
}

bool DialogDriver::Type(int id, const OString& text) {
  if (!Usable(id)) return false;
  window_->Control(id).text = text;
  Command(id, EN_UPDATE);
  return true;
}

bool DialogDriver::Leave(int id) {
  if (!Usable(id)) return false;
  Command(id, EN_KILLFOCUS);
  return true;
}

bool DialogDriver::Select(int id, int index) {
  if (!Usable(id)) return false;
  ControlState& state = window_->Control(id);
  // An index outside the list, such as 3 with three items, changes nothing and sends nothing.
  if (index < 0 || index >= static_cast<int>(state.items.size())) return false;
  state.current = index;
  state.text = state.items[static_cast<std::size_t>(index)].text;
  Command(id, CBN_SELCHANGE);
  return true;
}

void DialogDriver::Notify(int id, UINT code, int item, UINT changed) {
  NMLISTVIEW info{};
  // info lives in this stack frame, so the address sent in lParam is valid only while Send runs.
  info.hdr.hwndFrom = window_;
  info.hdr.idFrom = static_cast<UINT_PTR>(id);
  info.hdr.code = code;
  info.iItem = item;
  info.uChanged = changed;
  window_->Send(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&info));
}

void DialogDriver::SetActive() { Notify(0, PSN_SETACTIVE); }
void DialogDriver::Apply() { Notify(0, PSN_APPLY); }
void DialogDriver::Ok() { Command(IDOK, BN_CLICKED); }
void DialogDriver::Cancel() { Command(IDCANCEL, BN_CLICKED); }
void DialogDriver::Close() { window_->Send(WM_DESTROY, 0, 0); }

korvane::ui::ModalRunner DialogDriver::Scripted(std::function<void(DialogDriver&)> script) {
  return [script](FakeWindow& window) -> INT_PTR {
    DialogDriver driver(window);
    driver.Init();
    if (script) script(driver);
    // OK is pressed only if the script left the dialog running. The driver borrows the window, so
    // its destructor would not close it, and Close has to be called here.
    if (!window.ended && window.page != nullptr) driver.Ok();
    if (window.page != nullptr) driver.Close();
    return window.result;
  };
}

}  // namespace korvane::testkit
