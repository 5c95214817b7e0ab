/*
 * Implements three nested dialogs for laser parameter sets: an options page that picks a set for
 * each kind of content, a dialog that manages the sets, and an editor for one set. The options
 * page owns the list and lends it through the ui object's user data, where the other two find it.
 * SelectedId and Scratch in that list tell the editor what to open. The editor works on a copy and
 * writes it to the list on Apply; the manage dialog's Apply saves the list. A set is removed by
 * clearing IsKept.
 */
#include "ppParameterSetPages.h"

#include "ConfigModuleFamily.h"
#include "LzrPropertyControls.h"
#include "ParameterSetLimits.h"
#include "extui.h"
#include "korvane/config_base/PrintTicketDialogPage.h"
#include "korvane/config_base/prtui.h"
#include "korvane/driver_core/PrinterModel.h"
#include "korvane/driver_core/prtconfig.h"

namespace {

// The entry exists only while the options page has the manage dialog open, so callers must expect
// null. The cast from the untyped user data is unchecked: whatever is stored under this key must
// be a ParameterSetList.
ParameterSetList* SharedList(const prtpage& page) {
  prtui* ui = page.GetPrtUi();
  return ui != nullptr ? static_cast<ParameterSetList*>(ui->GetUserData(OString(kParameterSetDataKey))) : nullptr;
}

// The key of the list's model-default set: the CRC-32 of its name while it is kept, else 0.
std::uint32_t ModelDefaultKey(const ParameterSetList* sets) {
  return sets != nullptr && sets->ModelDefault != nullptr ? sets->ModelDefault->Key() : 0u;
}

}  // namespace

// --- ppOptionsParameterSet ---

ppOptionsParameterSet::~ppOptionsParameterSet() = default;

void ppOptionsParameterSet::Init() {
  prtpage::Init();
  ExtPrintTicketDialogPage::Init();
  m_sets.SetModel(GetModel());
  LoadParameterSets(m_sets);
  // The model-default set gets its displayed name right after loading, before the controls list it
  // or its key is compared with a selection.
  if (m_sets.ModelDefault != nullptr) m_sets.ModelDefault->SetParameterSetName(GetString(10455));
  m_text.Bind(this, kTextSets);
  m_barcode1D.Bind(this, kBarcode1DSets);
  m_barcode2D.Bind(this, kBarcode2DSets);
  m_drawing.Bind(this, kDrawingSets);
  m_manage.Bind(this, kManage);
}

void ppOptionsParameterSet::Refresh(bool initial) {
  if (prtconfig* config = GetConfig()) {
    // The qualified call runs the base class's Validate even if the object's own class overrides
    // it. The family's fields are then handled by ApplyFamilyClamps.
    config->prtconfig::Validate(GetModel());
    ApplyFamilyClamps(config, GetModel());
  }
  // Sets are managed only from the printer's default settings.
  if (initial && !is_default_dm()) m_manage.Enable(false);
  struct Pair {
    UComboBox_Data<int>& combo;
    PrintPropertyControl* control;
  };
  // A null control table gives four null controls, so the loop treats it just like a model without
  // parameter-set controls.
  const Pair pairs[] = {
      {m_text, m_controls ? static_cast<PrintPropertyControl*>(m_controls->m_textParameterSets) : nullptr},
      {m_barcode1D, m_controls ? static_cast<PrintPropertyControl*>(m_controls->m_barcode1DParameterSets) : nullptr},
      {m_barcode2D, m_controls ? static_cast<PrintPropertyControl*>(m_controls->m_barcode2DParameterSets) : nullptr},
      {m_drawing, m_controls ? static_cast<PrintPropertyControl*>(m_controls->m_drawingParameterSets) : nullptr},
  };
  PrintPropertyControlGroup* group = GetControlGroup();
  // Commits are held back while the lists are filled, so that filling a list is not taken for a
  // choice by the user. The loop below must not return early, or commits would stay disabled.
  if (m_dialogPage != nullptr) m_dialogPage->DisableCommits(group);
  for (const Pair& p : pairs) {
    // A model without a laser marker has no parameter-set controls: the lists stay empty.
    if (p.control == nullptr || m_dialogPage == nullptr) {
      p.combo.ResetContent();
      p.combo.Enable(false);
      continue;
    }
    // The control is initialised before the combo is filled from it, and the combo is emptied
    // first so that a repeated Refresh does not double its entries.
    p.control->Initialize();
    p.combo.ResetContent();
    m_dialogPage->InitializeDialogControl(p.combo, p.control);
  }
  if (m_dialogPage != nullptr) m_dialogPage->EnableCommits(group);
}

