#include "korvane/testkit/ManualClock.h"

#include <stdexcept>

namespace korvane::testkit {

ManualClock::ManualClock(std::uint64_t startMs) : now_(startMs), previous_(SetClock(this)) {}

ManualClock::~ManualClock() { SetClock(previous_); }

std::uint64_t ManualClock::NowMs() {
  // A loop that reads the clock without ever sleeping would spin forever on virtual time.
  if (++readsWithoutAdvance_ > 1'000'000) throw std::runtime_error("ManualClock: time read 10^6 times without a Sleep");
  return now_;
}

void ManualClock::Sleep(std::uint32_t ms) {
  slept_ += ms;
  Advance(ms == 0 ? 1 : ms);
}

void ManualClock::Advance(std::uint64_t ms) {
  now_ += ms;
  readsWithoutAdvance_ = 0;
  for (auto& pump : pumps_) pump(now_);
}

}  // namespace korvane::testkit
