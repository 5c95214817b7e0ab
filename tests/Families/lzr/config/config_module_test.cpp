// The LZR configuration module as the framework loads it: its factory keys, in order, while it
// is loaded and none after; its objects made by key; its user-interface object; and its classes
// kept apart from the LZR print module's. Its export set is checked with every family's in the
// common module test.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <string>
#include <vector>

#include "korvane/config_base.h"
#include "korvane/testkit/LoadedModule.h"

using korvane::testkit::LoadedModule;

namespace {

const std::string kModulePath = std::string(KORVANE_LIB_DIR) + "/Korvane_ConfigModule_LZR.so";
const std::string kPrintModulePath = std::string(KORVANE_LIB_DIR) + "/Korvane_PrintModule_LZR.so";

const char* kModelText = R"(
[Printer]
Family=LZR
Manufacturer=Test Lasers
Model=LZR Test
Name=LZR test marker
XResolution=300
YResolution=300
Stocks=Field
[Features]
~LaserMarker=1
[~Stock:Field]
Form.ID=256
Form.X=100000
Form.Y=50000
Resolution.X=300
Resolution.Y=300
)";

// The search is pinned to position 0, so a key matches just when it starts with the prefix.
// Matches keep the order in which the factory lists them, which lets a test check the order of
// registration.
std::vector<std::string> KeysOf(const char* prefix) {
  std::vector<std::string> keys;
  for (const std::string& key : DriverFactory::Keys())
    if (key.rfind(prefix, 0) == 0) keys.push_back(key);
  return keys;
}

// Names the shared library an object's class comes from. The first word of a polymorphic object is
// its vtable pointer, and dladdr tells which loaded library holds that address. The object must
// therefore have virtual functions, with the vtable pointer at its start.
std::string ModuleOf(const void* object) {
  Dl_info where{};
  EXPECT_NE(dladdr(*reinterpret_cast<void* const*>(object), &where), 0);
  return where.dli_fname != nullptr ? where.dli_fname : "";
}

TEST(LzrConfigModule, RegistersItsThreeKeysInOrderWhileLoaded) {
  {
    // Declared first in this block so that it is destroyed last: the objects made below are
    // deleted while the module's code is still loaded.
    LoadedModule module(kModulePath);
    ASSERT_TRUE(module.IsLoaded()) << module.Error();
    EXPECT_EQ(KeysOf("CONFIG_LZR:"), (std::vector<std::string>{"CONFIG_LZR:PrinterModel",
                                                               "CONFIG_LZR:ProtocolInterface",
                                                               "CONFIG_LZR:CommunicationInterface"}));
    // The objects the port monitor makes by key are the module's.
    std::unique_ptr<CommunicationLayer::ProtocolInterface> protocol(
        static_cast<CommunicationLayer::ProtocolInterface*>(DriverFactory::Create("CONFIG_LZR:ProtocolInterface")));
    std::unique_ptr<CommunicationLayer::CommunicationInterface> communication(
        static_cast<CommunicationLayer::CommunicationInterface*>(
            DriverFactory::Create("CONFIG_LZR:CommunicationInterface")));
    ASSERT_TRUE(protocol && communication);
    EXPECT_TRUE(protocol->SupportsQueries());
    EXPECT_EQ(protocol->Family(), "LZR");
    EXPECT_NE(ModuleOf(protocol.get()).find("Korvane_ConfigModule_LZR"), std::string::npos);
    CommunicationLayer::QueryCommand query;
    communication->BuildStatusQuery(query);
    EXPECT_EQ(query.GetLength(), 72u);
  }
  // The block has ended and the module is unloaded. A key left behind would point to a creation
  // function that is no longer in memory.
  EXPECT_TRUE(KeysOf("CONFIG_LZR:").empty());
}

