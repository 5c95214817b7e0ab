// Handing a job's units to a printer, as the framework does with a spooled job: through the
// family's protocol object (or straight to the port for a family without one), one page a unit.
// "drvhost send" and "drvhost print --printer" both send with it.
#pragma once
#include <string>
#include <vector>

#include "config_module.h"
#include "families.h"
#include "korvane/driver_core/PrinterInfo.h"

namespace drvhost {

struct NamedUnit {
  std::string name;  // how the lines name it: "unit-01.bin", "unit 01"
  Unit bytes;
};

// HostError naming the first unit that is not one of the family's job data (the family table's
// checkUnit), before anything connects.
void CheckUnits(const Family& family, const std::vector<NamedUnit>& units);

// Checks the units, connects to the printer, sends every unit in order and prints one line a unit
// and a summary. The first unit the printer does not take ends the job: HostError naming the unit
// and why (no reply within N ms, refused, wrong packet number, connection closed, malformed).
// verbose: each request and reply summarised on standard error.
void SendUnits(const Family& family, const PrinterInfo& info, const PrinterAddress& printer,
               const std::vector<NamedUnit>& units, const std::string& moduleDir, bool verbose);

}  // namespace drvhost