bool ppOptionsParameterSet::Command(WORD id, WORD code, LPARAM) {
  if (id == kManage) {
    if (code != BN_CLICKED) return true;
    prtui* ui = GetPrtUi();
    if (ui == nullptr) return true;
    // The list is lent by address only for the time of the modal dialog. Removing the entry
    // afterwards keeps the ui object from holding a pointer into a page that may be gone.
    ui->SetUserData(OString(kParameterSetDataKey), &m_sets);
    DialogModal(OString("MARK_SET"), &ppParameterSetManage::DialogProc);
    ui->RemoveUserData(OString(kParameterSetDataKey));
    return false;
  }
  UComboBox_Data<int>* combo = nullptr;
  PrintPropertyControl_DropList* control = nullptr;
  // An id outside the four lists leaves both pointers null, and the command is then passed back as
  // not handled.
  if (m_controls != nullptr) {
    switch (id) {
      case kTextSets: combo = &m_text, control = static_cast<PrintPropertyControl_DropList*>(m_controls->m_textParameterSets); break;
      case kBarcode1DSets: combo = &m_barcode1D, control = static_cast<PrintPropertyControl_DropList*>(m_controls->m_barcode1DParameterSets); break;
      case kBarcode2DSets: combo = &m_barcode2D, control = static_cast<PrintPropertyControl_DropList*>(m_controls->m_barcode2DParameterSets); break;
      case kDrawingSets: combo = &m_drawing, control = static_cast<PrintPropertyControl_DropList*>(m_controls->m_drawingParameterSets); break;
      default: break;
    }
  }
  if (combo == nullptr || control == nullptr || m_dialogPage == nullptr) return true;
  // While the control stands on the model-default set, any notification from the combo commits its
  // selection, not just a changed selection. For every other option only CBN_SELCHANGE commits.
  if (static_cast<std::uint32_t>(control->GetSelectedOption()) == ModelDefaultKey(&m_sets))
    m_dialogPage->CommitFromDialog(*combo, control);
  if (code == CBN_SELCHANGE) {
    m_dialogPage->CommitFromDialog(*combo, control);
    return false;
  }
  return true;
}

OString ppOptionsParameterSet::HelpTopic() { return OString("/lzr/LaserMarkerOptions.html"); }

INT_PTR ppOptionsParameterSet::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) prtpage::Create(window, new ppOptionsParameterSet);
  return prtpage::WinProc(window, message, wParam, lParam);
}

// --- ppParameterSetManage ---

ppParameterSetManage::~ppParameterSetManage() = default;

std::uint32_t ppParameterSetManage::DefaultKey() const { return ModelDefaultKey(m_sets); }

// Removed sets stay in the list with IsKept cleared, so a matching key alone is not enough to
// count as listed.
bool ppParameterSetManage::SelectedIsListed() const {
  if (m_sets == nullptr) return false;
  for (const ParameterSet* set : *m_sets)
    if (set->IsKept && set->Key() == m_sets->SelectedId) return true;
  return false;
}

void ppParameterSetManage::Init() {
  prtpage::Init();
  m_sets = SharedList(*this);
  // Each opening of the dialog starts from the model-default set, whatever was selected last time.
  if (m_sets != nullptr) m_sets->SelectedId = DefaultKey();
  m_list.Bind(this, kList);
  m_new.Bind(this, kNew);
  m_edit.Bind(this, kEdit);
  m_delete.Bind(this, kDelete);
  m_list.MakeFullSelect();
  const RECT bounds = m_list.GetBounds();
  // Whole-number division splits the width one to two: 400 pixels give columns of 133 and 266.
  const int width = bounds.right - bounds.left;
  m_list.AddColumn(GetString(10440), width / 3);
  m_list.AddColumn(GetString(10446), 2 * width / 3);
  m_list.SetColumnWidths({width / 3, 2 * width / 3});
  m_menu.Attach(ULocale::GetMenu(OString("*MARKSET_CONTEXT")));
  // Both flags start false, so the first fill has to come from a Refresh with force set.
  m_refill = false;
  m_reselect = false;
}