TEST(LzrConfigModule, UiDataAnswersTheLzrActions) {
  LoadedModule module(kModulePath);
  ASSERT_TRUE(module.IsLoaded()) << module.Error();
  // The module makes and frees the object through its own pair of exports. The destroy function
  // takes the address of the pointer and sets it to null.
  auto* create = module.Get<prtui*()>("CreatePrinterUiData");
  auto* destroy = module.Get<void(prtui**)>("DestroyPrinterUiData");
  ASSERT_TRUE(create && destroy);
  prtui* ui = create();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->PrinterActionSupported(nullptr, 15), 3u);
  EXPECT_EQ(ui->PrinterActionSupported(nullptr, 4), 0u);
  EXPECT_EQ(ui->PrinterActionSupported(nullptr, 7), 0u);
  EXPECT_EQ(ui->PrinterActionSupported(nullptr, 1004), 0u);
  EXPECT_FALSE(ui->PrinterAction(nullptr, 15));  // no page to open the dialog from
  EXPECT_TRUE(ui->IsExtensionModule());
  EXPECT_TRUE(ui->CanVerifyFonts());
  FontDownloadParameters fonts;
  // A name containing .ttf or .TTF anywhere is kept, so ARIAL.TTF.bak stays as it is. Mixed case
  // does not count as the extension, so Arial.Ttf becomes Arial.Ttf.TTF. The result comes back in
  // the same FileName field.
  for (const char* name : {"Arial", "arial.ttf", "ARIAL.TTF.bak", "Arial.Ttf"}) {
    fonts.FileName = OString(name);
    EXPECT_TRUE(ui->FontDownload_ValidateParameters(fonts));
    const std::string got = fonts.FileName.ToUtf8();
    const std::string want = std::string(name) == "Arial" || std::string(name) == "Arial.Ttf"
                                 ? std::string(name) + ".TTF"
                                 : std::string(name);
    EXPECT_EQ(got, want);
  }
  destroy(&ui);
  EXPECT_EQ(ui, nullptr);
}

TEST(LzrConfigModule, PrintAndConfigurationModulesEachUseTheirOwnClasses) {
  // Both modules stay loaded side by side until the test ends, since a mix-up between classes of
  // the same name can show only when both are in the process.
  LoadedModule config(kModulePath);
  ASSERT_TRUE(config.IsLoaded()) << config.Error();
  LoadedModule print(kPrintModulePath);
  if (!print.IsLoaded()) GTEST_SKIP() << "the LZR print module is not built";
  PrinterInfo info;
  ASSERT_TRUE(PrinterInfo::LoadFromText(kModelText, info));
  PrinterModel* configModel = config.Get<PrinterModel*(const PrinterInfo&)>("CreatePrinterModel")(info);
  PrinterModel* printModel = print.Get<PrinterModel*(const PrinterInfo&)>("CreatePrinterModel")(info);
  ASSERT_TRUE(configModel && printModel);
  EXPECT_EQ(configModel->GetModuleType(), 0);
  EXPECT_EQ(printModel->GetModuleType(), 1);
  EXPECT_NE(ModuleOf(configModel).find("Korvane_ConfigModule_LZR"), std::string::npos);
  EXPECT_NE(ModuleOf(printModel).find("Korvane_PrintModule_LZR"), std::string::npos);

  // Both hand out the LZR record of 1104 bytes.
  PrtConfigDependencies a{}, b{};
  // The records start zeroed, so an entry that a module does not fill in is caught as null before
  // it is called.
  config.Get<void(PrtConfigDependencies*)>("GetDriverConfigDependencies")(&a);
  print.Get<void(PrtConfigDependencies*)>("GetDriverConfigDependencies")(&b);
  ASSERT_TRUE(a.GetExtConfigSize && b.GetExtConfigSize);
  EXPECT_EQ(a.GetExtConfigSize(), 1104u);
  EXPECT_EQ(b.GetExtConfigSize(), 1104u);
  // Equal sizes alone would also result if both modules shared one function. Different addresses
  // show that each hands out its own.
  EXPECT_NE(reinterpret_cast<void*>(a.GetExtConfigSize), reinterpret_cast<void*>(b.GetExtConfigSize));

  // Each model goes back to the module that made it, so creation and destruction use the same
  // module's code.
  config.Get<void(PrinterModel**)>("DestroyPrinterModel")(&configModel);
  print.Get<void(PrinterModel**)>("DestroyPrinterModel")(&printModel);
}

}  // namespace
