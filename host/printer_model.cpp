#include "printer_model.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "commands.h"

namespace fs = std::filesystem;

namespace drvhost {

PrinterInfo LoadModelFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) throw HostError("model file not found: " + file.string());
  PrinterInfo info;
  OString error;
  if (!PrinterInfo::LoadFromFile(file.string(), info, &error))
    throw HostError("bad model file " + file.string() + ": " + error.ToUtf8());
  return info;
}

const Family& ModelFamily(const PrinterInfo& info, const fs::path& file) {
  OString code = info.Family;
  const std::string family = code.MakeUpper().ToUtf8();
  const Family* found = FindFamily(family);
  if (!found)
    throw HostError("model file " + file.string() + " names family " + family + ", which drvhost does not carry (" +
                    FamilyCodes() + ")");
  return *found;
}

std::string ManifestText(const Manifest& m) {
  const nlohmann::json j = {
      {"family", m.family}, {"model", m.modelFile.string()}, {"documentName", m.documentName}};
  return j.dump(2) + "\n";
}

bool ReadManifest(const fs::path& dir, Manifest& m) {
  const fs::path file = dir / kManifestFileName;
  std::error_code ec;
  if (!fs::exists(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) throw HostError("cannot read " + file.string());
  try {
    const nlohmann::json j = nlohmann::json::parse(text.str());
    m.family = j.at("family").get<std::string>();
    m.modelFile = j.at("model").get<std::string>();
    m.documentName = j.value("documentName", std::string());
  } catch (const nlohmann::json::exception& e) {
    throw HostError("bad manifest " + file.string() + ": " + e.what());
  }
  return true;
}

PrinterSetup ResolvePrinter(const std::string& command, const std::string& modelOption, const fs::path& unitDir) {
  Manifest manifest;
  const bool haveManifest = !unitDir.empty() && ReadManifest(unitDir, manifest);
  PrinterSetup setup;
  if (!modelOption.empty()) {
    setup.modelFile = modelOption;
  } else if (haveManifest) {
    setup.modelFile = manifest.modelFile;
  } else {
    throw HostError(command + " cannot tell the printer's family: give --model FILE" +
                    (unitDir.empty() ? std::string() : " (" + unitDir.string() + " holds no " + kManifestFileName + ")"));
  }
  setup.info = LoadModelFile(setup.modelFile);
  setup.family = &ModelFamily(setup.info, setup.modelFile);
  if (haveManifest && manifest.family != setup.family->code)
    throw HostError("model file " + setup.modelFile.string() + " is for family " + setup.family->code + ", the units in " +
                    unitDir.string() + " for " + manifest.family);
  return setup;
}

}  // namespace drvhost
