// A family's print module loaded with dlopen, with its six entry points resolved.
#pragma once
#include <filesystem>
#include <string>

#include "korvane/win32.h"

struct PrinterInfo;
struct PrtConfigDependencies;
class PrinterModel;
class prtdev;

namespace drvhost {

class PrintModule {
public:
  // The module file of a family: Korvane_PrintModule_<family>.so in moduleDir when given,
  // otherwise beside drvhost or in ../lib from it. Throws HostError when it is not found.
  static std::filesystem::path Locate(const std::string& family, const std::string& moduleDir);

  // Loads the module and resolves the entry points; throws HostError naming what is missing.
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
  void* handle_ = nullptr;
};

}  // namespace drvhost
