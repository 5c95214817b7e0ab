// The framework's driver layer and its event log. The stand-in log keeps every event it records,
// so that tests read them and drvhost --verbose can print them.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "korvane/win32.h"
#include "korvane/driver_core/OString.h"

class OEventLog {
public:
  // Level bits of IsLogEnabled.
  static constexpr DWORD LevelError = 0x80000000u;
  static constexpr DWORD LevelWarning = 0x40000000u;
  static constexpr DWORD LevelInformation = 0x20000000u;

  struct Event {
    DWORD level;
    OString text;
  };
  using Sink = std::function<void(const Event&)>;

  // True when events of any of the given level bits are recorded.
  bool IsLogEnabled(DWORD level) const { return (enabledLevels_ & level) != 0; }
  void SetEnabledLevels(DWORD levels) { enabledLevels_ = levels; }

  // Records a warning when warnings are enabled.
  void LogWarningEvent(const OString& text);

  const std::vector<Event>& Events() const { return events_; }
  std::vector<OString> Warnings() const;
  void Clear() { events_.clear(); }
  // Also hands every recorded event to `sink` (an empty function stops it).
  void SetSink(Sink sink) { sink_ = std::move(sink); }

private:
  DWORD enabledLevels_ = LevelError | LevelWarning | LevelInformation;
  std::vector<Event> events_;
  Sink sink_;
};

class DriverLayer_Win32 {
public:
  DriverLayer_Win32() : eventLog_(std::make_shared<OEventLog>()) {}
  // The layer's event log, shared with whoever asks for it.
  std::shared_ptr<OEventLog> GetEventLog() const { return eventLog_; }

private:
  std::shared_ptr<OEventLog> eventLog_;
};
