// Property pages of the configuration side. A page belongs to a headless window: the dialog
// procedure makes the page on the window's first message and hands it to prtpage::Create; every
// message then goes to prtpage::WinProc, which runs the page's operations and deletes the page when
// the window is destroyed. Virtual operations are declared in slot order.
#pragma once
#include <vector>

#include "korvane/config_base/Window.h"
#include "korvane/driver_core/OString.h"

// Framework classes are shared by every module in the process.
#pragma GCC visibility push(default)

class prtui;
class prtconfig;
class PrinterModel;

// The window a page lives in.
class UWindow {
public:
  HWND GetHwnd() const { return hwnd_; }

protected:
  HWND hwnd_ = nullptr;
};

class UDialog : public UWindow {};

class prtpage : public UDialog {
public:
  prtpage() = default;
  virtual ~prtpage();                                      // 0
  virtual void reserved01() {}                              // 1
  virtual void reserved02() {}                              // 2
  virtual void reserved03() {}                              // 3
  // Brings the controls in line with the configuration; all: after initialisation.
  virtual void Refresh(bool all);                          // 4
  // A WM_COMMAND; false when handled (the page is then refreshed), true otherwise.
  virtual bool Command(WORD id, WORD code, LPARAM lParam); // 5
  // A WM_NOTIFY other than activation and apply; false when handled.
  virtual bool Notify(WORD id, NMHDR* header);             // 6
  virtual void Init();                                     // 7
  virtual void reserved08() {}                              // 8
  // The page's changes are taken over; false keeps the dialog open.
  virtual bool Apply();                                    // 9
  virtual void reserved10() {}                              // 10
  virtual void reserved11() {}                              // 11
  virtual void reserved12() {}                              // 12
  virtual void reserved13() {}                              // 13
  virtual DWORD GetCurrentCRC32();                         // 14
  virtual void reserved15() {}                              // 15
  virtual void reserved16() {}                              // 16
  virtual void reserved17() {}                              // 17
  virtual void SetActive();                                // 18
  virtual void reserved19() {}                              // 19
  virtual void reserved20() {}                              // 20
  virtual void reserved21() {}                              // 21
  virtual OString HelpTopic();                             // 22

  prtpage(const prtpage&) = delete;
  prtpage& operator=(const prtpage&) = delete;

  // Attaches the page to its window: the page takes the window's user-interface object and its
  // job configuration. False when either is null or the window already has a page.
  static bool Create(HWND window, prtpage* page);
  static INT_PTR WinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // Runs a modal dialog owned by this page (korvane::ui::SetModalRunner) and answers its result.
  INT_PTR DialogModal(const OString& key, DLGPROC proc);
  PrinterModel* GetModel() const;
  OString GetString(int id) const;
  void WM_Enable(int id, bool enable);
  // True when the page edits the printer's default settings (no DEVMODE of a job).
  bool is_default_dm() const;

  prtui* GetPrtUi() const { return ui_; }
  prtconfig* GetConfig() const { return cfg_; }
  int GetInitCount() const { return initCount_; }
  int GetApplyCount() const { return applyCount_; }

protected:
  prtui* ui_ = nullptr;
  prtconfig* cfg_ = nullptr;

private:
  int initCount_ = 0;
  int applyCount_ = 0;
};

// A page that shows information in tabs of lines. The Info_ calls build the tabs; RefreshInformation
// (slot 23) fills them and runs when the page initialises.
class ppInformation : public prtpage {
public:
  struct Line {
    OString label;
    OString value;
  };
  struct Tab {
    OString title;
    std::vector<int> tabStops;
    OString header;
    std::vector<Line> lines;
  };

  void Init() override;
  virtual bool RefreshInformation();                       // 23

  void Info_Clear();
  void Info_Tab(const OString& title);
  void Info_Tab(int textId) { Info_Tab(GetString(textId)); }
  void Info_TabStops(int first, int second);
  void Info_Header(const OString& text);
  void Info_Header(int textId) { Info_Header(GetString(textId)); }
  // One line with a label and a value, or one line of text.
  void Info_Item(const OString& label, const OString& value);
  void Info_Item(int labelId, const OString& value) { Info_Item(GetString(labelId), value); }
  void Info_Item(const OString& text) { Info_Item(text, OString()); }

  const std::vector<Tab>& GetTabs() const { return tabs_; }
  bool GetLastRefreshResult() const { return lastRefresh_; }

private:
  Tab& CurrentTab();
  std::vector<Tab> tabs_;
  bool lastRefresh_ = false;
};

// A modal property sheet of pages (korvane::ui::SetSheetRunner).
class prtPropSheet {
public:
  void Init(prtui* ui, int option);
  void SetTitle(const OString& title) { title_ = title; }
  const OString& GetTitle() const { return title_; }
  void AddPage(const OString& key, DLGPROC proc, int icon = 0);
  // Runs the sheet owned by the window and answers the runner's result.
  INT_PTR Display(HWND owner);

  struct PageEntry {
    OString key;
    DLGPROC proc;
    int icon;
  };
  const std::vector<PageEntry>& GetPages() const { return pages_; }

private:
  prtui* ui_ = nullptr;
  int option_ = 0;
  OString title_;
  std::vector<PageEntry> pages_;
};

#pragma GCC visibility pop
