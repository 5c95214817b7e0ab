/*
 * Stores warnings in arrival order when their level is enabled, passes each stored one to an
 * optional sink, and lists their texts.
 */
#include "korvane/print_base/DriverLayer_Win32.h"

void OEventLog::LogWarningEvent(const OString& text) {
  if (!IsLogEnabled(LevelWarning)) return;
  events_.push_back(Event{LevelWarning, text});
  if (sink_) sink_(events_.back());
}

std::vector<OString> OEventLog::Warnings() const {
  std::vector<OString> out;
  for (const Event& e : events_)
    if (e.level == LevelWarning) out.push_back(e.text);
  return out;
}