void ppParameterSetManage::Refresh(bool force) {
  if (m_sets == nullptr) return;
  // Command and Notify only set flags; the list is rebuilt here. Refilling comes before
  // reselecting because emptying the list also drops its selection.
  if (force || m_refill) {
    m_list.ResetContent();
    std::vector<ParameterSet*> kept;
    m_sets->CollectKeptParameterSets(kept);
    // The tab divides name and description into the two columns. The key travels as the row's int
    // data and is cast back when read, so 0xFFFFFFFF is stored as -1 and comes back unchanged.
    for (const ParameterSet* set : kept)
      m_list.AddString(set->GetName() + u'\t' + set->Description, static_cast<int>(set->Key()));
    m_refill = false;
  }
  if (force || m_reselect) {
    // If no row carries SelectedId, match stays -1: nothing is selected here and Delete is
    // disabled. Edit goes by whether any row is selected.
    int match = -1;
    for (int i = 0; i < m_list.GetCount(); ++i)
      if (static_cast<std::uint32_t>(m_list.GetData(i)) == m_sets->SelectedId) {
        match = i;
        break;
      }
    if (match >= 0) {
      m_list.SetSel(match);
      m_list.EnsureVisible(match);
    }
    m_delete.Enable(match >= 0);
    m_new.Enable(true);
    m_edit.Enable(m_list.GetSelCount() > 0);
  }
}

bool ppParameterSetManage::Command(WORD id, WORD code, LPARAM) {
  if (code != BN_CLICKED || m_sets == nullptr) return true;
  switch (id) {
    case kNew:
    case kMenuNew:
      // Asking for the scratch set also leaves Scratch non-null, which is how the editor knows
      // that it is to create a set.
      m_sets->GetScratchParameterSet()->SetParameterSetName(GetString(10429));
      DialogModal(OString("PARAMETER_SET"), &ppParameterSet::DialogProc);
      m_refill = true;
      return false;
    case kEdit:
    case kMenuEdit:
      // Only a listed set is edited; the editor never opens on none.
      if (!SelectedIsListed()) return false;
      // A scratch set left over from a cancelled New would make the editor create a set instead of
      // opening the selected one. Deleting null is harmless, but the pointer must be cleared so
      // that it is not used or deleted again.
      delete m_sets->Scratch;
      m_sets->Scratch = nullptr;
      DialogModal(OString("PARAMETER_SET"), &ppParameterSet::DialogProc);
      m_refill = true;
      return false;
    case kDelete:
    case kMenuDelete: {
      if (!SelectedIsListed()) return false;
      ParameterSet* set = m_sets->FindParameterSetById(m_sets->SelectedId);
      // The set is only marked, so the object and pointers to it stay valid. The model-default set
      // cannot be removed this way.
      if (set != nullptr && set != m_sets->ModelDefault) set->IsKept = false;
      // The removed set must not stay selected, so the selection returns to the model-default set
      // and the next Refresh shows it.
      m_sets->SelectedId = DefaultKey();
      m_refill = true;
      m_reselect = true;
      return false;
    }
    default:
      return true;
  }
}

bool ppParameterSetManage::Notify(WORD id, NMHDR* header) {
  if (id != kList || header == nullptr || m_sets == nullptr) return true;
  std::vector<int> selected;
  m_list.GetSelItems(selected);
  switch (header->code) {
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
      // 8 is LVIF_STATE: only a change of an item's state, such as its selection, matters here,
      // and changes of text or data are passed over.
      if ((change->uChanged & 8) == 0) return true;
      // No row selected: the model-default set.
      m_sets->SelectedId = selected.empty() ? DefaultKey() : static_cast<std::uint32_t>(m_list.GetData(selected[0]));
      m_reselect = true;
      return false;
    }
    case NM_DBLCLK:
      if (selected.empty()) return true;
      // Going through Command gives the double click the same check for a listed set as the button
      // and the menu.
      Command(kMenuEdit, BN_CLICKED, 0);
      return false;
    case NM_RCLICK: {
      if (selected.empty()) return true;
      UMenu popup = m_menu.GetSubMenu(0);
      popup.EnableItem(kMenuEdit, true);
      popup.EnableItem(kMenuDelete, true);
      const int chosen = popup.TrackPopup(2, GetHwnd());
      // The menu returns the id of the chosen entry, or 0 when it was closed without a choice.
      if (chosen != 0) Command(static_cast<WORD>(chosen), BN_CLICKED, 0);
      return false;
    }
    default:
      return true;
  }
}

