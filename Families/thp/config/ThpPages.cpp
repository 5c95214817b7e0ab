/*
 * Dialog pages for the THP settings, and the sheet that groups four of them. The configuration
 * pages are driven by data: each passes a list of settings to ThpConfigurePage, which binds the
 * fields, fills them from the print-ticket controls and commits typed text back to those controls.
 * Filling a field also raises edit notifications, so Refresh turns commits off and sets
 * refreshing_ while it writes. The Quality page alone also asks for a read of the printer when it
 * opens and writes the settings on Apply.
 */
#include "ThpPages.h"

#include "ThpPropertyControls.h"
#include "extui.h"
#include "korvane/config_base/PrintPropertyControl.h"
#include "korvane/config_base/prtui.h"
#include "korvane/driver_core/Utility.h"

// ---- the configuration sheet ----

void ShowThpConfigurationSheet(prtui* ui, prtpage* owner, bool fromAction) {
  prtPropSheet sheet;
  sheet.Init(ui, 1);
  sheet.SetTitle(ULocale::GetString(10571));
  std::unique_ptr<ConfigParameters> userData;
  // Only the printer-action path registers the block. The ui gets a raw pointer while userData
  // keeps ownership, so the entry has to be removed before this function returns and frees the
  // block.
  if (fromAction && ui != nullptr) {
    userData = std::make_unique<ConfigParameters>();
    ui->SetUserData(OString("ConfigParameters"), userData.get());
  }
  sheet.AddPage(OString("DLG_CONFIGURE_QUALITY"), &ppConfigure_Quality::DialogProc);
  sheet.AddPage(OString("DLG_CONFIGURE_ECONOMY"), &ppConfigure_Economy::DialogProc);
  sheet.AddPage(OString("DLG_CONFIGURE_POSITION"), &ppConfigure_Position::DialogProc);
  sheet.AddPage(OString("DLG_CONFIGURE_TECHNICAL"), &ppConfigure_Technical::DialogProc);
  sheet.Display(owner != nullptr ? owner->GetHwnd() : nullptr);
  // The block registered for the sheet is freed once it is removed (it used to leak).
  if (userData) ui->RemoveUserData(OString("ConfigParameters"));
}

// ---- ppStock ----

void ppStock::Init() {
  prtpage::Init();
  m_group.Bind(this, 1312);
  m_text.Bind(this, 1311);
  m_button.Bind(this, 5030);
}

// Only a forced refresh enables the three controls, so the Refresh(false) from SetActive changes
// nothing here.
void ppStock::Refresh(bool force) {
  if (!force) return;
  m_group.Enable(true);
  m_text.Enable(true);
  m_button.Enable(true);
}

void ppStock::SetActive() { Refresh(false); }

// A click opens the sheet with this page as its owner and fromAction false, so no ConfigParameters
// block is registered. Other notifications from the button return true, other ids false.
bool ppStock::Command(WORD id, WORD code, LPARAM) {
  if (id != 5030) return false;
  if (code != BN_CLICKED) return true;
  ShowThpConfigurationSheet(GetPrtUi(), this, false);
  return false;
}

OString ppStock::HelpTopic() { return OString("/thp/Stock.html"); }

// The page object is made on WM_INITDIALOG before WinProc gets that same message, so the page is
// already there when WinProc handles it.
INT_PTR ppStock::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) prtpage::Create(window, new ppStock);
  return prtpage::WinProc(window, message, wParam, lParam);
}

// ---- ppOptions ----

void ppOptions::Init() {
  prtpage::Init();
  BindExtUiParts();
  m_printOption.Bind(this);
  // The data values 0 and 1 have to match the list items that PropertyControl_PrintOption adds,
  // because they are what ties a button to an option.
  m_printOption.AddButton(1076, 0);
  m_printOption.AddButton(1077, 1);
}

void ppOptions::Refresh(bool force) {
  if (m_dialogPage == nullptr || m_controls == nullptr) return;
  m_dialogPage->DisableCommits(GetControlGroup());
  if (force) m_dialogPage->InitializeDialogControl(m_printOption, m_controls->m_printOption);
  m_dialogPage->EnableCommits(GetControlGroup());
}

