/*
 * Holds a map from fault numbers to status codes, filled from a fixed table. A null pointer means
 * not built: Lookup then finds nothing and Get answers null.
 */
#include "FaultStatusMap.h"

#include <iterator>
#include <utility>

#include "PrinterStatusCodes.h"

namespace {

using printer_status::kFaultCodes;

std::map<WORD, DWORD>* g_map = nullptr;

}  // namespace

void FaultStatusMap::Build() {
  if (g_map) return;
  g_map = new std::map<WORD, DWORD>(std::begin(kFaultCodes), std::end(kFaultCodes));
}

void FaultStatusMap::Free() {
  // Pointers obtained from Get dangle after this.
  delete g_map;
  g_map = nullptr;
}

bool FaultStatusMap::IsBuilt() { return g_map != nullptr; }

const std::map<WORD, DWORD>* FaultStatusMap::Get() { return g_map; }

// On false, code keeps the caller's value.
bool FaultStatusMap::Lookup(WORD fault, DWORD& code) {
  if (!g_map) return false;
  auto it = g_map->find(fault);
  if (it == g_map->end()) return false;
  code = it->second;
  return true;
}
