// A clock the test drives: Sleep advances virtual time and lets in-process peers act, so long
// time-outs cost nothing. Installed for the life of the object.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "korvane/driver_core/Clock.h"

namespace korvane::testkit {

class ManualClock : public Clock {
public:
  explicit ManualClock(std::uint64_t startMs = 1'000'000);
  ~ManualClock() override;
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  std::uint64_t NowMs() override;
  void Sleep(std::uint32_t ms) override;
  SYSTEMTIME LocalTime() override { return localTime_; }

  void Advance(std::uint64_t ms);
  void SetLocalTime(const SYSTEMTIME& t) { localTime_ = t; }
  // Called after every advance of time with the new time (emulated peers act here).
  void OnAdvance(std::function<void(std::uint64_t nowMs)> pump) { pumps_.push_back(std::move(pump)); }
  std::uint64_t SleptMs() const { return slept_; }

private:
  std::uint64_t now_;
  std::uint64_t slept_ = 0;
  std::uint64_t readsWithoutAdvance_ = 0;
  SYSTEMTIME localTime_{2026, 12, 5, 18, 10, 30, 45, 0};
  std::vector<std::function<void(std::uint64_t)>> pumps_;
  Clock* previous_;
};

}  // namespace korvane::testkit
