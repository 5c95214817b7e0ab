/*
 * Tracks jobs and pages and counts their starts: one job at a time, one page at a time inside it,
 * and false for a call out of order.
 */
#include "korvane/config_base/SpoolerInterface_UI.h"

SpoolerInterface_UI::~SpoolerInterface_UI() = default;

bool SpoolerInterface_UI::StartJob(const OString&) {
  if (jobOpen_) return false;
  jobOpen_ = true;
  ++jobs_;
  return true;
}

bool SpoolerInterface_UI::EndJob() {
  if (!jobOpen_) return false;
  // Closes a page left open, which would otherwise block the next job's first StartPage.
  pageOpen_ = false;
  jobOpen_ = false;
  return true;
}

bool SpoolerInterface_UI::StartPage() {
  if (!jobOpen_ || pageOpen_) return false;
  pageOpen_ = true;
  ++pages_;
  return true;
}

bool SpoolerInterface_UI::EndPage() {
  if (!pageOpen_) return false;
  pageOpen_ = false;
  return true;
}
