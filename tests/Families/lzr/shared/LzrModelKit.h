// What the LZR shared tests use: a model made from model-file text, and a scratch registry
// store folder.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "extmodel.h"
#include "korvane/driver_core/PrinterInfo.h"

namespace lzrkit {

inline std::unique_ptr<extmodel> Model(const std::string& ini) {
  PrinterInfo info;
  OString error;
  EXPECT_TRUE(PrinterInfo::LoadFromText(ini, info, &error)) << error;
  auto model = std::make_unique<extmodel>();
  model->InitializeFromInfo(info, 1);
  return model;
}

// A folder that is removed with the object.
struct ScratchStore {
  explicit ScratchStore(const std::string& tag) {
    path = std::filesystem::temp_directory_path() / ("lzr-store-" + std::to_string(::getpid()) + "-" + tag);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchStore() { std::filesystem::remove_all(path); }
  void Write(const std::string& json) const { std::ofstream(path / "registry.json", std::ios::binary) << json; }
  std::string Folder() const { return path.string(); }
  std::filesystem::path path;
};

inline std::string PrinterSection(const std::string& registry, bool printerless = false) {
  return "[Printer]\nFamily=LZR\nManufacturer=Acme\nXResolution=300\nYResolution=300\nRegistry=" + registry +
         (printerless ? "\nPrinterless=1\n" : "\n");
}

}  // namespace lzrkit