bool ppParameterSetManage::Apply() {
  prtpage::Apply();
  if (m_sets == nullptr) return true;
  m_sets->SaveParameterSets();
  // After a failed save the message is shown and false is returned. The changes are still in the
  // list, so Apply can be tried again.
  if (!m_sets->SaveError.empty()) {
    const OString text = OString::FromUtf8(m_sets->SaveError);
    MessageBoxW(GetHwnd(), text.Wide(), GetString(10440).Wide(), MB_ICONINFORMATION);
    return false;
  }
  return true;
}

OString ppParameterSetManage::HelpTopic() { return OString("/lzr/ManageParameterSets.html"); }

INT_PTR ppParameterSetManage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) prtpage::Create(window, new ppParameterSetManage);
  return prtpage::WinProc(window, message, wParam, lParam);
}

// --- ppParameterSet ---

namespace {

// These ids must match the controls in the PARAMETER_SET dialog template.
constexpr int kOnDelay = 1280, kOffDelay = 1281, kMarkSpeed = 1274, kMarkDelay = 1276, kJumpSpeed = 1282,
              kJumpDelay = 1277, kPolygonDelay = 1278, kPowerLabel = 1106, kPower = 1283, kWaveformLabel = 1182,
              kWaveform = 1183, kFrequencyLabel = 1108, kFrequency = 1185, kMaxVector = 1292, kMultiPass = 1179,
              kMultiPassGroup = 1180, kAlternate = 1181, kPassCount = 1284, kPassLength = 1293, kCountLabel = 1107,
              kLengthLabel = 1105, kName = 1294, kDescription = 1295;

// Describes one whole-number field: its control, the member it edits and the functions that give
// its limits for a model. Init, Refresh and Command all loop over the table, so a new field of
// this kind needs one row here. The two lengths are kept apart because they are read and written
// in microns.
struct IntField {
  int id;
  std::int32_t ParameterSet::*member;
  int (*minimum)(const PrinterModel*);
  int (*maximum)(const PrinterModel*);
};

const IntField kIntFields[] = {
    {kOnDelay, &ParameterSet::LaserOnDelay, GetLaserMarkerOnDelayMinimum, GetLaserMarkerOnDelayMaximum},
    {kOffDelay, &ParameterSet::LaserOffDelay, GetLaserMarkerOffDelayMinimum, GetLaserMarkerOffDelayMaximum},
    {kMarkSpeed, &ParameterSet::MarkSpeed, GetLaserMarkerMarkSpeedMinimum, GetLaserMarkerMarkSpeedMaximum},
    {kMarkDelay, &ParameterSet::MarkDelay, GetLaserMarkerMarkDelayMinimum, GetLaserMarkerMarkDelayMaximum},
    {kJumpSpeed, &ParameterSet::JumpSpeed, GetLaserMarkerJumpSpeedMinimum, GetLaserMarkerJumpSpeedMaximum},
    {kJumpDelay, &ParameterSet::JumpDelay, GetLaserMarkerJumpDelayMinimum, GetLaserMarkerJumpDelayMaximum},
    {kPolygonDelay, &ParameterSet::PolygonDelay, GetLaserMarkerPolygonDelayMinimum, GetLaserMarkerPolygonDelayMaximum},
    {kPower, &ParameterSet::LaserPower, GetLaserMarkerLaserPowerMinimum, GetLaserMarkerLaserPowerMaximum},
    {kWaveform, &ParameterSet::Waveform, GetLaserMarkerWaveformMinimum, GetLaserMarkerWaveformMaximum},
    {kFrequency, &ParameterSet::Frequency, GetLaserMarkerFrequencyMinimum, GetLaserMarkerFrequencyMaximum},
    {kPassCount, &ParameterSet::MultiPassCount, GetLaserMarkerPassCountMinimum, GetLaserMarkerPassCountMaximum},
};

}  // namespace

