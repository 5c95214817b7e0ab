// Which family and printer a command works for: the model file (its [Printer] section names the
// family and describes the printer), given with --model or named by the manifest that
// "drvhost print --out" writes beside the units.
#pragma once
#include <filesystem>
#include <string>

#include "families.h"
#include "korvane/driver_core/PrinterInfo.h"

namespace drvhost {

// Reads a model file. HostError naming the file when it is missing or malformed.
PrinterInfo LoadModelFile(const std::filesystem::path& file);

// Checks the values of the keys drvhost knows the kind of (docs/model-format.md): the
// [Printer] description, each stock's section and the family's [Model] keys (the family table's
// modelKeys). HostError naming the file, the section and the key of the first value that is not
// of its kind ("ten mm" for a length) or that names nothing (a CurrentStock not in Stocks).
void CheckModel(const Family& family, const std::filesystem::path& file);

// The family a model file names (upper case); HostError when drvhost does not carry it.
const Family& ModelFamily(const PrinterInfo& info, const std::filesystem::path& file);

// What "drvhost print --out DIR" writes beside the units, as DIR/manifest.json.
struct Manifest {
  std::string family;
  std::filesystem::path modelFile;  // absolute
  std::string documentName;         // UTF-8
};
inline constexpr const char* kManifestFileName = "manifest.json";

// The manifest's text (JSON), and reading it back. ReadManifest answers false when dir holds no
// manifest; HostError when it holds one that cannot be read.
std::string ManifestText(const Manifest& manifest);
bool ReadManifest(const std::filesystem::path& dir, Manifest& manifest);

// The printer a command talks to: its family, its description from the model file.
struct PrinterSetup {
  const Family* family = nullptr;
  std::filesystem::path modelFile;
  PrinterInfo info;
};

// From --model FILE when given, otherwise from the manifest in unitDir (when not empty). command
// names the command in the one-line error given when neither tells the family.
PrinterSetup ResolvePrinter(const std::string& command, const std::string& modelOption,
                            const std::filesystem::path& unitDir = {});

}  // namespace drvhost
