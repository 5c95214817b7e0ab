/*
 * Implements the page behind a dialog window. Create ties a page to its window, WinProc turns
 * messages into calls on the page, and WM_DESTROY unties and deletes it. Modal dialogs and
 * property sheets build their windows, run them and then destroy any page that remains. An
 * information page collects tabs of label and value lines.
 */
#include "korvane/config_base/prtpage.h"

#include <memory>

#include "korvane/config_base/UControls.h"
#include "korvane/config_base/prtui.h"

prtpage::~prtpage() {
  // Only clears the link if it still leads here, so WinProc cannot reach a deleted page.
  if (hwnd_ != nullptr && hwnd_->page == this) hwnd_->page = nullptr;
}

void prtpage::Refresh(bool) {}
// True, here and in Notify, means there is nothing to redraw; false makes WinProc call
// Refresh(false).
bool prtpage::Command(WORD, WORD, LPARAM) { return true; }
bool prtpage::Notify(WORD, NMHDR*) { return true; }
void prtpage::Init() { ++initCount_; }
bool prtpage::Apply() {
  ++applyCount_;
  return true;
}
DWORD prtpage::GetCurrentCRC32() { return 0; }
void prtpage::SetActive() {}
OString prtpage::HelpTopic() { return OString(); }

// Owns the page from the call on: after a false result it has been deleted and the caller must not
// touch it.
bool prtpage::Create(HWND window, prtpage* page) {
  if (page == nullptr) return false;
  if (window == nullptr || window->page != nullptr) {
    delete page;  // the page was handed over; nothing else will free it
    return false;
  }
  window->page = page;
  page->hwnd_ = window;
  // Taken from the window before WinProc handles WM_INITDIALOG, so Init can already use the user
  // interface and its configuration.
  page->ui_ = window->ui;
  page->cfg_ = window->ui != nullptr ? window->ui->GetConfig() : nullptr;
  return true;
}

INT_PTR prtpage::WinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  prtpage* page = window != nullptr ? window->page : nullptr;
  // No page before Create or after WM_DESTROY; such messages count as unhandled.
  if (page == nullptr) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      page->Init();
      page->Refresh(true);
      return TRUE;
    case WM_COMMAND: {
      WORD id = LOWORD(wParam);
      WORD code = HIWORD(wParam);
      if (code == BN_CLICKED && id == IDOK) {
        // A refused Apply keeps the dialog open. OK and Cancel clicks are consumed here and do not
        // reach Command.
        if (page->Apply()) EndDialog(window, IDOK);
        return TRUE;
      }
      if (code == BN_CLICKED && id == IDCANCEL) {
        EndDialog(window, IDCANCEL);
        return TRUE;
      }
      if (!page->Command(id, code, lParam)) page->Refresh(false);
      return TRUE;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header == nullptr) return FALSE;
      if (header->code == PSN_SETACTIVE) {
        page->SetActive();
        return TRUE;
      }
      if (header->code == PSN_APPLY) {
        // The result is dropped: a page in a sheet cannot stop the other pages from applying.
        page->Apply();
        return TRUE;
      }
      if (!page->Notify(static_cast<WORD>(header->idFrom), header)) page->Refresh(false);
      return TRUE;
    }
    case WM_DESTROY:
      // Both links are cut before the delete, so the destructor finds no window to update and
      // later messages find no page.
      window->page = nullptr;
      page->hwnd_ = nullptr;
      delete page;
      return TRUE;
    default:
      return FALSE;
  }
}

namespace {

// Runs a dialog window to its end: a runner that leaves the page alive gets it destroyed here.
INT_PTR Finish(FakeWindow& window, INT_PTR result) {
  // If the runner has already destroyed the page, both tests fail and nothing happens twice.
  if (window.page != nullptr) window.Send(WM_DESTROY, 0, 0);
  if (window.page != nullptr) {  // a procedure that does not pass WM_DESTROY on
    delete window.page;
    window.page = nullptr;
  }
  return result;
}

}  // namespace

INT_PTR prtpage::DialogModal(const OString& key, DLGPROC proc) {
  // The window lives on the stack, so its page must be gone before this returns; Finish sees to
  // that. The child gets this page's window as owner and the same user interface.
  FakeWindow child;
  child.key = key;
  child.owner = hwnd_;
  child.ui = ui_;
  child.proc = proc;
  INT_PTR result = korvane::ui::RunModal(child);
  return Finish(child, result);
}

PrinterModel* prtpage::GetModel() const { return ui_ != nullptr ? ui_->GetModel() : nullptr; }

OString prtpage::GetString(int id) const { return ULocale::GetString(id); }

void prtpage::WM_Enable(int id, bool enable) {
  if (hwnd_ != nullptr) hwnd_->Control(id).enabled = enable;
}

// No user interface and no device mode both count as default.
bool prtpage::is_default_dm() const { return ui_ == nullptr || ui_->GetDevMode() == nullptr; }

void ppInformation::Init() {
  // The base call keeps the initialisation count right.
  prtpage::Init();
  lastRefresh_ = RefreshInformation();
}

bool ppInformation::RefreshInformation() {
  Info_Clear();
  return true;
}

void ppInformation::Info_Clear() { tabs_.clear(); }

void ppInformation::Info_Tab(const OString& title) { tabs_.push_back(Tab{title, {}, OString(), {}}); }

ppInformation::Tab& ppInformation::CurrentTab() {
  // Lines written before the first Info_Tab go into an untitled tab. The reference holds only
  // until another tab is added.
  if (tabs_.empty()) tabs_.push_back(Tab{});
  return tabs_.back();
}

void ppInformation::Info_TabStops(int first, int second) { CurrentTab().tabStops = {first, second}; }

// The tab's first header heads it; a header after lines heads the next group of lines.
void ppInformation::Info_Header(const OString& text) {
  Tab& tab = CurrentTab();
  // Until a line exists, a further header replaces the earlier one: headers A and B, then an item,
  // leave B as the heading. Later headers become lines with an empty value.
  if (tab.lines.empty())
    tab.header = text;
  else
    tab.lines.push_back(Line{text, OString()});
}

void ppInformation::Info_Item(const OString& label, const OString& value) {
  CurrentTab().lines.push_back(Line{label, value});
}

void prtPropSheet::Init(prtui* ui, int option) {
  ui_ = ui;
  option_ = option;
  // Drops pages added so far, so Init has to come before AddPage.
  pages_.clear();
}

void prtPropSheet::AddPage(const OString& key, DLGPROC proc, int icon) { pages_.push_back({key, proc, icon}); }

INT_PTR prtPropSheet::Display(HWND owner) {
  // This list owns the windows and the next one borrows them; the pointers stay valid while both
  // vectors grow.
  std::vector<std::unique_ptr<FakeWindow>> windows;
  std::vector<FakeWindow*> pages;
  for (const PageEntry& entry : pages_) {
    auto window = std::make_unique<FakeWindow>();
    window->key = entry.key;
    window->owner = owner;
    window->ui = ui_;
    window->proc = entry.proc;
    pages.push_back(window.get());
    windows.push_back(std::move(window));
  }
  INT_PTR result = korvane::ui::RunSheet(pages);
  // Runs after the whole sheet, so pages may refer to each other until then.
  for (auto& window : windows) Finish(*window, result);
  return result;
}
