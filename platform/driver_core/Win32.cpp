/*
 * Provides Windows calls on top of the korvane library: time and sleeping go to CurrentClock,
 * debug text to a sink that can be replaced.
 */
#include "korvane/win32.h"

#include <mutex>

#include "korvane/driver_core/Clock.h"
#include "korvane/driver_core/Debug.h"

namespace korvane {
namespace {
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
DebugSink& Sink() {
  static DebugSink s;
  return s;
}
}  // namespace

// Returns the previous sink so the caller can put it back later.
DebugSink SetDebugSink(DebugSink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  DebugSink old = std::move(Sink());
  Sink() = std::move(sink);
  return old;
}

}  // namespace korvane

ULONGLONG GetTickCount64() { return korvane::CurrentClock().NowMs(); }

void Sleep(DWORD milliseconds) { korvane::CurrentClock().Sleep(milliseconds); }

void GetLocalTime(SYSTEMTIME* time) {
  if (time) *time = korvane::CurrentClock().LocalTime();
}

void OutputDebugStringW(LPCWSTR text) {
  korvane::DebugSink sink;
  {
    std::lock_guard<std::mutex> lock(korvane::SinkMutex());
    // The sink is copied under the lock and called outside it, so it may itself write debug text
    // or change the sink without a deadlock.
    sink = korvane::Sink();
  }
  if (sink) sink(OString(text));
}

BOOL DisableThreadLibraryCalls(HMODULE) { return TRUE; }
