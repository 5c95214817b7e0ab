// The TRV configuration module as the framework loads it: the objects its exports make and
// destroy, and the factory keys it leaves behind. Its export set and the calls the export layer
// forwards are checked with every family's in the common module test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "korvane/config_base.h"
#include "korvane/testkit/LoadedModule.h"

using korvane::config::Journal;
using korvane::testkit::LoadedModule;

namespace {

const std::string kModulePath = std::string(KORVANE_LIB_DIR) + "/Korvane_ConfigModule_TRV.so";
const std::string kPrintModulePath = std::string(KORVANE_LIB_DIR) + "/Korvane_PrintModule_TRV.so";

// The name under Stocks has to match the "~Stock:" section, since the stock's properties are
// looked up by it; the two-module test asks both models for "Raster 32".
const char* kModelText = R"(
[Printer]
Family=TRV
Manufacturer=Test Coders
Model=TRV Test
Name=TRV test printer
XResolution=200
YResolution=200
Stocks=Raster 32
[Model]
~PrintHeadStrokePitch.Minimum=100
~PrintHeadStrokePitch.Maximum=300
[~Stock:Raster 32]
Form.ID=257
Resolution.X=200
Resolution.Y=200
Resolution.RasterName=1L32HQ0845
Dots.Y=32
)";

// Keeps the order in which the factory lists its keys, so a comparison with a fixed list checks
// that order as well.
std::vector<std::string> KeysOf(const char* prefix) {
  std::vector<std::string> keys;
  for (const std::string& key : DriverFactory::Keys()) {
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // prefix test.
    if (key.rfind(prefix, 0) == 0) keys.push_back(key);
  }
  return keys;
}

// Each test loads the module afresh through the member, which is built before SetUp runs. A failed
// load is a fatal failure in SetUp, so the test body, which calls the exports without checking
// them, is not entered.
class ConfigModuleTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(module_.IsLoaded()) << module_.Error();
    // The journal is shared by the whole process. Clearing it after the load lets the tests
    // compare exact entry counts with nothing left from the load or from earlier tests.
    Journal::Clear();
  }
  LoadedModule module_{kModulePath};
};

// Formats a pointer the way the journal formats its arguments, so recorded calls can be compared
// as strings.
std::string Hex(const void* p) { return Journal::Arg(p); }

}  // namespace

TEST_F(ConfigModuleTest, RegistersItsKeysWhileLoadedAndNoneAfterUnload) {
  EXPECT_EQ(KeysOf("CONFIG_TRV:"), (std::vector<std::string>{"CONFIG_TRV:PrinterModel", "CONFIG_TRV:ProtocolInterface",
                                                             "CONFIG_TRV:CommunicationInterface"}));
  void* model = DriverFactory::Create("CONFIG_TRV:PrinterModel");
  ASSERT_NE(model, nullptr);
  PrinterModel* typed = static_cast<PrinterModel*>(model);
  // The model has to go before the module is closed: its virtual functions lie in the module, and
  // destroying it after the unload would jump into unmapped code.
  PrinterModel::Destroy(&typed);
  module_.Close();
  EXPECT_TRUE(KeysOf("CONFIG_TRV:").empty());
}

// The destroy export accepts both a null argument and a pointer to null. For a real object it
// deletes it and clears the caller's pointer, which the live count and the null check confirm
// separately.
TEST_F(ConfigModuleTest, UiDataIsOwnedByTheCaller) {
  auto* create = module_.Get<prtui*()>("CreatePrinterUiData");
  auto* destroy = module_.Get<void(prtui**)>("DestroyPrinterUiData");
  destroy(nullptr);
  prtui* none = nullptr;
  destroy(&none);
  EXPECT_EQ(none, nullptr);

  // Counts are compared with this starting value rather than with zero, so objects alive elsewhere
  // in the process do not matter.
  const int live = prtui::GetLiveCount();
  prtui* ui = create();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(prtui::GetLiveCount(), live + 1);
  // The family object, not the framework's base: these answer true only in the module's class.
  EXPECT_TRUE(ui->IsExtensionModule());
  EXPECT_TRUE(ui->CanVerifyFonts());
  destroy(&ui);
  EXPECT_EQ(ui, nullptr);
  EXPECT_EQ(prtui::GetLiveCount(), live);
}

