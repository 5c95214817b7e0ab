/*
 * Keeps a process-wide, ordered list of calls with their arguments as text, and can pass each new
 * entry to one observer. The list and the observer share one mutex.
 */
#include "korvane/config_base/Journal.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "korvane/driver_core/OString.h"

namespace korvane::config {

namespace {
// Function-local statics are built on first use, so recording also works while other files'
// globals are still being set up.
std::mutex& JournalMutex() {
  static std::mutex m;
  return m;
}
std::vector<JournalEntry>& JournalEntries() {
  static std::vector<JournalEntry> entries;
  return entries;
}
Journal::Observer& JournalObserver() {
  static Journal::Observer observer;
  return observer;
}
}  // namespace

void Journal::Record(std::string call, std::vector<std::string> args) {
  Observer observer;
  JournalEntry entry{std::move(call), std::move(args)};
  {
    std::lock_guard<std::mutex> lock(JournalMutex());
    JournalEntries().push_back(entry);
    observer = JournalObserver();
  }
  // Called on a copy after the lock is released, so an observer may use the journal itself without
  // a deadlock.
  if (observer) observer(entry);
}

Journal::Observer Journal::SetObserver(Observer observer) {
  std::lock_guard<std::mutex> lock(JournalMutex());
  // Returns the previous observer, so a caller can put it back later.
  return std::exchange(JournalObserver(), std::move(observer));
}

std::vector<JournalEntry> Journal::Entries() {
  std::lock_guard<std::mutex> lock(JournalMutex());
  return JournalEntries();
}

void Journal::Clear() {
  std::lock_guard<std::mutex> lock(JournalMutex());
  JournalEntries().clear();
}

std::string Journal::Arg(const void* pointer) {
  if (pointer == nullptr) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

std::string Journal::Arg(const char16_t* text) {
  if (text == nullptr) return "null";
  return OString(text).ToUtf8();
}

std::string Journal::Arg(long long value) { return std::to_string(value); }
std::string Journal::Arg(unsigned long long value) { return std::to_string(value); }

}  // namespace korvane::config
