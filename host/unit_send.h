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

// Connects to the printer, sends every unit in order and prints one line a unit and a summary.
// The first unit the printer does not take ends the job: HostError naming the unit and why.
void SendUnits(const Family& family, const PrinterInfo& info, const PrinterAddress& printer,
               const std::vector<NamedUnit>& units, const std::string& moduleDir);

}  // namespace drvhost
