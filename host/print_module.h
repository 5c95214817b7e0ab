// A family's print module loaded with dlopen, with its six entry points resolved.
#pragma once
#include <filesystem>
#include <string>

#include "korvane/driver_core/ModuleLibrary.h"
#include "korvane/win32.h"

struct PrinterInfo;
struct PrtConfigDependencies;
class PrinterModel;
class prtdev;

namespace drvhost {

class PrintModule {
public:
  // Where the module file is: in moduleDir when given, otherwise beside drvhost or in ../lib
  // from it. Throws HostError when it is not found.
  static std::filesystem::path Locate(const std::string& fileName, const std::string& moduleDir);

  // Loads the module and resolves the entry points; throws ModuleError naming the file and what
  // is missing.
  explicit PrintModule(const std::filesystem::path& file);
  ~PrintModule();
  PrintModule(const PrintModule&) = delete;
  PrintModule& operator=(const PrintModule&) = delete;

  BOOL (*DllMain)(HINSTANCE, DWORD, LPVOID) = nullptr;
  void (*GetDriverConfigDependencies)(PrtConfigDependencies*) = nullptr;
  PrinterModel* (*CreatePrinterModel)(const PrinterInfo&) = nullptr;
  void (*DestroyPrinterModel)(PrinterModel**) = nullptr;
  prtdev* (*CreatePrtDev)(PrinterModel*) = nullptr;
  void (*DestroyPrtDev)(prtdev**) = nullptr;

private:
  korvane::ModuleLibrary library_;
};

}  // namespace drvhost