bool ppOptions::Command(WORD id, WORD code, LPARAM) {
  // Both radio buttons share one data control, so a click on either commits the whole choice
  // rather than a single button.
  if ((id == 1076 || id == 1077) && code == BN_CLICKED) {
    if (m_dialogPage != nullptr && m_controls != nullptr)
      m_dialogPage->CommitFromDialog(m_printOption, m_controls->m_printOption);
    return false;
  }
  return true;
}

OString ppOptions::HelpTopic() { return OString("/thp/Options.html"); }

INT_PTR ppOptions::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) prtpage::Create(window, new ppOptions);
  return prtpage::WinProc(window, message, wParam, lParam);
}

// ---- the configuration pages ----

ThpConfigurePage::ThpConfigurePage(std::vector<ThpPageSetting> settings, const char* helpTopic, bool loadsSettings)
    : helpTopic_(helpTopic), loadsSettings_(loadsSettings) {
  // The list of fields is complete after this loop. Init binds the labels and edits in place, so
  // fields_ must not grow later, as that could move them. The edit sits behind a pointer because
  // its class depends on the measurement flag.
  for (const ThpPageSetting& s : settings) {
    Field f;
    f.setting = s;
    if (s.measurement)
      f.edit = std::make_unique<UEdit_Measurement>();
    else
      f.edit = std::make_unique<UEdit>();
    fields_.push_back(std::move(f));
  }
}

void ThpConfigurePage::Init() {
  prtpage::Init();
  BindExtUiParts();
  for (Field& f : fields_) {
    f.label.Bind(this, f.setting.labelId);
    f.edit->Bind(this, f.setting.editId);
  }
  if (loadsSettings_) {
    prtui* ui = GetPrtUi();
    // LoadOnlineConfiguration returns 3 when the read failed. Only then is the port checked, and
    // the message appears only if that check passes too.
    if (ui != nullptr && ui->LoadOnlineConfiguration(GetHwnd(), 0) == 3 &&
        ui->ValidatePortReadable(this, GetString(10572)))
      MessageBoxW(GetHwnd(), GetString(10573).Wide(), GetString(10571).Wide(), MB_ICONINFORMATION);
  }
  // Marks set by focus changes during the set-up, for instance by the message box, are dropped
  // here, so they cause no refill later.
  for (Field& f : fields_) f.mark = false;
}

// Fills every field when forced, otherwise only those marked by a lost focus. A field that is
// still being typed in is thus left alone by an unforced refresh.
void ThpConfigurePage::Refresh(bool force) {
  if (m_dialogPage == nullptr || m_controls == nullptr) return;
  m_dialogPage->DisableCommits(GetControlGroup());
  // Writing text into an edit raises EN_UPDATE, which arrives in Command. The flag stops Command
  // from committing that text straight back to the control it came from.
  refreshing_ = true;
  for (Field& f : fields_) {
    if (!force && !f.mark) continue;
    m_dialogPage->InitializeDialogControl(*f.edit, f.setting.control(*m_controls), false);
    f.mark = false;
  }
  refreshing_ = false;
  m_dialogPage->EnableCommits(GetControlGroup());
}

// Typing commits at once, but the field is not rewritten then, as that would disturb the entry.
// Losing the focus only marks the field, and the next Refresh shows what the control holds, which
// may differ from the typed text: a measurement control puts back a clamped value, for example.
bool ThpConfigurePage::Command(WORD id, WORD code, LPARAM) {
  for (Field& f : fields_) {
    if (f.setting.editId != id) continue;
    if (code == EN_UPDATE) {
      if (!refreshing_ && m_dialogPage != nullptr && m_controls != nullptr)
        m_dialogPage->CommitFromDialog(*f.edit, f.setting.control(*m_controls));
      return true;
    }
    if (code == EN_KILLFOCUS) {
      f.mark = true;
      return false;
    }
    return true;
  }
  return false;
}

DWORD ThpConfigurePage::GetCurrentCRC32() {
  // The buffer starts zeroed, so without an online configuration the CRC is that of a zero block
  // and stays the same from call to call.
  std::uint8_t bytes[SettingBlockBytes] = {};
  if (m_onlineConfig != nullptr) m_onlineConfig->GetBlockBytes(bytes);
  CRC32_Calculator crc(0);
  crc.Add(bytes, sizeof bytes);
  return crc.CRC32(true);
}

