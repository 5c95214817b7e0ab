// The MOB fault numbers the framework knows, each with the status code reported for it. The
// module builds the map when it is loaded and frees it when it is unloaded; outside that time it
// is absent and every lookup fails.
#pragma once
#include <map>

#include "korvane/win32.h"

class FaultStatusMap {
public:
  static void Build();  // idempotent
  static void Free();
  static bool IsBuilt();
  // True, with code set, when fault is in the map.
  static bool Lookup(WORD fault, DWORD& code);
};
