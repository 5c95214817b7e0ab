/*
 * Keeps the fault table behind one shared pointer: Build copies the first kMobFaultCodes entries
 * of kFaultCodes, Free resets the pointer so that Build can run again, and a failed Lookup leaves
 * code untouched.
 */
#include "FaultStatusMap.h"

#include "PrinterStatusCodes.h"

namespace {
std::map<WORD, DWORD>* g_map = nullptr;
}  // namespace

void FaultStatusMap::Build() {
  if (g_map) return;
  g_map = new std::map<WORD, DWORD>(std::begin(printer_status::kFaultCodes),
                                    std::begin(printer_status::kFaultCodes) + printer_status::kMobFaultCodes);
}

void FaultStatusMap::Free() {
  delete g_map;
  g_map = nullptr;
}

bool FaultStatusMap::IsBuilt() { return g_map != nullptr; }

bool FaultStatusMap::Lookup(WORD fault, DWORD& code) {
  if (!g_map) return false;
  auto it = g_map->find(fault);
  if (it == g_map->end()) return false;
  code = it->second;
  return true;
}