ppParameterSet::~ppParameterSet() = default;

UEdit& ppParameterSet::Edit(int id) { return m_edits[id]; }

void ppParameterSet::Init() {
  prtpage::Init();
  // While this is set, Command ignores EN_CHANGE, which an edit control also sends when the
  // program sets its text. Otherwise filling the fields would write back into m_work.
  m_initialising = true;
  m_sets = SharedList(*this);
  // A waiting scratch set means a new set; otherwise the set with SelectedId is opened, which may
  // not be found.
  if (m_sets != nullptr && m_sets->Scratch != nullptr) {
    m_edited = m_sets->Scratch;
    m_isNew = true;
  } else if (m_sets != nullptr) {
    m_edited = m_sets->FindParameterSetById(m_sets->SelectedId);
    m_isNew = false;
  }
  // With nothing to edit the dialog closes itself. m_edited stays null, and Refresh, Command and
  // Apply test it before touching the copy or the fields, which are still unbound.
  if (m_edited == nullptr) {
    EndDialog(GetHwnd(), IDCANCEL);
    return;
  }
  // Edits go into this copy, so Cancel leaves the set in the list as it was.
  m_work = *m_edited;
  const PrinterModel* model = GetModel();
  for (const IntField& f : kIntFields) {
    Edit(f.id).Bind(this, f.id);
    Edit(f.id).AddSpin(f.minimum(model), f.maximum(model));
  }
  m_maxVector.Bind(this, kMaxVector);
  m_passLength.Bind(this, kPassLength);
  m_multiPass.Bind(this, kMultiPass);
  m_alternate.Bind(this, kAlternate);
  m_multiPassGroup.Bind(this, kMultiPassGroup);
  m_powerLabel.Bind(this, kPowerLabel);
  m_waveformLabel.Bind(this, kWaveformLabel);
  m_frequencyLabel.Bind(this, kFrequencyLabel);
  m_countLabel.Bind(this, kCountLabel);
  m_lengthLabel.Bind(this, kLengthLabel);
  m_name.Bind(this, kName);
  m_description.Bind(this, kDescription);
  // Fields for features the model lacks are disabled, not hidden, together with their labels.
  const bool power = HasLaserMarkerLaserPower(model), waveform = HasLaserMarkerWaveform(model),
             period = HasLaserMarkerPeriod(model);
  m_powerLabel.Enable(power);
  Edit(kPower).Enable(power);
  m_waveformLabel.Enable(waveform);
  Edit(kWaveform).Enable(waveform);
  m_frequencyLabel.Enable(period);
  Edit(kFrequency).Enable(period);
  m_changed = false;
  m_initialising = false;
}

void ppParameterSet::Refresh(bool force) {
  if (m_edited == nullptr) return;
  const PrinterModel* model = GetModel();
  // Clamping happens at every Refresh, even when nothing is redrawn. With a maximum of 100, a
  // typed 500 is held in m_work until the next Refresh brings it to 100; the field shows 100 once
  // it is redrawn after losing focus.
  m_work.ClampParameterSet(model);
  if (force || m_changed) {
    m_initialising = true;
    m_name.SetText(m_work.GetName());
    m_description.SetText(m_work.Description);
    for (const IntField& f : kIntFields) {
      // The disabled fields are left unfilled here, so they do not show a value the model cannot
      // use.
      if (f.id == kWaveform && !HasLaserMarkerWaveform(model)) continue;
      if (f.id == kFrequency && !HasLaserMarkerPeriod(model)) continue;
      Edit(f.id).SetInt(m_work.*f.member);
    }
    m_maxVector.SetMicrons(m_work.MaxVector);
    m_multiPass.SetCheck(m_work.MultiPass ? 1 : 0);
    m_alternate.SetCheck(m_work.MultiPassAlternate ? 1 : 0);
    m_passLength.SetMicrons(m_work.MultiPassLengthLimit);
    // Switching multi-pass off only hides its fields. Their values stay in m_work and are shown
    // again when it is switched on.
    const bool multi = m_work.MultiPass;
    m_multiPassGroup.Show(multi);
    m_alternate.Show(multi);
    Edit(kPassCount).Show(multi);
    m_passLength.Show(multi);
    m_countLabel.Show(multi);
    m_lengthLabel.Show(multi);
    // The name can be typed only for a new set; an existing set keeps its name field disabled.
    m_name.Enable(m_isNew);
    m_changed = false;
    m_initialising = false;
  }
  if (!Edit(kPower).IsEnabled()) Edit(kPower).SetInt(0);
}

