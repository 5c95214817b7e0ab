// The deliverable Korvane_PrintModule_TRV.so as the framework sees it: loaded with dlopen, its
// dynamic symbol table holds exactly the six entry points, and a job runs through them.
#include <dlfcn.h>
#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "korvane/driver_core/DriverFactory.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/driver_core/prtconfig.h"
#include "korvane/print_base/JobRunner.h"
#include "korvane/print_base/prtdev.h"

namespace {

const std::string kModule = std::string(KORVANE_LIB_DIR) + "/Korvane_PrintModule_TRV.so";

// Names of the defined symbols of an ELF64 file's dynamic symbol table.
std::set<std::string> DefinedDynamicSymbols(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> names;
  if (file.size() < sizeof(Elf64_Ehdr) || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0) return names;
  Elf64_Ehdr eh;
  std::memcpy(&eh, file.data(), sizeof eh);
  auto section = [&](std::size_t i) {
    Elf64_Shdr sh;
    std::memcpy(&sh, file.data() + eh.e_shoff + i * eh.e_shentsize, sizeof sh);
    return sh;
  };
  for (std::size_t i = 0; i < eh.e_shnum; ++i) {
    const Elf64_Shdr sh = section(i);
    if (sh.sh_type != SHT_DYNSYM) continue;
    const Elf64_Shdr strings = section(sh.sh_link);
    for (std::size_t off = 0; off + sizeof(Elf64_Sym) <= sh.sh_size; off += sizeof(Elf64_Sym)) {
      Elf64_Sym sym;
      std::memcpy(&sym, file.data() + sh.sh_offset + off, sizeof sym);
      if (sym.st_shndx == SHN_UNDEF || sym.st_name == 0) continue;
      names.insert(file.data() + strings.sh_offset + sym.st_name);
    }
  }
  return names;
}

TEST(TrvPrintModule, ExportsExactlyTheSixEntryPoints) {
  const std::set<std::string> expected{"DllMain", "GetDriverConfigDependencies", "CreatePrinterModel",
                                       "DestroyPrinterModel", "CreatePrtDev", "DestroyPrtDev"};
  EXPECT_EQ(DefinedDynamicSymbols(kModule), expected);
}

struct Module {
  Module() : handle(dlopen(kModule.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~Module() {
    if (handle) dlclose(handle);
  }
  template <typename Fn>
  Fn Get(const char* name) {
    return reinterpret_cast<Fn>(dlsym(handle, name));
  }
  void* handle;
};

TEST(TrvPrintModule, RegistersItsModelFactoryWhileLoaded) {
  const char* key = "PRINT_TRV:PrinterModel";
  ASSERT_FALSE(DriverFactory::IsRegistered(key));
  {
    Module m;
    ASSERT_NE(m.handle, nullptr) << dlerror();
    EXPECT_TRUE(DriverFactory::IsRegistered(key));
  }
  EXPECT_FALSE(DriverFactory::IsRegistered(key));
}

TEST(TrvPrintModule, RunsAJobThroughItsEntryPoints) {
  Module m;
  ASSERT_NE(m.handle, nullptr) << dlerror();
  auto dllMain = m.Get<BOOL (*)(HINSTANCE, DWORD, LPVOID)>("DllMain");
  auto getDeps = m.Get<void (*)(PrtConfigDependencies*)>("GetDriverConfigDependencies");
  auto createModel = m.Get<PrinterModel* (*)(const PrinterInfo&)>("CreatePrinterModel");
  auto destroyModel = m.Get<void (*)(PrinterModel**)>("DestroyPrinterModel");
  auto createDev = m.Get<prtdev* (*)(PrinterModel*)>("CreatePrtDev");
  auto destroyDev = m.Get<void (*)(prtdev**)>("DestroyPrtDev");
  ASSERT_TRUE(dllMain && getDeps && createModel && destroyModel && createDev && destroyDev);

  for (DWORD reason : {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH})
    EXPECT_EQ(dllMain(nullptr, reason, nullptr), 1);

  PrtConfigDependencies deps;
  getDeps(&deps);
  ASSERT_TRUE(deps.CreateExtConfig && deps.FreeExtConfig && deps.ResetExtConfig && deps.ValidateExtConfig &&
              deps.GetExtConfigSize);
  EXPECT_EQ(deps.GetExtConfigSize(), 1096u);

  PrinterInfo info;
  OString error;
  ASSERT_TRUE(PrinterInfo::LoadFromFile(std::string(KORVANE_SOURCE_DIR) + "/models/trv-sample.ini", info, &error))
      << error;
  PrinterModel* model = createModel(info);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetModuleType(), 1);
  prtdev* device = createDev(model);
  ASSERT_NE(device, nullptr);

  // A store-only job, set through the record the framework copies in.
  prtconfig* record = deps.CreateExtConfig(model, nullptr);
  std::int32_t storeOnly = 1;
  std::memcpy(record->Bytes() + 1076, &storeOnly, sizeof storeOnly);
  device->SetConfig(record);
  deps.FreeExtConfig(record);

  JobDescription job;
  job.documentName = "Module.job.txt";
  job.pages.push_back(JobPage{0, {}});
  VectorUnitSink sink;
  JobRunner::Run(*device, job, &sink);
  ASSERT_EQ(sink.units.size(), 1u);
  const std::string unit(sink.units[0].begin(), sink.units[0].end());
  EXPECT_NE(unit.find("<file_name>Module.job.lbl</file_name>"), std::string::npos);
  EXPECT_EQ(sink.endJobs, 1);

  // Without store-only, the label is selected too.
  deps.ValidateExtConfig(device->get_cfg(), model);
  std::int32_t storeAndSelect = 0;
  std::memcpy(device->get_cfg()->Bytes() + 1076, &storeAndSelect, sizeof storeAndSelect);
  VectorUnitSink second;
  JobRunner::Run(*device, job, &second);
  EXPECT_EQ(second.units.size(), 2u);

  destroyDev(&device);
  EXPECT_EQ(device, nullptr);
  destroyDev(&device);
  destroyModel(&model);
  EXPECT_EQ(model, nullptr);
}

}  // namespace
