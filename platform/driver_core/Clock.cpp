/*
 * Gives callers one replaceable source of time. CurrentClock returns the clock set by SetClock or
 * else a shared real one, whose Sleep hands the wait to an installed waiter if there is one.
 */
#include "korvane/driver_core/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

namespace korvane {
namespace {

RealClock& TheRealClock() {
  static RealClock clock;
  return clock;
}

// Not owned: a clock must outlive its use here, and null brings back the real one.
Clock* g_clock = nullptr;

std::mutex& WaiterMutex() {
  static std::mutex m;
  return m;
}
SleepWaiter& Waiter() {
  static SleepWaiter w;
  return w;
}

}  // namespace

std::uint64_t RealClock::NowMs() {
  using namespace std::chrono;
  // A steady clock, so differences are unaffected by changes to the system time, but the value is
  // not a time of day.
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RealClock::Sleep(std::uint32_t ms) {
  SleepWaiter waiter;
  {
    std::lock_guard<std::mutex> lock(WaiterMutex());
    // Copied so that a long wait does not hold the lock and block SetSleepWaiter.
    waiter = Waiter();
  }
  if (waiter) {
    waiter(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

SYSTEMTIME RealClock::LocalTime() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  SYSTEMTIME st{};
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  st.wYear = static_cast<WORD>(tm.tm_year + 1900);
  st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
  st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  st.wDay = static_cast<WORD>(tm.tm_mday);
  st.wHour = static_cast<WORD>(tm.tm_hour);
  st.wMinute = static_cast<WORD>(tm.tm_min);
  st.wSecond = static_cast<WORD>(tm.tm_sec);
  st.wMilliseconds = static_cast<WORD>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return st;
}

Clock* SetClock(Clock* clock) {
  Clock* old = g_clock;
  g_clock = clock;
  // The previous clock is returned so that it can be restored.
  return old;
}

Clock& CurrentClock() { return g_clock ? *g_clock : TheRealClock(); }

void SetSleepWaiter(SleepWaiter waiter) {
  std::lock_guard<std::mutex> lock(WaiterMutex());
  Waiter() = std::move(waiter);
}

}  // namespace korvane
