/*
 * Settles the registry store folder of a printer and checks it before the job uses it.
 */
#include "printer_store.h"

#include <filesystem>

#include "commands.h"

#include "korvane/driver_core/ORegistry.h"

namespace drvhost {

void UsePrinterStore(PrinterInfo& info, const std::string& override) {
  if (!override.empty())
    info.Registry = OString::FromUtf8(std::filesystem::absolute(override).lexically_normal().string());
  if (info.Registry.IsEmpty()) return;
  std::string error;
  if (!ORegistry::CheckStore(info.Registry, &error)) throw HostError(error);
  // Comes after the check, so a damaged folder is not set as the printerless store.
  if (info.Printerless) ORegistry::SetPrinterlessStore(info.Registry);
}

}  // namespace drvhost
