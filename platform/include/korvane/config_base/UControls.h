// Wrappers of dialog controls. A wrapper is bound to one control id of a dialog and reads and writes
// that control's state in the headless window (korvane/config_base/Window.h).
#pragma once
#include <vector>

#include "korvane/config_base/Window.h"

// Framework classes are shared by every module in the process.
#pragma GCC visibility push(default)

class prtpage;

class UControl {
public:
  UControl() = default;

  bool Bind(prtpage* page, int id);
  bool Bind(HWND window, int id);
  bool IsBound() const { return window_ != nullptr; }
  int GetId() const { return id_; }
  HWND GetWindow() const { return window_; }

  void Enable(bool enable = true);
  bool IsEnabled() const;
  void Show(bool show = true);
  bool IsVisible() const;
  OString GetText() const;
  void SetText(const OString& text);
  RECT GetBounds() const;

  // The control's state; null while unbound.
  korvane::ui::ControlState* State() const;

protected:
  bool BindAs(HWND window, int id, korvane::ui::ControlKind kind);
  // The page's window; false for no page.
  bool BindAs(prtpage* page, int id, korvane::ui::ControlKind kind);

  HWND window_ = nullptr;
  int id_ = 0;
};

class UButton : public UControl {
public:
  bool Bind(prtpage* page, int id);
};

class UText : public UControl {
public:
  bool Bind(prtpage* page, int id);
};

class UGroupBox : public UControl {
public:
  bool Bind(prtpage* page, int id);
};

class UCheckBox : public UControl {
public:
  bool Bind(prtpage* page, int id);
  void SetCheck(int check);
  int GetCheck() const;
};

// A group of radio buttons. Bind attaches the group to the page; AddButton adds one button by id.
class URadioButton {
public:
  bool Bind(prtpage* page, int firstId = 0);
  // False when the group is not bound or the button is already in it.
  bool AddButton(int id);
  const std::vector<int>& GetButtons() const { return ids_; }
  // Checks one button of the group and clears the others (0: none).
  void Check(int id);
  int GetChecked() const;  // id of the checked button, 0 when none
  void Enable(bool enable = true);
  bool IsEnabled() const;
  HWND GetWindow() const { return window_; }

protected:
  korvane::ui::ControlState* Button(int id) const;

  HWND window_ = nullptr;
  int group_ = 0;
  std::vector<int> ids_;
};

template <typename T>
class URadioButton_Data : public URadioButton {
public:
  bool AddButton(int id, T data) {
    if (!URadioButton::AddButton(id)) return false;
    Button(id)->data = static_cast<LPARAM>(data);
    return true;
  }
  // The data of the checked button; false when none is checked.
  bool GetSelectedData(T& out) const {
    int id = GetChecked();
    if (id == 0) return false;
    out = static_cast<T>(Button(id)->data);
    return true;
  }
  // Checks the first button carrying the data; false (nothing checked) when none does.
  bool SetSelectedData(T data) {
    for (int id : ids_) {
      if (Button(id)->data == static_cast<LPARAM>(data)) {
        Check(id);
        return true;
      }
    }
    Check(0);
    return false;
  }
};

class UComboBox : public UControl {
public:
  bool Bind(prtpage* page, int id);
  void ResetContent();
  int AddString(const OString& text, LPARAM data = 0);
  int GetCount() const;
  void SetCurSel(int index);
  int GetCurSel() const;
  LPARAM GetItemData(int index) const;
  OString GetItemText(int index) const;
};

template <typename T>
class UComboBox_Data : public UComboBox {
public:
  int AddString(const OString& text, T data) { return UComboBox::AddString(text, static_cast<LPARAM>(data)); }
  bool SelectData(T data) {
    for (int i = 0; i < GetCount(); ++i) {
      if (GetItemData(i) == static_cast<LPARAM>(data)) {
        SetCurSel(i);
        return true;
      }
    }
    return false;
  }
  bool GetSelectedData(T& out) const {
    int i = GetCurSel();
    if (i < 0) return false;
    out = static_cast<T>(GetItemData(i));
    return true;
  }
};

class UEdit : public UControl {
public:
  bool Bind(prtpage* page, int id);
  void AddSpin(int minimum, int maximum);
  void SetInt(int value);
  // The text as a decimal integer; the fallback when it is not one.
  int GetInt(int fallback = 0) const;
};

// An edit field showing a length in millimetres with two decimals.
class UEdit_Measurement : public UEdit {
public:
  void SetMicrons(long microns);
  // False when the text is not a length.
  bool GetMicrons(long& microns) const;
};

class UListView : public UControl {
public:
  bool Bind(prtpage* page, int id);
  void MakeFullSelect();
  int AddColumn(const OString& text, int width);
  void SetColumnWidths(const std::vector<int>& widths);
  void ResetContent();
  int AddString(const OString& text, LPARAM data = 0);
  int GetCount() const;
  int GetSelCount() const;
  int GetSelItems(std::vector<int>& items) const;
  void SetSel(int index, bool selected = true);
  void EnsureVisible(int index);
  LPARAM GetItemData(int index) const;
  OString GetItemText(int index) const;
};

template <typename T>
class UListView_Data : public UListView {
public:
  int AddString(const OString& text, T data) { return UListView::AddString(text, static_cast<LPARAM>(data)); }
  T GetData(int index) const { return static_cast<T>(GetItemData(index)); }
};

// A menu of command ids, as the locale builds it by key.
struct FakeMenu {
  OString key;
  std::vector<int> items;        // command ids
  std::map<int, bool> enabled;   // by command id
  std::vector<FakeMenu> subMenus;
};
using HMENU = FakeMenu*;

class UMenu {
public:
  void Attach(HMENU menu) { menu_ = menu; }
  HMENU GetHandle() const { return menu_; }
  UMenu GetSubMenu(int index) const;
  void EnableItem(int command, bool enable);
  bool IsItemEnabled(int command) const;
  // Shows the menu at the cursor and answers the chosen command (0: none); see SetPopupChooser.
  int TrackPopup(UINT flags, HWND owner);

private:
  HMENU menu_ = nullptr;
};

namespace korvane::ui {
// Chooses the command of a popup menu (tests script it); the default chooses none.
using PopupChooser = std::function<int(const FakeMenu& menu, HWND owner)>;
PopupChooser SetPopupChooser(PopupChooser chooser);
}  // namespace korvane::ui

// The framework's texts by id. The stand-in answers "S<id>" unless a text was set for the id, so
// every id has its own text.
class ULocale {
public:
  static OString GetString(int id);
  static void SetString(int id, const OString& text);
  static void ResetStrings();
  // A menu made from its key; the locale keeps it for the life of the process.
  static HMENU GetMenu(const OString& key);
  static void SetMenu(const OString& key, const FakeMenu& menu);
};

#pragma GCC visibility pop
