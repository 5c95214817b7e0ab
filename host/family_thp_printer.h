// The THP family's printer link in drvhost (family_thp.cpp's table entries).
#pragma once
#include <cstddef>
#include <string>

#include "families.h"
#include "korvane/config_base/Port.h"
#include "korvane/driver_core/PrinterInfo.h"

namespace drvhost {

struct PrinterAddress;

// After a unit ending in the status request: the reply read from the port and its state printed
// ("page N: printer state, status codes: ..."); a failure line naming the page when none came.
std::string ReadThpPageStatus(const Unit& unit, std::size_t index, korvane::IPort& port, const PrinterInfo& info);
// drvhost info: the fifteen settings read from the printer and printed.
int ShowThpSettings(const PrinterInfo& info, const PrinterAddress& printer, const std::string& moduleDir);

}  // namespace drvhost
