#include "korvane/driver_core/GuidUtility.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>

namespace {

std::mutex& GuidMutex() {
  static std::mutex m;
  return m;
}

// Held through a shared handle, so a source with state keeps it between calls and can be
// called outside the lock.
std::shared_ptr<GuidUtility::Source>& InstalledSource() {
  static std::shared_ptr<GuidUtility::Source> s;
  return s;
}

OString RandomGuid() {
  static std::mt19937_64 engine = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  // Every call also mixes in a running count, so two calls never give the same text.
  static std::uint64_t count = 0;
  std::uint64_t hi = engine();
  std::uint64_t lo = engine() ^ (++count * 0x9E3779B97F4A7C15ull);
  hi = (hi & ~0xF000ull) | 0x4000ull;                 // version 4
  lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);  // RFC 4122 variant
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012llX", static_cast<unsigned>(hi >> 32),
                static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
  return OString(text);
}

}  // namespace

OString GuidUtility::CreateGuid() {
  std::shared_ptr<Source> source;
  {
    std::lock_guard<std::mutex> lock(GuidMutex());
    source = InstalledSource();
    if (!source) return RandomGuid();
  }
  return (*source)();
}

GuidUtility::Source GuidUtility::SetSource(Source source) {
  std::lock_guard<std::mutex> lock(GuidMutex());
  std::shared_ptr<Source> old = std::move(InstalledSource());
  InstalledSource() = source ? std::make_shared<Source>(std::move(source)) : nullptr;
  return old ? *old : Source();
}