bool ppParameterSet::Command(WORD id, WORD code, LPARAM) {
  if (m_edited == nullptr) return true;
  if (code == EN_CHANGE) {
    if (m_initialising) return true;
    // Typed numbers are taken over without limits, so a half-typed value is not corrected under
    // the user's hands. Refresh and Apply clamp them later.
    for (const IntField& f : kIntFields)
      if (f.id == id) m_work.*f.member = Edit(id).GetInt(m_work.*f.member);
    long microns = 0;
    // When no length can be read from the field, GetMicrons gives false and the former value
    // stays.
    if (id == kMaxVector && m_maxVector.GetMicrons(microns)) m_work.MaxVector = static_cast<std::int32_t>(microns);
    if (id == kPassLength && m_passLength.GetMicrons(microns))
      m_work.MultiPassLengthLimit = static_cast<std::int32_t>(microns);
    if (id == kName) m_work.SetParameterSetName(m_name.GetText());
    if (id == kDescription) m_work.Description = m_description.GetText();
    return true;
  }
  if (code == EN_KILLFOCUS) {
    // Leaving the name never takes a removed set out of the list: that waits for OK.
    if (id == kName && m_sets != nullptr) m_sets->MakeParameterSetNameUnique(&m_work, false);
    // The next Refresh then writes m_work back into the fields, so a clamped number or an altered
    // name becomes visible.
    m_changed = true;
    return false;
  }
  if (code == BN_CLICKED && (id == kMultiPass || id == kAlternate)) {
    if (id == kMultiPass) m_work.MultiPass = m_multiPass.GetCheck() != 0;
    if (id == kAlternate) m_work.MultiPassAlternate = m_alternate.GetCheck() != 0;
    // The redraw this asks for also shows or hides the multi-pass fields.
    m_changed = true;
    return false;
  }
  return true;
}

bool ppParameterSet::Apply() {
  if (m_edited == nullptr || m_sets == nullptr) return prtpage::Apply();
  // Values typed since the last Refresh may still be out of range, so they are clamped once more
  // before they reach the list.
  m_work.ClampParameterSet(GetModel());
  OString why;
  // A refused name keeps the editor open, with the reason shown and the list unchanged.
  if (!m_sets->IsParameterSetNameAllowed(&m_work, &why)) {
    MessageBoxW(GetHwnd(), why.Wide(), GetString(10429).Wide(), MB_ICONINFORMATION);
    return false;
  }
  // Moves the edited copy into the list through the scratch set. Once AddTail has taken it the
  // list holds the object; a set not marked as kept is deleted instead. Scratch must be cleared in
  // both cases, because the manage dialog deletes whatever Scratch points to before it opens a set
  // for editing, and that would destroy a listed set.
  auto append = [this] {
    ParameterSet* scratch = m_sets->GetScratchParameterSet();
    *scratch = m_work;
    if (scratch->IsKept)
      m_sets->AddTail(scratch);
    else
      delete scratch;
    m_sets->Scratch = nullptr;
  };
  if (m_isNew) {
    // True is passed here, unlike on leaving the name field: now that OK was pressed, a removed
    // set of the same name may be taken out of the list.
    m_sets->MakeParameterSetNameUnique(&m_work, true);
    append();
  } else if (m_edited->GetName().Compare(m_work.GetName()) != 0) {
    // A different name makes a new set beside the old one, and the old one is then marked as
    // removed.
    m_sets->MakeParameterSetNameUnique(&m_work, true);
    append();
    // The mark is cleared last. Until then the old set counts as kept, so making the name unique
    // does not treat it as a removed set while m_edited still points to it.
    m_edited->IsKept = false;
  } else {
    *m_edited = m_work;
  }
  return prtpage::Apply();
}

OString ppParameterSet::HelpTopic() { return OString("/lzr/ParameterSet.html"); }

INT_PTR ppParameterSet::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) prtpage::Create(window, new ppParameterSet);
  return prtpage::WinProc(window, message, wParam, lParam);
}
