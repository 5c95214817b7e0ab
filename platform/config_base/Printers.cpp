/*
 * Keeps a process-wide table of printers under generated handles, from AddPrinter until
 * RemovePrinter drops the entry. The table and the handle counter are shared, so each public
 * function holds the one mutex while it uses them.
 */
#include "korvane/config_base/Printers.h"

#include <map>
#include <memory>
#include <mutex>

namespace korvane::config {

namespace {

struct Entry {
  PrinterInfo info;
  OString portType;
};

std::mutex& PrintersMutex() {
  static std::mutex m;
  return m;
}
// The caller must hold PrintersMutex.
std::map<HANDLE, std::unique_ptr<Entry>>& Table() {
  static std::map<HANDLE, std::unique_ptr<Entry>> table;
  return table;
}
std::uintptr_t& NextHandle() {
  static std::uintptr_t next = 0x70000;
  return next;
}

}  // namespace

HANDLE AddPrinter(const PrinterInfo& info, const OString& portType) {
  std::lock_guard<std::mutex> lock(PrintersMutex());
  HANDLE handle = reinterpret_cast<HANDLE>(NextHandle());
  // Handles count up and are not reused after a removal: 0x70000, then 0x70010.
  NextHandle() += 0x10;
  Table()[handle] = std::make_unique<Entry>(Entry{info, portType});
  return handle;
}

void RemovePrinter(HANDLE printer) {
  std::lock_guard<std::mutex> lock(PrintersMutex());
  Table().erase(printer);
}

// The pointer is used after the lock is released and stays valid only until RemovePrinter is
// called for this handle.
const PrinterInfo* FindPrinter(HANDLE printer) {
  std::lock_guard<std::mutex> lock(PrintersMutex());
  auto it = Table().find(printer);
  return it == Table().end() ? nullptr : &it->second->info;
}

OString GetPrinterPortType(HANDLE printer) {
  std::lock_guard<std::mutex> lock(PrintersMutex());
  auto it = Table().find(printer);
  return it == Table().end() ? OString() : it->second->portType;
}

}  // namespace korvane::config
