// Fuzz target: a registry store file read by the printer's registry and by the LZR parameter-set
// loader: a damaged store is reported in one line naming the file, and loading it never crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ParameterSet.h"
#include "extmodel.h"
#include "korvane/driver_core/ORegistry.h"
#include "korvane/driver_core/PrinterInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietDebug quiet;
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("lzr-fuzz-store-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "registry.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const OString store = OString::FromUtf8(folder.string());
  std::string error;
  const bool fine = ORegistry::CheckStore(store, &error);
  FUZZ_CHECK(fine == error.empty());
  FUZZ_CHECK(error.find('\n') == std::string::npos);

  PrinterInfo info;
  FUZZ_CHECK(PrinterInfo::LoadFromText("[Printer]\nFamily=LZR\nManufacturer=Acme\n", info, nullptr));
  info.Registry = store;
  auto model = std::make_unique<extmodel>();
  model->InitializeFromInfo(info, 1);
  ParameterSetList list;
  list.SetModel(model.get());
  LoadParameterSets(list);
  FUZZ_CHECK(list.ModelDefault != nullptr);
  if (!fine) FUZZ_CHECK(list.GetCount() == 0);
  for (const ParameterSet* set : list) FUZZ_CHECK(!set->GetName().IsEmpty() && !set->IsDefault);
  (void)list.GetCombinedId(0);
  return 0;
}
