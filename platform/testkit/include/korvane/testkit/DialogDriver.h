// Drives a headless dialog as a user would: opens it (WM_INITDIALOG), clicks, types, leaves a
// field, selects, applies, presses OK or Cancel, and closes it. Disabled or hidden controls cannot
// be used: those calls answer false and send nothing.
#pragma once
#include <functional>
#include <memory>

#include "korvane/config_base/Window.h"
#include "korvane/config_base/prtpage.h"

namespace korvane::testkit {

class DialogDriver {
public:
  // Opens a dialog of its own: a window with the key, procedure, object and owner, initialised.
  DialogDriver(const OString& key, DLGPROC proc, prtui* ui, HWND owner = nullptr);
  // Drives a window made by the framework (a modal dialog or a sheet page given to a runner).
  explicit DialogDriver(FakeWindow& window);
  ~DialogDriver();
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  FakeWindow& Window() { return *window_; }
  korvane::ui::ControlState& Control(int id) { return window_->Control(id); }
  prtpage* Page() const { return window_->page; }
  template <typename T>
  T* PageAs() const {
    return dynamic_cast<T*>(window_->page);
  }
  bool IsOpen() const { return window_->page != nullptr; }

  void Init();
  // A radio button is checked (the others of its group cleared), a check box toggled; then
  // BN_CLICKED.
  bool Click(int id);
  // The field's text is replaced; then the edit-changed notification (0x400).
  bool Type(int id, const OString& text);
  // EN_KILLFOCUS.
  bool Leave(int id);
  // A combo box item becomes current; then CBN_SELCHANGE.
  bool Select(int id, int index);
  // WM_NOTIFY from a control; list-view notifications carry the item and the changed mask.
  void Notify(int id, UINT code, int item = -1, UINT changed = 0);
  void SetActive();
  void Apply();
  void Ok();
  void Cancel();
  // WM_DESTROY: the page is deleted.
  void Close();

  // A modal runner that hands each modal dialog, initialised, to the script and then presses OK
  // (unless the script ended the dialog) and destroys it.
  static korvane::ui::ModalRunner Scripted(std::function<void(DialogDriver&)> script);

private:
  bool Usable(int id);
  void Command(int id, WORD code);

  std::unique_ptr<FakeWindow> owned_;
  FakeWindow* window_;
};

// Installs a runner (modal dialogs, property sheets) for its lifetime and restores the previous one.
template <class Runner, Runner (*install)(Runner)>
class RunnerScope {
public:
  explicit RunnerScope(Runner runner) : previous_(install(std::move(runner))) {}
  ~RunnerScope() { install(previous_); }
  RunnerScope(const RunnerScope&) = delete;
  RunnerScope& operator=(const RunnerScope&) = delete;

private:
  Runner previous_;
};

// A modal runner: a script given the initialised dialog, or a runner of the test's own, given
// the new window as it is (not initialised).
class ModalScope : public RunnerScope<korvane::ui::ModalRunner, &korvane::ui::SetModalRunner> {
public:
  explicit ModalScope(std::function<void(DialogDriver&)> script)
      : RunnerScope(DialogDriver::Scripted(std::move(script))) {}
  explicit ModalScope(korvane::ui::ModalRunner runner) : RunnerScope(std::move(runner)) {}
};

// A property-sheet runner, given the sheet's page windows.
using SheetScope = RunnerScope<korvane::ui::SheetRunner, &korvane::ui::SetSheetRunner>;

}  // namespace korvane::testkit