// The create exports return a handle, not the object; the object is reached through the manager
// that owns it. Model and instance contexts live in separate managers, and each handle is looked
// up and destroyed through its own.
TEST_F(ConfigModuleTest, ContextsAreOwnedByTheManagersUntilDestroyed) {
  auto* createModel = module_.Get<HANDLE(LPCWSTR, LPCWSTR, LPCWSTR)>("CreatePrinterModelContext");
  auto* destroyModel = module_.Get<void(HANDLE)>("DestroyPrinterModelContext");
  auto* createInstance = module_.Get<HANDLE(LPCWSTR)>("CreatePrinterInstanceContext");
  auto* destroyInstance = module_.Get<void(HANDLE)>("DestroyPrinterInstanceContext");
  auto& models = PrinterModelContextManager::GetInstance();
  auto& instances = PrinterInstanceContextManager::GetInstance();

  HANDLE model = createModel(u"one", u"two", u"three");
  ASSERT_NE(model, nullptr);
  prtui* modelUi = models.Find(model);
  ASSERT_NE(modelUi, nullptr);
  EXPECT_TRUE(modelUi->IsExtensionModule());
  HANDLE instance = createInstance(u"Line 3 coder");
  prtui* instanceUi = instances.Find(instance);
  ASSERT_NE(instanceUi, nullptr);

  auto entries = Journal::Entries();
  ASSERT_EQ(entries.size(), 2u);
  // Three different names show up any swap of the arguments, and the last two values tie the
  // journal entry to the very object and handle that the manager holds.
  EXPECT_EQ(entries[0].args, (std::vector<std::string>{"one", "two", "three", Hex(modelUi), Hex(model)}));
  EXPECT_EQ(entries[1].call, "PrinterInstanceContextManager::CreatePrinterInstanceContext");
  EXPECT_EQ(entries[1].args, (std::vector<std::string>{"Line 3 coder", Hex(instanceUi), Hex(instance)}));

  // A handle the manager does not know deletes nothing: both objects stay usable.
  std::size_t before = models.GetCount() + instances.GetCount();
  const int live = prtui::GetLiveCount();
  // An arbitrary value no manager handed out. It may be used as a lookup key only; following it as
  // a pointer would crash.
  destroyModel(reinterpret_cast<HANDLE>(0xdead0));
  destroyInstance(reinterpret_cast<HANDLE>(0xdead0));
  EXPECT_EQ(models.GetCount() + instances.GetCount(), before);
  EXPECT_EQ(prtui::GetLiveCount(), live);
  EXPECT_TRUE(modelUi->IsExtensionModule());
  EXPECT_TRUE(instanceUi->IsExtensionModule());

  destroyModel(model);
  destroyInstance(instance);
  EXPECT_EQ(models.Find(model), nullptr);
  EXPECT_EQ(instances.Find(instance), nullptr);
  // One context left each manager, so the sum falls by exactly 2, and the live count shows that
  // the objects were deleted and not merely forgotten.
  EXPECT_EQ(models.GetCount() + instances.GetCount(), before - 2);
  EXPECT_EQ(prtui::GetLiveCount(), live - 2);
}

// Follows one object from open, through two closes, to its destruction. Opening makes the object
// and ties it to the printer, closing only reports to the framework, and the caller still has to
// destroy it.
TEST_F(ConfigModuleTest, PrinterOpenInitialisesTheObjectAndCloseNeverDeletesIt) {
  PrinterInfo info;
  ASSERT_TRUE(PrinterInfo::LoadFromText(kModelText, info));
  HANDLE printer = korvane::config::AddPrinter(info);
  auto* open = module_.Get<prtui*(HANDLE)>("DAL_Printer_Open");
  auto* close = module_.Get<void(prtui*)>("DAL_Printer_Close");
  auto* destroy = module_.Get<void(prtui**)>("DestroyPrinterUiData");

  // The framework's open runs while the module has made no user-interface object yet.
  int liveAtOpen = -1;
  const int liveBefore = prtui::GetLiveCount();
  // The observer runs inside the journalled call, which is the one moment when the order of the
  // framework's open and the object's creation can be seen. It captures a local by reference, so
  // the previous observer is put back straight after the open.
  auto previous = Journal::SetObserver([&](const korvane::config::JournalEntry& entry) {
    if (entry.call == "_DAL_Printer_Open") liveAtOpen = prtui::GetLiveCount();
  });
  prtui* ui = open(printer);
  Journal::SetObserver(previous);
  ASSERT_NE(ui, nullptr);
  // If 0 objects were alive before, the framework's open must see 0 and the count must be 1
  // afterwards. Had the open never been journalled, liveAtOpen would still be -1 and fail here.
  EXPECT_EQ(liveAtOpen, liveBefore);
  EXPECT_EQ(prtui::GetLiveCount(), liveBefore + 1);
  auto entries = Journal::Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].call, "_DAL_Printer_Open");
  EXPECT_EQ(entries[0].args, std::vector<std::string>{Hex(printer)});
  EXPECT_EQ(ui->GetPrinter(), printer);
  EXPECT_EQ(ui->GetDevMode(), nullptr);
  EXPECT_EQ(ui->GetConfigurationType(), 0);
  ASSERT_NE(ui->GetModel(), nullptr);
  EXPECT_EQ(ui->GetModel()->GetModuleType(), 0);
  EXPECT_NE(ui->GetConfig(), nullptr);
  EXPECT_NE(ui->GetStream(), nullptr);

  // The second close is deliberate: it must be journalled like the first, making one open and two
  // closes, and must still find a live object.
  close(ui);
  close(ui);
  entries = Journal::Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].call, "_DAL_Printer_Close");
  EXPECT_EQ(entries[2].args, std::vector<std::string>{Hex(ui)});
  EXPECT_TRUE(ui->IsExtensionModule());  // still alive
  EXPECT_EQ(prtui::GetLiveCount(), liveBefore + 1);
  destroy(&ui);
  EXPECT_EQ(prtui::GetLiveCount(), liveBefore);
  // The printer is removed last because the object holds its handle until it is destroyed.
  korvane::config::RemovePrinter(printer);
}

