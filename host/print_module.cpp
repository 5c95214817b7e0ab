/*
 * Finds a family's print module on disk, loads it and keeps it attached for the lifetime of the
 * object. Locate gives a path for the constructor, whose attach call the destructor pairs with a
 * detach.
 */
#include "print_module.h"

#include <system_error>

#include "commands.h"

namespace fs = std::filesystem;

namespace drvhost {

fs::path PrintModule::Locate(const std::string& name, const std::string& moduleDir) {
  std::error_code ec;
  // A given folder is the only place searched; a miss there does not fall back to the candidates
  // below.
  if (!moduleDir.empty()) {
    const fs::path file = fs::path(moduleDir) / name;
    if (!fs::is_regular_file(file, ec)) throw HostError("print module not found: " + file.string());
    return file;
  }
  for (const fs::path& file : ModuleCandidates(name, moduleDir))
    if (fs::is_regular_file(file, ec)) return file;
  const fs::path here = ExecutableDir();
  throw HostError("print module " + name + " not found beside drvhost or in " +
                  (here / ".." / "lib").lexically_normal().string() + " (use --module-dir)");
}

PrintModule::PrintModule(const fs::path& file) : library_(korvane::ModuleLibrary::Load(file.string())) {
  DllMain = library_.Require<BOOL(HINSTANCE, DWORD, LPVOID)>("DllMain");
  GetDriverConfigDependencies = library_.Require<void(PrtConfigDependencies*)>("GetDriverConfigDependencies");
  CreatePrinterModel = library_.Require<PrinterModel*(const PrinterInfo&)>("CreatePrinterModel");
  DestroyPrinterModel = library_.Require<void(PrinterModel**)>("DestroyPrinterModel");
  CreatePrtDev = library_.Require<prtdev*(PrinterModel*)>("CreatePrtDev");
  DestroyPrtDev = library_.Require<void(prtdev**)>("DestroyPrtDev");
  // Attached last: if a Require above throws, the destructor does not run, so there is no detach
  // without an attach.
  DllMain(static_cast<HINSTANCE>(library_.Handle()), DLL_PROCESS_ATTACH, nullptr);
}

// The body runs before library_ is destroyed, so the handle is still held during this call.
PrintModule::~PrintModule() { DllMain(static_cast<HINSTANCE>(library_.Handle()), DLL_PROCESS_DETACH, nullptr); }

}  // namespace drvhost
