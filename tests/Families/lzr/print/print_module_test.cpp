// The deliverable Korvane_PrintModule_LZR.so as the framework sees it: exactly six exports, its
// model factory registered while loaded, and its own classes beside the TRV print module.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "korvane/driver_core/DriverFactory.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/print_base/JobRunner.h"
#include "korvane/print_base/prtdev.h"
#include "korvane/testkit/LoadedModule.h"

namespace {

using korvane::testkit::DefinedDynamicSymbols;
using korvane::testkit::LoadedModule;

// Both paths start from the KORVANE_LIB_DIR macro, so the tests name the two library files by
// folder and not by bare file name.
const std::string kLzr = std::string(KORVANE_LIB_DIR) + "/Korvane_PrintModule_LZR.so";
const std::string kTrv = std::string(KORVANE_LIB_DIR) + "/Korvane_PrintModule_TRV.so";

TEST(LzrPrintModule, ExportsExactlyTheSixEntryPoints) {
  const std::set<std::string> expected{"DllMain", "GetDriverConfigDependencies", "CreatePrinterModel",
                                       "DestroyPrinterModel", "CreatePrtDev", "DestroyPrtDev"};
  // Comparing whole sets fails both ways: on an entry point that is missing and on an extra symbol
  // that leaks out of the library.
  EXPECT_EQ(DefinedDynamicSymbols(kLzr), expected);
}

TEST(LzrPrintModule, RegistersItsModelFactoryWhileLoaded) {
  const char* key = "PRINT_LZR:PrinterModel";
  // Checked before loading, so a key registered by the test program itself or left by an earlier
  // test can't make the later check pass.
  ASSERT_FALSE(DriverFactory::IsRegistered(key));
  {
    // The inner block bounds the module's life. It ends before the last check, which needs the
    // registration to be gone again.
    LoadedModule m(kLzr);
    ASSERT_TRUE(m.IsLoaded()) << m.Error();
    EXPECT_TRUE(DriverFactory::IsRegistered(key));
  }
  EXPECT_FALSE(DriverFactory::IsRegistered(key));
}

// Both modules define extdev, extmodel and extconfig; each must run its own.
TEST(LzrPrintModule, RunsItsOwnClassesBesideTheTrvModule) {
  // Both modules stay loaded through the whole loop, so a class picked up from the wrong module
  // shows as a wrong record size or unit count.
  LoadedModule trv(kTrv), lzr(kLzr);
  ASSERT_TRUE(trv.IsLoaded() && lzr.IsLoaded()) << trv.Error() << lzr.Error();
  struct Run { const LoadedModule* m; const char* model; std::size_t units; const char* first; unsigned long size; };
  // The record sizes tell the modules apart, 1104 bytes against 1096. A non-null first asks only
  // that the first unit be empty; its text is not compared.
  const Run runs[] = {{&lzr, "lzr-sample.ini", 3, "", 1104}, {&trv, "trv-sample.ini", 2, nullptr, 1096}};
  for (const Run& r : runs) {
    auto getDeps = r.m->Get<void(PrtConfigDependencies*)>("GetDriverConfigDependencies");
    auto createModel = r.m->Get<PrinterModel*(const PrinterInfo&)>("CreatePrinterModel");
    auto destroyModel = r.m->Get<void(PrinterModel**)>("DestroyPrinterModel");
    auto createDev = r.m->Get<prtdev*(PrinterModel*)>("CreatePrtDev");
    auto destroyDev = r.m->Get<void(prtdev**)>("DestroyPrtDev");
    ASSERT_TRUE(getDeps && createModel && destroyModel && createDev && destroyDev);
    PrtConfigDependencies deps;
    // The module fills deps with its own callbacks, so the size call on the next line runs inside
    // the module under test.
    getDeps(&deps);
    EXPECT_EQ(deps.GetExtConfigSize(), r.size);
    PrinterInfo info;
    OString error;
    ASSERT_TRUE(PrinterInfo::LoadFromFile(std::string(KORVANE_SOURCE_DIR) + "/models/" + r.model, info, &error)) << error;
    PrinterModel* model = createModel(info);
    ASSERT_NE(model, nullptr);
    prtdev* device = createDev(model);
    JobDescription job;
    job.documentName = "Module.txt";
    job.pages.push_back(JobPage{0, {}});
    VectorUnitSink sink;
    JobRunner::Run(*device, job, &sink);
    EXPECT_EQ(sink.units.size(), r.units) << r.model;
    if (r.first) {
      EXPECT_TRUE(sink.units[0].empty());
    }
    // The device goes before the model it was created from. Both destroy calls take the pointer's
    // address, and for the device the test checks that it comes back null.
    destroyDev(&device);
    EXPECT_EQ(device, nullptr);
    destroyModel(&model);
  }
}

}  // namespace