// Takes the callbacks through the same path as the framework: a model is made by the module, a
// configuration is made for that model, and the two are released in reverse order, each by the
// module's own function.
TEST_F(ConfigModuleTest, HandsOutTheFamilyConfigurationCallbacksAndModel) {
  PrtConfigDependencies deps;
  module_.Get<void(PrtConfigDependencies*)>("GetDriverConfigDependencies")(&deps);
  ASSERT_NE(deps.GetExtConfigSize, nullptr);
  EXPECT_EQ(deps.GetExtConfigSize(), 1096u);
  ASSERT_NE(deps.CreateExtConfig, nullptr);
  ASSERT_NE(deps.FreeExtConfig, nullptr);

  PrinterInfo info;
  ASSERT_TRUE(PrinterInfo::LoadFromText(kModelText, info));
  PrinterModel* model = module_.Get<PrinterModel*(const PrinterInfo&)>("CreatePrinterModel")(info);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetModuleType(), 0);
  prtconfig* config = deps.CreateExtConfig(model, nullptr);
  EXPECT_EQ(config->ExtConfigSignature, 0x04010440u);
  deps.FreeExtConfig(config);
  module_.Get<void(PrinterModel**)>("DestroyPrinterModel")(&model);
  EXPECT_EQ(model, nullptr);
}

// Both modules export the same function names and define classes of the same names, so one could
// end up using the other's code when they share a process. The module type tells the two models
// apart, 0 for configuration and 1 for print, and the location of their virtual tables proves it
// independently.
TEST(TwoModulesTest, PrintAndConfigurationModulesEachUseTheirOwnClasses) {
  LoadedModule config(kModulePath);
  ASSERT_TRUE(config.IsLoaded()) << config.Error();
  LoadedModule print(kPrintModulePath);
  // Only the print module may be absent; a configuration module that does not load has already
  // failed the test above.
  if (!print.IsLoaded()) GTEST_SKIP() << "the TRV print module is not built";
  PrinterInfo info;
  ASSERT_TRUE(PrinterInfo::LoadFromText(kModelText, info));
  auto* configCreate = config.Get<PrinterModel*(const PrinterInfo&)>("CreatePrinterModel");
  auto* printCreate = print.Get<PrinterModel*(const PrinterInfo&)>("CreatePrinterModel");
  ASSERT_NE(printCreate, nullptr);
  PrinterModel* configModel = configCreate(info);
  PrinterModel* printModel = printCreate(info);
  ASSERT_NE(configModel, nullptr);
  ASSERT_NE(printModel, nullptr);
  EXPECT_EQ(configModel->GetModuleType(), 0);
  EXPECT_EQ(printModel->GetModuleType(), 1);

  // Each object's virtual table lies in the module that made it.
  auto tableModule = [](PrinterModel* model) {
    Dl_info where{};
    // A polymorphic object begins with the pointer to its virtual table on this platform, so its
    // first word is an address inside the library that defines the class. dladdr returns 0 when no
    // loaded library holds the address.
    EXPECT_NE(dladdr(*reinterpret_cast<void**>(model), &where), 0);
    return std::string(where.dli_fname != nullptr ? where.dli_fname : "");
  };
  EXPECT_NE(tableModule(configModel).find("Korvane_ConfigModule_TRV"), std::string::npos);
  EXPECT_NE(tableModule(printModel).find("Korvane_PrintModule_TRV"), std::string::npos);
  // Both are the family's model: stocks come from the model's properties in each.
  std::unique_ptr<Stock> a(configModel->CreatePrinterSpecificStock(OString("Raster 32")));
  // The stocks belong to the caller. Being declared after the two modules, they are deleted before
  // either one is unloaded.
  std::unique_ptr<Stock> b(printModel->CreatePrinterSpecificStock(OString("Raster 32")));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetRasterName(), b->GetRasterName());

  // Each model goes back to the module that made it, so it is deleted by the code that allocated
  // it.
  config.Get<void(PrinterModel**)>("DestroyPrinterModel")(&configModel);
  print.Get<void(PrinterModel**)>("DestroyPrinterModel")(&printModel);
}
