// Headless windows for the configuration side. A window is a dialog made from a template key: a set
// of control states by id, created on first use (the templates themselves are free). Window messages
// are delivered as calls of the dialog procedure; nothing is drawn.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "korvane/driver_core/OString.h"
#include "korvane/win32.h"

// Framework classes are shared by every module in the process.
#pragma GCC visibility push(default)

class prtui;
class prtpage;

using UINT_PTR = std::uintptr_t;
using DLGPROC = INT_PTR (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_INITDIALOG = 0x0110;  // 272
constexpr UINT WM_COMMAND = 0x0111;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Notification codes of WM_COMMAND (high word of wParam).
constexpr WORD BN_CLICKED = 0;
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0400;  // the framework's edit-changed notification
constexpr WORD EN_UPDATE = 0x0400;

// Notification codes of WM_NOTIFY.
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
constexpr UINT PSN_SETACTIVE = static_cast<UINT>(-200);
constexpr UINT PSN_APPLY = static_cast<UINT>(-202);

constexpr UINT MB_ICONINFORMATION = 0x40;

struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;  // 8: the item's state changed
  POINT ptAction;
  LPARAM lParam;
};

constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
  return static_cast<WPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr WORD LOWORD(WPARAM value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(WPARAM value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }

namespace korvane::ui {

enum class ControlKind { Unknown, Button, RadioButton, CheckBox, ComboBox, Edit, ListView, Text, GroupBox };

struct ListItem {
  OString text;
  LPARAM data = 0;
  bool selected = false;
};

// Everything a control shows or holds.
struct ControlState {
  ControlKind kind = ControlKind::Unknown;
  bool enabled = true;
  bool visible = true;
  OString text;
  int check = 0;            // check box and radio button
  LPARAM data = 0;          // radio button data
  int group = 0;            // radio button: id of the group's first button
  bool hasSpin = false;     // edit with an up-down control
  int spinMin = 0;
  int spinMax = 0;
  std::vector<ListItem> items;  // combo box and list view
  int current = -1;         // combo box selection
  std::vector<OString> columns;
  std::vector<int> columnWidths;
  bool fullSelect = false;
  int topIndex = -1;        // list view: last item made visible
  RECT bounds{0, 0, 0, 0};
};

}  // namespace korvane::ui

struct FakeWindow {
  OString key;                 // the dialog template key
  FakeWindow* owner = nullptr;
  prtui* ui = nullptr;         // the user-interface object the dialog belongs to
  prtpage* page = nullptr;     // attached by prtpage::Create; deleted at WM_DESTROY
  DLGPROC proc = nullptr;
  std::map<int, korvane::ui::ControlState> controls;
  std::vector<int> bindOrder;  // the control ids in the order the page bound them
  bool ended = false;          // EndDialog was called
  INT_PTR result = 0;

  korvane::ui::ControlState& Control(int id) { return controls[id]; }
  bool HasControl(int id) const { return controls.count(id) != 0; }
  // Delivers a message to the dialog procedure (0 when there is none).
  INT_PTR Send(UINT message, WPARAM wParam, LPARAM lParam) {
    return proc != nullptr ? proc(this, message, wParam, lParam) : 0;
  }
};

void EndDialog(HWND window, INT_PTR result);

namespace korvane::ui {

// How a modal dialog runs: the runner is given the new window (procedure, owner and ui set) and
// delivers its messages. The default runner initialises the dialog, presses OK and destroys it.
using ModalRunner = std::function<INT_PTR(FakeWindow& window)>;
ModalRunner SetModalRunner(ModalRunner runner);  // empty: the default; answers the previous one
INT_PTR RunModal(FakeWindow& window);

// How a property sheet runs: the runner is given the sheet's page windows in order. The default
// runner initialises every page, activates the first, applies every page and destroys them.
using SheetRunner = std::function<INT_PTR(std::vector<FakeWindow*>& pages)>;
SheetRunner SetSheetRunner(SheetRunner runner);
INT_PTR RunSheet(std::vector<FakeWindow*>& pages);

// Message boxes are recorded; every box answers IDOK.
struct MessageBoxRecord {
  HWND owner;
  OString text;
  OString caption;
  UINT type;
};
std::vector<MessageBoxRecord> MessageBoxes();
void ClearMessageBoxes();

}  // namespace korvane::ui

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

#pragma GCC visibility pop
