/*
 * Process-wide table from string keys to creator functions, kept in registration order. Each
 * access goes through TheRegistry and holds its mutex.
 */
#include "korvane/driver_core/DriverFactory.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {
struct Registry {
  std::mutex mutex;
  std::vector<std::pair<std::string, DriverFactory::Creator>> entries;
};
// Built on first use, so a static initializer in another source file can register before this
// one's globals are set up.
Registry& TheRegistry() {
  static Registry r;
  return r;
}
}  // namespace

bool DriverFactory::Register(const char* key, Creator creator) {
  if (!key || !creator) return false;
  auto& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // Registering a known key swaps its creator in place, so a key is never listed twice.
  for (auto& e : r.entries)
    if (e.first == key) { e.second = creator; return true; }
  r.entries.emplace_back(key, creator);
  return true;
}

void DriverFactory::Unregister(const char* key) {
  if (!key) return;
  auto& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.entries.erase(std::remove_if(r.entries.begin(), r.entries.end(), [&](auto& e) { return e.first == key; }),
                  r.entries.end());
}

void* DriverFactory::Create(const char* key) {
  // The creator is copied out and called after the lock ends, so it may itself use the factory
  // without deadlock.
  Creator c = nullptr;
  {
    auto& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto& e : r.entries)
      if (key && e.first == key) c = e.second;
  }
  return c ? c() : nullptr;
}

bool DriverFactory::IsRegistered(const char* key) {
  auto& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (auto& e : r.entries)
    if (key && e.first == key) return true;
  return false;
}

std::vector<std::string> DriverFactory::Keys() {
  auto& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<std::string> keys;
  for (auto& e : r.entries) keys.push_back(e.first);
  return keys;
}
