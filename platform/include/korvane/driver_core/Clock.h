// The process clock behind GetTickCount64, Sleep and GetLocalTime. The real clock is used unless a
// test or the host installs another one.
#pragma once
#include <cstdint>
#include <functional>

#include "korvane/win32.h"

namespace korvane {

class Clock {
public:
  virtual ~Clock() = default;
  virtual std::uint64_t NowMs() = 0;
  // Waits up to ms; may return early when something the caller waits on is ready. Callers
  // always measure their own time-outs on NowMs.
  virtual void Sleep(std::uint32_t ms) = 0;
  virtual SYSTEMTIME LocalTime() = 0;
};

// The steady clock; Sleep returns early when the waker installed below reports readiness.
class RealClock : public Clock {
public:
  std::uint64_t NowMs() override;
  void Sleep(std::uint32_t ms) override;
  SYSTEMTIME LocalTime() override;
};

// Installs a clock for the process (nullptr restores the real clock); returns the previous one.
Clock* SetClock(Clock* clock);
Clock& CurrentClock();

// The real clock's Sleep calls this, when set, instead of sleeping: it waits at most ms and may
// return as soon as the port its owner waits on becomes ready. Ports install it.
using SleepWaiter = std::function<void(std::uint32_t ms)>;
void SetSleepWaiter(SleepWaiter waiter);

}  // namespace korvane
