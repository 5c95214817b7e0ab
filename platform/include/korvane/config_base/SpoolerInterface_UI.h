// The configuration side's access to the spooler for one user-interface object: jobs and pages
// the object starts, and the query path of its output stream (prtstream::Init finds the printer's
// query route through the spooler interface).
#pragma once
#include "korvane/driver_core/OString.h"

// Framework classes are shared by every module in the process.
#pragma GCC visibility push(default)

class prtui;

class SpoolerInterface_UI {
public:
  explicit SpoolerInterface_UI(prtui* ui) : ui_(ui) {}
  virtual ~SpoolerInterface_UI();
  SpoolerInterface_UI(const SpoolerInterface_UI&) = delete;
  SpoolerInterface_UI& operator=(const SpoolerInterface_UI&) = delete;

  prtui* GetPrtUi() const { return ui_; }

  bool StartJob(const OString& name);
  bool EndJob();
  bool StartPage();
  bool EndPage();
  int GetJobCount() const { return jobs_; }
  int GetPageCount() const { return pages_; }
  bool IsJobOpen() const { return jobOpen_; }

private:
  prtui* ui_;
  int jobs_ = 0;
  int pages_ = 0;
  bool jobOpen_ = false;
  bool pageOpen_ = false;
};

#pragma GCC visibility pop
