// drvhost send DIR --printer tcp://HOST:PORT: hands the units of an output folder to the TRV
// configuration module's protocol object, as the framework does with a spooled job.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "commands.h"
#include "config_module.h"
#include "job_output.h"
#include "korvane/driver_core/OStdException.h"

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
  Unit unit((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (unit.size() > 0xFFFFFFFFu) throw HostError(path.string() + " is too large");
  return unit;
}

int RunSend(CommandArgs& args) {
  std::string printer;
  if (!TakeOption(args.args, "--printer", printer)) throw HostError("send needs --printer tcp://HOST:PORT");
  RejectUnknownOptions(args.args);
  if (args.args.size() != 1) throw HostError("send needs exactly one folder of units");
  const std::filesystem::path dir = args.args[0];
  if (!korvane::ParseTcpAddress(printer, nullptr, nullptr)) {
    throw HostError("bad printer address '" + printer + "' (expected tcp://HOST:PORT)");
  }

  std::vector<Unit> units;
  std::vector<std::string> names;
  for (const auto& file : UnitFiles(dir)) {
    units.push_back(ReadUnit(file));
    names.push_back(file.filename().string());
  }

  auto module = ConfigModule::Load("TRV", args.moduleDir);
  auto port = ConnectPrinter(printer);
  const PrinterInfo info = FamilyPrinterInfo("TRV");
  auto protocol = module->MakeProtocol(*port, info);

  std::string failure;
  protocol->OnStartJob();
  for (std::size_t i = 0; i < units.size() && failure.empty(); ++i) {
    const std::string what = names[i] + " (" + DescribeUnit(units[i]) + ")";
    protocol->OnStartPage();
    std::uint32_t written = 0;
    bool sent = false;
    try {
      sent = protocol->Send(units[i].data(), static_cast<std::uint32_t>(units[i].size()), &written);
    } catch (const OStdException& e) {
      failure = what + ": " + e.what();
    }
    protocol->OnEndPage();
    if (!failure.empty()) break;
    if (!sent) {
      failure = what + ": " +
                (port->IsOpen() ? "the printer refused it or did not answer in time"
                                : "the printer closed the connection");
      break;
    }
    std::printf("sent %s, %zu bytes\n", what.c_str(), units[i].size());
  }
  protocol->OnEndJob();
  protocol->OnLastJob();
  if (!failure.empty()) throw HostError("send to " + printer + " failed at " + failure);
  std::printf("%zu units sent to %s\n", units.size(), printer.c_str());
  return 0;
}

RegisterCommand registerSend("send", "DIR --printer tcp://HOST:PORT   send rendered TRV units to a printer", RunSend);

}  // namespace
}  // namespace drvhost
