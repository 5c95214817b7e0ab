// The printers the configuration side knows, by handle. The framework (a host or a test) adds a
// printer with its description; user-interface objects find their printer here.
#pragma once
#include "korvane/driver_core/OString.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/win32.h"

// Framework classes are shared by every module in the process.
#pragma GCC visibility push(default)

namespace korvane::config {

// Adds a printer (its name is info.PrinterName) and answers its handle.
HANDLE AddPrinter(const PrinterInfo& info, const OString& portType = OString("TCP/IP"));
void RemovePrinter(HANDLE printer);
// The printer's description, or null for an unknown handle.
const PrinterInfo* FindPrinter(HANDLE printer);
OString GetPrinterPortType(HANDLE printer);

}  // namespace korvane::config

#pragma GCC visibility pop
