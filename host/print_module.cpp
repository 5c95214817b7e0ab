#include "print_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <system_error>

#include "commands.h"

namespace fs = std::filesystem;

namespace drvhost {

namespace {

template <typename Fn>
void Resolve(void* handle, const fs::path& file, const char* name, Fn& out) {
  dlerror();
  void* symbol = dlsym(handle, name);
  if (!symbol) throw HostError(file.string() + ": the module has no entry point " + name);
  out = reinterpret_cast<Fn>(symbol);
}

}  // namespace

fs::path PrintModule::Locate(const std::string& family, const std::string& moduleDir) {
  const std::string name = "Korvane_PrintModule_" + family + ".so";
  std::error_code ec;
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

PrintModule::PrintModule(const fs::path& file) {
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    throw HostError("cannot load " + file.string() + ": " + (why ? why : "unknown error"));
  }
  try {
    Resolve(handle_, file, "DllMain", DllMain);
    Resolve(handle_, file, "GetDriverConfigDependencies", GetDriverConfigDependencies);
    Resolve(handle_, file, "CreatePrinterModel", CreatePrinterModel);
    Resolve(handle_, file, "DestroyPrinterModel", DestroyPrinterModel);
    Resolve(handle_, file, "CreatePrtDev", CreatePrtDev);
    Resolve(handle_, file, "DestroyPrtDev", DestroyPrtDev);
  } catch (...) {
    dlclose(handle_);
    throw;
  }
  DllMain(handle_, DLL_PROCESS_ATTACH, nullptr);
}

PrintModule::~PrintModule() {
  if (DllMain) DllMain(handle_, DLL_PROCESS_DETACH, nullptr);
  dlclose(handle_);
}

}  // namespace drvhost
