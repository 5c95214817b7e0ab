// drvhost send DIR --printer tcp://HOST:PORT [--model FILE]: hands the units of an output folder
// to the family's configuration module, as the framework does with a spooled job. The family and
// the printer's description come from the model file: --model, or the manifest in DIR.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <CLI/CLI.hpp>

#include "commands.h"
#include "job_output.h"
#include "printer_model.h"
#include "unit_send.h"

namespace drvhost {
namespace {

std::vector<std::filesystem::path> UnitFiles(const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) throw HostError("no such folder: " + dir.string());
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_regular_file() && IsUnitFileName(entry.path().filename().string())) files.push_back(entry.path());
  }
  // unit-2.bin before unit-10.bin, whatever the width of the numbers.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    const std::string x = a.filename().string(), y = b.filename().string();
    return x.size() != y.size() ? x.size() < y.size() : x < y;
  });
  if (files.empty()) throw HostError("no unit files (unit-NN.bin) in " + dir.string());
  return files;
}

Unit ReadUnit(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw HostError("cannot read " + path.string());
  return Unit((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct SendOptions {
  std::string dir;
  std::string printer;
  std::string model;
};

int RunSend(const SendOptions& options, const GlobalOptions& global) {
  const PrinterAddress printer = ParsePrinterAddress(options.printer);
  const std::filesystem::path dir = options.dir;
  std::vector<NamedUnit> units;
  for (const auto& file : UnitFiles(dir)) units.push_back({file.filename().string(), ReadUnit(file)});
  const PrinterSetup setup = ResolvePrinter("send", options.model, dir);
  SendUnits(*setup.family, setup.info, printer, units, global.moduleDir, global.verbose);
  return 0;
}

std::function<int()> SetupSend(CLI::App& command, const GlobalOptions& global) {
  auto options = std::make_shared<SendOptions>();
  command.add_option("DIR", options->dir, "a folder of units written by drvhost print --out")->required();
  command.add_option("--printer", options->printer, "the printer")->type_name("tcp://HOST:PORT")->required();
  command.add_option("--model", options->model, "the printer's model file (default: the one DIR's manifest names)")
      ->type_name("FILE");
  return [options, &global] { return RunSend(*options, global); };
}

const RegisterCommand registration("send", "send rendered units to a printer (a silent printer: 5 s, then it gives up)",
                                   &SetupSend);

}  // namespace
}  // namespace drvhost
