/*
 * Runs modal dialogs and property sheets by sending messages to window objects, either through an
 * installed runner or in a fixed default order, and records message boxes instead of showing them.
 * Hooks and records share one mutex, which is released before a runner is called.
 */
#include "korvane/config_base/Window.h"

#include <mutex>
#include <utility>

void EndDialog(HWND window, INT_PTR result) {
  if (window == nullptr) return;
  // Only marks the window as finished; its page lives on until WM_DESTROY.
  window->ended = true;
  window->result = result;
}

namespace korvane::ui {

namespace {

std::mutex& HookMutex() {
  static std::mutex m;
  return m;
}
ModalRunner& ModalHook() {
  static ModalRunner runner;
  return runner;
}
SheetRunner& SheetHook() {
  static SheetRunner runner;
  return runner;
}
std::vector<MessageBoxRecord>& Boxes() {
  static std::vector<MessageBoxRecord> boxes;
  return boxes;
}

// A copy of a hook (or of the recorded boxes) taken under the lock, so that a hook runs without
// holding it.
template <typename Hook>
Hook Current(const Hook& hook) {
  std::lock_guard<std::mutex> lock(HookMutex());
  return hook;
}

}  // namespace

ModalRunner SetModalRunner(ModalRunner runner) {
  std::lock_guard<std::mutex> lock(HookMutex());
  return std::exchange(ModalHook(), std::move(runner));
}

INT_PTR RunModal(FakeWindow& window) {
  ModalRunner runner = Current(ModalHook());
  // A runner replaces the whole sequence below, including WM_DESTROY.
  if (runner) return runner(window);
  window.Send(WM_INITDIALOG, 0, 0);
  // Presses OK unless initialisation has already ended the dialog. If the page refuses, the dialog
  // is destroyed all the same and the window keeps its earlier result.
  if (!window.ended) window.Send(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  window.Send(WM_DESTROY, 0, 0);
  return window.result;
}

SheetRunner SetSheetRunner(SheetRunner runner) {
  std::lock_guard<std::mutex> lock(HookMutex());
  return std::exchange(SheetHook(), std::move(runner));
}

INT_PTR RunSheet(std::vector<FakeWindow*>& pages) {
  SheetRunner runner = Current(SheetHook());
  if (runner) return runner(pages);
  // Every page is initialised before the first becomes active, so activation can rely on the other
  // pages being set up.
  for (FakeWindow* page : pages) page->Send(WM_INITDIALOG, 0, 0);
  if (!pages.empty()) {
    NMHDR active{pages.front(), 0, PSN_SETACTIVE};
    pages.front()->Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&active));
  }
  for (FakeWindow* page : pages) {
    // The header lives only for this call, so a page must not keep the pointer.
    NMHDR apply{page, 0, PSN_APPLY};
    page->Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&apply));
  }
  for (FakeWindow* page : pages) page->Send(WM_DESTROY, 0, 0);
  return IDOK;
}

std::vector<MessageBoxRecord> MessageBoxes() { return Current(Boxes()); }

void ClearMessageBoxes() {
  std::lock_guard<std::mutex> lock(HookMutex());
  Boxes().clear();
}

}  // namespace korvane::ui

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  std::lock_guard<std::mutex> lock(korvane::ui::HookMutex());
  korvane::ui::Boxes().push_back({owner, text != nullptr ? OString(text) : OString(),
                                  caption != nullptr ? OString(caption) : OString(), type});
  // Answers OK whatever buttons the type asks for.
  return IDOK;
}