void ThpConfigurePage::SetActive() { Refresh(false); }

OString ThpConfigurePage::HelpTopic() { return OString(helpTopic_); }

namespace {

template <typename T>
PrintPropertyControl* As(T* control) {
  return control;
}

template <typename Page>
INT_PTR PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) prtpage::Create(window, new Page);
  return prtpage::WinProc(window, message, wParam, lParam);
}

}  // namespace

// Each row gives label id, edit id, measurement flag and a lookup of the control. The lookup runs
// at each use instead of storing the pointer, because the entries of ExtPropertyControls are null
// until the controls are created. The lambdas must stay free of captures to convert to a plain
// function pointer.
ppConfigure_Quality::ppConfigure_Quality()
    : ThpConfigurePage({{1191, 1182, false, [](ExtPropertyControls& c) { return As(c.m_printSpeed); }},
                        {1193, 1185, false, [](ExtPropertyControls& c) { return As(c.m_headPressure); }},
                        {1190, 1183, false, [](ExtPropertyControls& c) { return As(c.m_contrast); }},
                        {1192, 1184, false, [](ExtPropertyControls& c) { return As(c.m_preheat); }}},
                       "/thp/Configuration_Quality.html", true) {}

bool ppConfigure_Quality::Apply() {
  prtpage::Apply();
  if (m_onlineConfig == nullptr) return false;
  // The two results are kept apart on purpose: joining the calls with && would skip the save after
  // a failed write.
  const bool written = m_onlineConfig->WriteSettingsToPrinter(GetHwnd());
  // What the user applied is saved even when the printer did not take it.
  const bool saved = m_onlineConfig->SaveSettingsToRegistry();
  return written && saved;
}

INT_PTR ppConfigure_Quality::DialogProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return PageProc<ppConfigure_Quality>(w, m, wp, lp); }

// The measurement flag is true just for the setting whose control is a ThpSettingMeasurement, so
// that its field is a UEdit_Measurement. Keep the two in step when a setting changes its kind.
ppConfigure_Economy::ppConfigure_Economy()
    : ThpConfigurePage({{1194, 1186, false, [](ExtPropertyControls& c) { return As(c.m_economy); }},
                        {1195, 1187, true, [](ExtPropertyControls& c) { return As(c.m_retractionOffset); }},
                        {1153, 1155, false, [](ExtPropertyControls& c) { return As(c.m_columnWidth); }},
                        {1154, 1156, false, [](ExtPropertyControls& c) { return As(c.m_numberOfColumns); }}},
                       "/thp/Configuration_Economy.html", false) {}

INT_PTR ppConfigure_Economy::DialogProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return PageProc<ppConfigure_Economy>(w, m, wp, lp); }

// The three offsets are measurements, while the delay is a plain integer range and so uses an
// ordinary edit.
ppConfigure_Position::ppConfigure_Position()
    : ThpConfigurePage({{1172, 1171, true, [](ExtPropertyControls& c) { return As(c.m_xOffset); }},
                        {1120, 1121, true, [](ExtPropertyControls& c) { return As(c.m_yOffset); }},
                        {1142, 1138, true, [](ExtPropertyControls& c) { return As(c.m_headPositionOffset); }},
                        {1173, 1174, false, [](ExtPropertyControls& c) { return As(c.m_delay); }}},
                       "/thp/Configuration_Position.html", false) {}

INT_PTR ppConfigure_Position::DialogProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return PageProc<ppConfigure_Position>(w, m, wp, lp); }

ppConfigure_Technical::ppConfigure_Technical()
    : ThpConfigurePage({{1157, 1158, false, [](ExtPropertyControls& c) { return As(c.m_headDown); }},
                        {1159, 1162, false, [](ExtPropertyControls& c) { return As(c.m_headUp); }},
                        {1160, 1161, false, [](ExtPropertyControls& c) { return As(c.m_currentAdjust); }}},
                       "/thp/Configuration_Technical.html", false) {}

INT_PTR ppConfigure_Technical::DialogProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return PageProc<ppConfigure_Technical>(w, m, wp, lp); }
