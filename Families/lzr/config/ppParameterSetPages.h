// The laser parameter-set pages: the drop lists that choose the set of texts, 1D and 2D barcodes
// and drawings ("LASER_MARKER_OPTIONS"), the manage dialog that adds, edits and deletes the
// stored sets and saves them on Apply ("MARK_SET"), and the editor of one set whose values the
// model's limits bound ("PARAMETER_SET"). The three share the options page's set list, handed to
// the dialogs as the user data "ParameterSetData".
#pragma once
#include "ExtPrintTicketDialogPage.h"
#include "ParameterSet.h"
#include "korvane/config_base/UControls.h"

inline constexpr const char* kParameterSetDataKey = "ParameterSetData";

class ppOptionsParameterSet : public ExtPrintTicketDialogPage {
public:
  static constexpr int kTextSets = 1125;
  static constexpr int kBarcode1DSets = 1092;
  static constexpr int kBarcode2DSets = 1096;
  static constexpr int kDrawingSets = 1094;
  static constexpr int kManage = 4151;

  ~ppOptionsParameterSet() override;
  void Refresh(bool initial) override;
  bool Command(WORD id, WORD code, LPARAM lParam) override;
  void Init() override;
  OString HelpTopic() override;

  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  ParameterSetList& Sets() { return m_sets; }

private:
  UComboBox_Data<int> m_text, m_barcode1D, m_barcode2D, m_drawing;
  UButton m_manage;
  ParameterSetList m_sets;
};

class ppParameterSetManage : public ExtPrintTicketDialogPage {
public:
  static constexpr int kList = 333;
  static constexpr int kNew = 1118;
  static constexpr int kEdit = 1119;
  static constexpr int kDelete = 1120;
  static constexpr int kMenuNew = 40015;
  static constexpr int kMenuEdit = 40016;
  static constexpr int kMenuDelete = 40017;

  ~ppParameterSetManage() override;
  void Refresh(bool force) override;
  bool Command(WORD id, WORD code, LPARAM lParam) override;
  bool Notify(WORD id, NMHDR* header) override;
  void Init() override;
  bool Apply() override;
  OString HelpTopic() override;

  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
  std::uint32_t DefaultKey() const;
  bool SelectedIsListed() const;

  UListView_Data<int> m_list;
  UButton m_new, m_edit, m_delete;
  UMenu m_menu;
  ParameterSetList* m_sets = nullptr;
  bool m_refill = false;
  bool m_reselect = false;
};

class ppParameterSet : public ExtPrintTicketDialogPage {
public:
  ~ppParameterSet() override;
  void Refresh(bool force) override;
  bool Command(WORD id, WORD code, LPARAM lParam) override;
  void Init() override;
  bool Apply() override;
  OString HelpTopic() override;

  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  const ParameterSet& WorkingCopy() const { return m_work; }

private:
  struct Field {
    int id;
    std::int32_t ParameterSet::*member;
  };
  UEdit& Edit(int id);

  std::map<int, UEdit> m_edits;
  UEdit_Measurement m_maxVector, m_passLength;
  UCheckBox m_multiPass, m_alternate;
  UGroupBox m_multiPassGroup;
  UText m_powerLabel, m_waveformLabel, m_frequencyLabel, m_countLabel, m_lengthLabel;
  UEdit m_name, m_description;
  ParameterSet* m_edited = nullptr;
  ParameterSetList* m_sets = nullptr;
  ParameterSet m_work;
  bool m_initialising = false;
  bool m_isNew = false;
  bool m_changed = false;
};
