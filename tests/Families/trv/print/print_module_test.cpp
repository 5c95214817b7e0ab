// The deliverable Korvane_PrintModule_TRV.so as the framework sees it: loaded with dlopen, it
// registers its model factory and a job runs through its entry points. Its export set is checked
// with every family's in the common module test.
#include <algorithm>
#include <cstring>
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

const std::string kModule = std::string(KORVANE_LIB_DIR) + "/Korvane_PrintModule_TRV.so";

TEST(TrvPrintModule, RegistersItsModelFactoryWhileLoaded) {
  const char* key = "PRINT_TRV:PrinterModel";
  // The key has to be absent beforehand, otherwise finding it after the load would prove nothing.
  // The inner block ends the life of the loaded module, so the last check sees the state after
  // unloading.
  ASSERT_FALSE(DriverFactory::IsRegistered(key));
  {
    LoadedModule m(kModule);
    ASSERT_TRUE(m.IsLoaded()) << m.Error();
    EXPECT_TRUE(DriverFactory::IsRegistered(key));
  }
  EXPECT_FALSE(DriverFactory::IsRegistered(key));
}

TEST(TrvPrintModule, RunsAJobThroughItsEntryPoints) {
  // The model and device below run code that lives in this module, so both must be destroyed
  // before m goes out of scope.
  LoadedModule m(kModule);
  ASSERT_TRUE(m.IsLoaded()) << m.Error();
  // A symbol lookup carries no type information: the signatures written here must match the
  // exported functions exactly, as neither compiler nor loader can check them.
  auto dllMain = m.Get<BOOL(HINSTANCE, DWORD, LPVOID)>("DllMain");
  auto getDeps = m.Get<void(PrtConfigDependencies*)>("GetDriverConfigDependencies");
  auto createModel = m.Get<PrinterModel*(const PrinterInfo&)>("CreatePrinterModel");
  auto destroyModel = m.Get<void(PrinterModel**)>("DestroyPrinterModel");
  auto createDev = m.Get<prtdev*(PrinterModel*)>("CreatePrtDev");
  auto destroyDev = m.Get<void(prtdev**)>("DestroyPrtDev");
  ASSERT_TRUE(dllMain && getDeps && createModel && destroyModel && createDev && destroyDev);

  // Every reason must answer 1. The calls are made by hand, so the module stays loaded and in use
  // after the process detach one.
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
  // Byte 1076 is where extconfig keeps DownloadOption, as the record layout test checks. This test
  // sees the record only as the framework's bytes, so it writes the value by offset.
  std::int32_t storeOnly = 1;
  std::memcpy(record->Bytes() + 1076, &storeOnly, sizeof storeOnly);
  device->SetConfig(record);
  // The record is freed before the job runs, so from here on the device must not depend on it.
  deps.FreeExtConfig(record);

  JobDescription job;
  // Only the last extension is replaced: Module.job.txt becomes Module.job.lbl, and the inner dot
  // stays.
  job.documentName = "Module.job.txt";
  // One page without any drawings is enough, since a label file is still produced for it.
  job.pages.push_back(JobPage{0, {}});
  VectorUnitSink sink;
  JobRunner::Run(*device, job, &sink);
  ASSERT_EQ(sink.units.size(), 1u);
  const std::string unit(sink.units[0].begin(), sink.units[0].end());
  EXPECT_NE(unit.find("<file_name>Module.job.lbl</file_name>"), std::string::npos);
  EXPECT_EQ(sink.endJobs, 1);

  // Without store-only, the label is selected too.
  deps.ValidateExtConfig(device->get_cfg(), model);
  // With 0 the same job gives two units instead of one: the label file and then its selection.
  std::int32_t storeAndSelect = 0;
  std::memcpy(device->get_cfg()->Bytes() + 1076, &storeAndSelect, sizeof storeAndSelect);
  VectorUnitSink second;
  JobRunner::Run(*device, job, &second);
  EXPECT_EQ(second.units.size(), 2u);

  // The device was created on the model, so it goes first. The call sets the pointer to null, and
  // the repeated call checks that a null device is accepted.
  destroyDev(&device);
  EXPECT_EQ(device, nullptr);
  destroyDev(&device);
  destroyModel(&model);
  EXPECT_EQ(model, nullptr);
}

}  // namespace
