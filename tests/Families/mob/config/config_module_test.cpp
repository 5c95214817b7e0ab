// The MOB configuration module as the framework loads it: the factory keys it registers, the
// objects they make, and nothing left after unload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvane/config_base.h"
#include "korvane/testkit/LoadedModule.h"

using korvane::testkit::LoadedModule;

namespace {

// Loads the built shared library and reaches it through the driver factory and its exported
// functions. The factory outlives the module, so KeysOf can run the same prefix search before and
// after Close. Objects made by the module are released before Close, since their code lives in the
// library.
const std::string kModulePath = std::string(KORVANE_LIB_DIR) + "/Korvane_ConfigModule_MOB.so";

std::vector<std::string> KeysOf(const char* prefix) {
  std::vector<std::string> keys;
  // rfind with position 0 can match only at the start of a key. The order of Keys() is kept, and
  // the registration check relies on it.
  for (const std::string& key : DriverFactory::Keys())
    if (key.rfind(prefix, 0) == 0) keys.push_back(key);
  return keys;
}

TEST(MobConfigModule, RegistersItsKeysInOrderWhileLoadedAndNoneAfterUnload) {
  LoadedModule module(kModulePath);
  ASSERT_TRUE(module.IsLoaded()) << module.Error();
  EXPECT_EQ(KeysOf("CONFIG_MOB:"), (std::vector<std::string>{"CONFIG_MOB:PrinterModel", "CONFIG_MOB:ProtocolInterface",
                                                             "CONFIG_MOB:CommunicationInterface"}));
  // Create hands back a void pointer, so the cast must name the type this key's creator makes;
  // static_cast checks nothing at run time.
  void* model = DriverFactory::Create("CONFIG_MOB:PrinterModel");
  ASSERT_NE(model, nullptr);
  PrinterModel* typed = static_cast<PrinterModel*>(model);
  PrinterModel::Destroy(&typed);
  auto* protocol = static_cast<CommunicationLayer::ProtocolInterface*>(DriverFactory::Create("CONFIG_MOB:ProtocolInterface"));
  ASSERT_NE(protocol, nullptr);
  EXPECT_EQ(protocol->Family(), "MOB");
  EXPECT_TRUE(protocol->SupportsQueries());
  delete protocol;
  auto* status = static_cast<CommunicationLayer::CommunicationInterface*>(
      DriverFactory::Create("CONFIG_MOB:CommunicationInterface"));
  ASSERT_NE(status, nullptr);
  delete status;

  auto* deps = module.Get<void(PrtConfigDependencies*)>("GetDriverConfigDependencies");
  PrtConfigDependencies table;
  deps(&table);
  ASSERT_NE(table.GetExtConfigSize, nullptr);
  EXPECT_EQ(table.GetExtConfigSize(), 1080u);

  auto* create = module.Get<prtui*()>("CreatePrinterUiData");
  auto* destroy = module.Get<void(prtui**)>("DestroyPrinterUiData");
  prtui* ui = create();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->IsExtensionModule());
  // The exported function takes the pointer's address, so it can also null the caller's copy.
  destroy(&ui);
  EXPECT_EQ(ui, nullptr);

  module.Close();
  EXPECT_TRUE(KeysOf("CONFIG_MOB:").empty());
}

}  // namespace
