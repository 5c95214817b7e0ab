// The printer's registry store for a job: the model's [Printer] Registry folder, or the one
// given on the command line. A damaged store stops the job with a one-line error naming it.
#pragma once
#include <string>

#include "korvane/driver_core/PrinterInfo.h"

namespace drvhost {

// Sets info's store folder (override when not empty) and checks the store; a printerless model
// reads the same folder as its printerless store. Throws HostError for a damaged store.
void UsePrinterStore(PrinterInfo& info, const std::string& override);

}  // namespace drvhost
