// The THP pages: the stock page (its button opens the configuration sheet), the options page
// (PrintOption) and the four pages of the configuration sheet over the online settings.
#pragma once
#include <memory>
#include <vector>

#include "ExtPrintTicketDialogPage.h"
#include "korvane/config_base/UControls.h"
#include "korvane/config_base/prtpage.h"

class PrintPropertyControl;
class extui;

// The configuration sheet's four pages, modal, owned by the page's window. fromAction: while it
// is shown an empty ConfigParameters is the ui's user data "ConfigParameters" (freed after).
void ShowThpConfigurationSheet(prtui* ui, prtpage* owner, bool fromAction);

class ppStock : public prtpage {
public:
  void Refresh(bool force) override;
  bool Command(WORD id, WORD code, LPARAM lParam) override;
  void Init() override;
  void SetActive() override;
  OString HelpTopic() override;
  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
  UGroupBox m_group;
  UText m_text;
  UButton m_button;
};

class ppOptions : public ExtPrintTicketDialogPage {
public:
  void Refresh(bool force) override;
  bool Command(WORD id, WORD code, LPARAM lParam) override;
  void Init() override;
  OString HelpTopic() override;
  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
  URadioButton_Data<int> m_printOption;
};

// One setting of a configuration page: its label, its edit field and the control it shows.
struct ThpPageSetting {
  int labelId;
  int editId;
  bool measurement;
  PrintPropertyControl* (*control)(ExtPropertyControls& controls);
};

// What the four configuration pages share: bind labels then edits, fill them from their controls
// (commits off while filling), commit on typing, fill a field again after it lost the focus, and
// a CRC over the settings block.
class ThpConfigurePage : public ExtPrintTicketDialogPage {
public:
  ThpConfigurePage(std::vector<ThpPageSetting> settings, const char* helpTopic, bool loadsSettings);
  void Refresh(bool force) override;
  bool Command(WORD id, WORD code, LPARAM lParam) override;
  void Init() override;
  DWORD GetCurrentCRC32() override;
  void SetActive() override;
  OString HelpTopic() override;

protected:
  struct Field {
    ThpPageSetting setting;
    UText label;
    std::unique_ptr<UEdit> edit;
    bool mark = false;  // fill again at the next refresh
  };
  std::vector<Field> fields_;
  bool refreshing_ = false;
  const char* helpTopic_;
  bool loadsSettings_;
};

class ppConfigure_Quality : public ThpConfigurePage {
public:
  ppConfigure_Quality();
  // Writes the settings to the printer and saves them; false when either failed.
  bool Apply() override;
  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

class ppConfigure_Economy : public ThpConfigurePage {
public:
  ppConfigure_Economy();
  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

class ppConfigure_Position : public ThpConfigurePage {
public:
  ppConfigure_Position();
  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

class ppConfigure_Technical : public ThpConfigurePage {
public:
  ppConfigure_Technical();
  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
