// The THP configuration module as the framework loads it: its two factory keys (no protocol key)
// while loaded and none after unload, and its user-interface object with its settings block set
// up from the registry or the defaults. Its export set is checked in the common module test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "korvane/config_base.h"
#include "korvane/driver_core/ORegistry.h"
#include "korvane/testkit/LoadedModule.h"

using korvane::testkit::LoadedModule;

namespace {

const std::string kModulePath = std::string(KORVANE_LIB_DIR) + "/Korvane_ConfigModule_THP.so";

std::vector<std::string> KeysOf(const char* prefix) {
  std::vector<std::string> keys;
  for (const std::string& key : DriverFactory::Keys())
    if (key.rfind(prefix, 0) == 0) keys.push_back(key);
  return keys;
}

TEST(ThpConfigModule, RegistersItsTwoKeysWhileLoadedAndNoneAfterUnload) {
  {
    LoadedModule module(kModulePath);
    ASSERT_TRUE(module.IsLoaded()) << module.Error();
    EXPECT_EQ(KeysOf("CONFIG_THP:"),
              (std::vector<std::string>{"CONFIG_THP:PrinterModel", "CONFIG_THP:CommunicationInterface"}));
  }
  EXPECT_TRUE(KeysOf("CONFIG_THP:").empty());
}

// The user-interface object made by the module for a printer with a registry holding a settings
// block: it keeps an online configuration and is an extension module.
TEST(ThpConfigModule, TheUserInterfaceObjectKeepsAnOnlineConfiguration) {
  const std::filesystem::path store =
      std::filesystem::temp_directory_path() / ("korvane-thp-module-" + std::to_string(getpid()));
  std::filesystem::remove_all(store);
  LoadedModule module(kModulePath);
  ASSERT_TRUE(module.IsLoaded()) << module.Error();
  auto* open = module.Get<prtui*(HANDLE)>("DAL_Printer_Open");
  auto* destroy = module.Get<void(prtui**)>("DestroyPrinterUiData");
  ASSERT_TRUE(open && destroy);

  PrinterInfo info;
  ASSERT_TRUE(PrinterInfo::LoadFromText("[Printer]\nFamily=THP\nName=THP module test\nRegistry=" + store.string() + "\n", info));
  {
    // 240 bytes: slot 0 (PrintSpeed) 120, 50, 1000, 1, the rest zero.
    PrinterRegistry registry(info.Registry);
    std::uint8_t block[240] = {0x00, 0x00, 0xF0, 0x42, 0x00, 0x00, 0x48, 0x42, 0x00, 0x00, 0x7A, 0x44, 0x00, 0x00, 0x80, 0x3F};
    ASSERT_TRUE(registry.SetBinary(OString("Settings:Configuration Parameters"), block, sizeof block));
  }
  HANDLE printer = korvane::config::AddPrinter(info, OString("TCP/IP"));
  prtui* ui = open(printer);
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->m_onlineConfiguration);
  EXPECT_TRUE(ui->IsExtensionModule());
  destroy(&ui);
  korvane::config::RemovePrinter(printer);
  std::filesystem::remove_all(store);
}

}  // namespace
