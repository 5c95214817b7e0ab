// The link between a page's dialog controls and the print-ticket property controls: fills a
// dialog control from its property control and commits the dialog control's value back. Commits
// are skipped while the control's group has them disabled.
#pragma once
#include "korvane/config_base/PrintPropertyControl.h"
#include "korvane/config_base/UControls.h"

// Framework classes are shared by every module in the process.
#pragma GCC visibility push(default)

class PrintTicketDialogPage {
public:
  // Radio group: checks the button whose data is the selected option.
  void InitializeDialogControl(URadioButton_Data<int>& group, PrintPropertyControl* control);
  void InitializeDialogControl(UCheckBox& box, PrintPropertyControl* control);
  // Combo box: the options in order, the selected one current.
  void InitializeDialogControl(UComboBox& combo, PrintPropertyControl* control);
  // Edit field: an integer range (with its spin limits), a decimal range (two decimals) or a
  // measurement (millimetres). commitOnKillFocus: the field is committed when it loses focus.
  void InitializeDialogControl(UEdit& edit, PrintPropertyControl* control, bool commitOnKillFocus = false);

  // Each answers true when the value reached the property control and it committed.
  bool CommitFromDialog(URadioButton_Data<int>& group, PrintPropertyControl* control);
  bool CommitFromDialog(UCheckBox& box, PrintPropertyControl* control);
  bool CommitFromDialog(UComboBox& combo, PrintPropertyControl* control);
  // Decimal and integer values outside the range are clamped; text that is not a number is not
  // committed.
  bool CommitFromDialog(UEdit& edit, PrintPropertyControl* control);

  void DisableCommits(PrintPropertyControlGroup* group);
  void EnableCommits(PrintPropertyControlGroup* group);

  int GetInitializeCount() const { return initializes_; }
  int GetCommitCount() const { return commits_; }
  int GetSkippedCommitCount() const { return skipped_; }

private:
  bool CanCommit(PrintPropertyControl* control);
  void Follow(UControl& dialogControl, PrintPropertyControl* control);

  int initializes_ = 0;
  int commits_ = 0;
  int skipped_ = 0;
};

#pragma GCC visibility pop
