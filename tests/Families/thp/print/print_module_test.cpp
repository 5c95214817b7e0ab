// The deliverable Korvane_PrintModule_THP.so as the framework sees it: loaded with dlopen, it
// registers its model factory while loaded, a job runs through its entry points, and beside the
// TRV print module in the same process each module uses its own classes. Its export set is
// checked with every family's in the common module test.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "korvane/driver_core/DriverFactory.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/driver_core/prtconfig.h"
#include "korvane/print_base/JobRunner.h"
#include "korvane/print_base/prtdev.h"
#include "korvane/testkit/LoadedModule.h"

namespace {

using korvane::testkit::LoadedModule;

std::string ModulePath(const char* family) {
  return std::string(KORVANE_LIB_DIR) + "/Korvane_PrintModule_" + family + ".so";
}

PrinterInfo Model(const char* file) {
  PrinterInfo info;
  OString error;
  EXPECT_TRUE(PrinterInfo::LoadFromFile(std::string(KORVANE_SOURCE_DIR) + "/models/" + file, info, &error)) << error;
  return info;
}

// One job through a loaded module's entry points; the units it gives.
std::vector<std::vector<std::uint8_t>> RunJob(const LoadedModule& m, const PrinterInfo& info) {
  auto createModel = m.Get<PrinterModel*(const PrinterInfo&)>("CreatePrinterModel");
  auto destroyModel = m.Get<void(PrinterModel**)>("DestroyPrinterModel");
  auto createDev = m.Get<prtdev*(PrinterModel*)>("CreatePrtDev");
  auto destroyDev = m.Get<void(prtdev**)>("DestroyPrtDev");
  EXPECT_TRUE(createModel && destroyModel && createDev && destroyDev);
  if (!createModel || !destroyModel || !createDev || !destroyDev) return {};
  PrinterModel* model = createModel(info);
  EXPECT_NE(model, nullptr);
  EXPECT_EQ(model->GetModuleType(), 1);
  prtdev* device = createDev(model);
  JobDescription job;
  job.documentName = "Module.job.txt";
  job.pages.push_back(JobPage{0, {}});
  VectorUnitSink sink;
  JobRunner::Run(*device, job, &sink);
  destroyDev(&device);
  EXPECT_EQ(device, nullptr);
  destroyDev(&device);
  destroyModel(&model);
  EXPECT_EQ(model, nullptr);
  return sink.units;
}

TEST(ThpPrintModule, RegistersItsModelFactoryWhileLoaded) {
  const char* key = "PRINT_THP:PrinterModel";
  ASSERT_FALSE(DriverFactory::IsRegistered(key));
  {
    LoadedModule m(ModulePath("THP"));
    ASSERT_TRUE(m.IsLoaded()) << m.Error();
    EXPECT_TRUE(DriverFactory::IsRegistered(key));
  }
  EXPECT_FALSE(DriverFactory::IsRegistered(key));
}

TEST(ThpPrintModule, RunsAJobThroughItsEntryPoints) {
  LoadedModule m(ModulePath("THP"));
  ASSERT_TRUE(m.IsLoaded()) << m.Error();
  auto dllMain = m.Get<BOOL(HINSTANCE, DWORD, LPVOID)>("DllMain");
  auto getDeps = m.Get<void(PrtConfigDependencies*)>("GetDriverConfigDependencies");
  ASSERT_TRUE(dllMain && getDeps);
  for (DWORD reason : {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH})
    EXPECT_EQ(dllMain(nullptr, reason, nullptr), 1);
  PrtConfigDependencies deps;
  getDeps(&deps);
  ASSERT_TRUE(deps.CreateExtConfig && deps.FreeExtConfig && deps.ResetExtConfig && deps.ValidateExtConfig &&
              deps.GetExtConfigSize);
  EXPECT_EQ(deps.GetExtConfigSize(), 1116u);
  getDeps(nullptr);

  const auto units = RunJob(m, Model("thp-sample.ini"));
  ASSERT_EQ(units.size(), 2u);
  const std::string header(units[0].begin(), units[0].end());
  EXPECT_EQ(header, "\x01" "DesignNew=\x02Module_job.Design\x03,500,1000,0,0,1,28,");
}

// Both modules define extdev, extmodel, extstream and the like; with hidden visibility each
// keeps its own, so each writes its own family's job data.
TEST(ThpPrintModule, TrvAndThpInOneProcessUseTheirOwnClasses) {
  LoadedModule trv(ModulePath("TRV"));
  LoadedModule thp(ModulePath("THP"));
  ASSERT_TRUE(trv.IsLoaded()) << trv.Error();
  ASSERT_TRUE(thp.IsLoaded()) << thp.Error();
  EXPECT_NE(trv.Get<void>("CreatePrtDev"), thp.Get<void>("CreatePrtDev"));
  const auto thpUnits = RunJob(thp, Model("thp-sample.ini"));
  const auto trvUnits = RunJob(trv, Model("trv-sample.ini"));
  ASSERT_EQ(thpUnits.size(), 2u);
  EXPECT_EQ(thpUnits[0].at(0), 0x01);  // a design command
  ASSERT_FALSE(trvUnits.empty());
  const std::string label(trvUnits[0].begin(), trvUnits[0].end());
  EXPECT_NE(label.find("<file_name>Module.job.lbl</file_name>"), std::string::npos);
}

}  // namespace
