/*
 * Connects prtconfig and DevMode to two process-wide hooks, one supplying user text and one
 * reading resolutions. Both are guarded by HookMutex, and each setter returns the previous hook.
 * Without a hook nothing is printed and resolutions are 0.
 */
#include "korvane/driver_core/prtconfig.h"

#include <cstring>
#include <mutex>
#include <utility>

#include "korvane/driver_core/prtstream.h"

namespace {
std::mutex& HookMutex() {
  static std::mutex m;
  return m;
}
prtconfig::UserTextProvider& Provider() {
  static prtconfig::UserTextProvider p;
  return p;
}
DevMode::ResolutionSource& Source() {
  static DevMode::ResolutionSource s;
  return s;
}

// Both resolutions of a DEVMODE from the installed source; false without a source or an answer.
bool ReadResolution(const DEVMODEW* devmode, int& x, int& y) {
  DevMode::ResolutionSource s;
  {
    std::lock_guard<std::mutex> lock(HookMutex());
    // Copied under the lock and called after it is released, so a source may install another one
    // without a deadlock.
    s = Source();
  }
  return s && s(devmode, x, y);
}
}  // namespace

// Clears only the first kBaseEnd bytes and leaves what lies behind them. Members in that range
// must be plain data, since memset runs no constructors.
void prtconfig::Reset(const PrinterModel*) { std::memset(this, 0, kBaseEnd); }

void prtconfig::Validate(const PrinterModel*) {}

void prtconfig::print_user(prtstream* stream, int which) const {
  if (!stream) return;
  UserTextProvider p;
  {
    std::lock_guard<std::mutex> lock(HookMutex());
    p = Provider();
  }
  if (!p) return;
  OString text = p(*this, which);
  // An empty text writes nothing to the stream.
  if (!text.IsEmpty()) *stream << text;
}

prtconfig::UserTextProvider prtconfig::SetUserTextProvider(UserTextProvider provider) {
  std::lock_guard<std::mutex> lock(HookMutex());
  return std::exchange(Provider(), std::move(provider));
}

DevMode::DevMode(const PrtConfigDependencies* deps, const DEVMODEW* devmode) : deps_(deps), devmode_(devmode) {}

// Asks the source on every call, so a newly installed one takes effect at once, and devmode_ must
// still be valid then.
int DevMode::GetXResolution() const {
  int x = 0, y = 0;
  return ReadResolution(devmode_, x, y) ? x : 0;
}

int DevMode::GetYResolution() const {
  int x = 0, y = 0;
  return ReadResolution(devmode_, x, y) ? y : 0;
}

DevMode::ResolutionSource DevMode::SetResolutionSource(ResolutionSource source) {
  std::lock_guard<std::mutex> lock(HookMutex());
  return std::exchange(Source(), std::move(source));
}
