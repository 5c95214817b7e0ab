// A record of the framework calls that the configuration modules forward to (context managers and
// data-access functions), in the order they were made, so tests can see what reached the framework.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "korvane/win32.h"

// Framework classes are shared by every module in the process.
#pragma GCC visibility push(default)

namespace korvane::config {

struct JournalEntry {
  std::string call;               // the framework function, e.g. "_DAL_Printer_Open"
  std::vector<std::string> args;  // each argument as text (pointers in hex, wide text as UTF-8)
};

class Journal {
public:
  static void Record(std::string call, std::vector<std::string> args);
  static std::vector<JournalEntry> Entries();
  static void Clear();
  // Called with every entry as it is recorded (tests look at the state of the moment); an empty
  // function removes the observer. Answers the previous one.
  using Observer = std::function<void(const JournalEntry& entry)>;
  static Observer SetObserver(Observer observer);

  // How arguments are written into the journal.
  static std::string Arg(const void* pointer);  // "0x1f00" or "null"
  static std::string Arg(const char16_t* text);  // UTF-8, or "null"
  static std::string Arg(long long value);
  static std::string Arg(unsigned long long value);
  static std::string Arg(int value) { return Arg(static_cast<long long>(value)); }
  static std::string Arg(unsigned value) { return Arg(static_cast<unsigned long long>(value)); }
  static std::string Arg(long value) { return Arg(static_cast<long long>(value)); }
  static std::string Arg(unsigned long value) { return Arg(static_cast<unsigned long long>(value)); }
  static std::string Arg(unsigned short value) { return Arg(static_cast<unsigned long long>(value)); }
  static std::string Arg(bool value) { return value ? "true" : "false"; }
};

}  // namespace korvane::config

#pragma GCC visibility pop
