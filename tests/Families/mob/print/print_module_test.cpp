// The deliverable Korvane_PrintModule_MOB.so as the framework sees it: loaded with dlopen, it
// registers its model factory while loaded, sizes its records as the framework expects, runs a
// job through its exports, and keeps its classes apart from the TRV module's in one process.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "korvane/driver_core/DriverFactory.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/driver_core/prtconfig.h"
#include "korvane/print_base/JobRunner.h"
#include "korvane/print_base/prtdev.h"
#include "korvane/testkit/LoadedModule.h"

namespace {

using korvane::testkit::LoadedModule;

const std::string kLibDir = KORVANE_LIB_DIR;

// Looks up the module's five exports by name, casting each to the signature given here, so a
// signature must match the export exactly. The pointers lead into the loaded library: the
// LoadedModule has to outlive this object.
struct Exports {
  explicit Exports(LoadedModule& m)
      : getDeps(m.Get<void(PrtConfigDependencies*)>("GetDriverConfigDependencies")),
        createModel(m.Get<PrinterModel*(const PrinterInfo&)>("CreatePrinterModel")),
        destroyModel(m.Get<void(PrinterModel**)>("DestroyPrinterModel")),
        createDev(m.Get<prtdev*(PrinterModel*)>("CreatePrtDev")),
        destroyDev(m.Get<void(prtdev**)>("DestroyPrtDev")) {}
  void (*getDeps)(PrtConfigDependencies*);
  PrinterModel* (*createModel)(const PrinterInfo&);
  void (*destroyModel)(PrinterModel**);
  prtdev* (*createDev)(PrinterModel*);
  void (*destroyDev)(prtdev**);

  // The units of a one-page job on the model file.
  std::vector<std::vector<std::uint8_t>> Run(const char* modelFile, const char* document) {
    // The checks in here are EXPECTs because gtest's ASSERT needs a function returning void; a
    // failure is recorded and the run goes on.
    PrinterInfo info;
    OString error;
    EXPECT_TRUE(PrinterInfo::LoadFromFile(std::string(KORVANE_SOURCE_DIR) + "/models/" + modelFile, info, &error));
    PrinterModel* model = createModel(info);
    EXPECT_NE(model, nullptr);
    prtdev* device = createDev(model);
    JobDescription job;
    job.documentName = document;
    job.pages.push_back(JobPage{0, {}});
    VectorUnitSink sink;
    JobRunner::Run(*device, job, &sink);
    // The device was made from the model, so it goes first. Both destroy calls take the address of
    // the pointer, and the device's is expected back as null.
    destroyDev(&device);
    EXPECT_EQ(device, nullptr);
    destroyModel(&model);
    return sink.units;
  }
};

TEST(MobPrintModule, RegistersItsFactoryAndRunsAJobThroughItsExports) {
  const char* key = "PRINT_MOB:PrinterModel";
  // The key must be absent before the load, or finding it afterwards would prove nothing about the
  // module.
  ASSERT_FALSE(DriverFactory::IsRegistered(key));
  {
    // The inner block ends the module's life, so that the last check sees the registry after
    // unload.
    LoadedModule m(kLibDir + "/Korvane_PrintModule_MOB.so");
    ASSERT_TRUE(m.IsLoaded()) << m.Error();
    EXPECT_TRUE(DriverFactory::IsRegistered(key));
    EXPECT_EQ(m.Get<BOOL(HINSTANCE, DWORD, LPVOID)>("DllMain")(nullptr, DLL_PROCESS_ATTACH, nullptr), 1);
    Exports e(m);
    PrtConfigDependencies deps;
    e.getDeps(&deps);
    ASSERT_TRUE(deps.CreateExtConfig && deps.FreeExtConfig && deps.ResetExtConfig && deps.ValidateExtConfig &&
                deps.GetExtConfigSize);
    EXPECT_EQ(deps.GetExtConfigSize(), 1080u);

    const auto units = e.Run("mob-sample.ini", "Module.job.txt");
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0][0], 0x02);
    // Byte 3 is the first letter of the document name, the place where an untitled message holds
    // its 'U'.
    EXPECT_EQ(units[0][3], 'M');
  }
  EXPECT_FALSE(DriverFactory::IsRegistered(key));
}

// Both modules export the same names. If same-named classes were bound to the first library
// loaded, MOB would report TRV's 1096 bytes and not its own 1080.
TEST(MobPrintModule, TrvAndMobModulesInOneProcessUseTheirOwnClasses) {
  LoadedModule trv(kLibDir + "/Korvane_PrintModule_TRV.so");
  LoadedModule mob(kLibDir + "/Korvane_PrintModule_MOB.so");
  ASSERT_TRUE(trv.IsLoaded() && mob.IsLoaded()) << trv.Error() << mob.Error();
  Exports t(trv), m(mob);
  PrtConfigDependencies trvDeps, mobDeps;
  t.getDeps(&trvDeps);
  m.getDeps(&mobDeps);
  EXPECT_EQ(trvDeps.GetExtConfigSize(), 1096u);
  EXPECT_EQ(mobDeps.GetExtConfigSize(), 1080u);

  const auto mobUnits = m.Run("mob-sample.ini", "Both.txt");
  const auto trvUnits = t.Run("trv-sample.ini", "Both.txt");
  ASSERT_EQ(mobUnits.size(), 1u);
  EXPECT_EQ(mobUnits[0][2], 0x08);  // a message document
  ASSERT_EQ(trvUnits.size(), 2u);   // a label file and its select command
  // The label file is named after the document with its extension replaced: Both.txt gives
  // Both.lbl.
  EXPECT_NE(std::string(trvUnits[0].begin(), trvUnits[0].end()).find("Both.lbl"), std::string::npos);
}

}  // namespace
