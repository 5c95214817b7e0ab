#include "job_output.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#include "commands.h"
#include "printer_model.h"

namespace fs = std::filesystem;

namespace drvhost {

bool IsUnitFileName(const std::string& n) {
  if (n.size() < 11 || n.rfind("unit-", 0) != 0 || n.compare(n.size() - 4, 4, ".bin") != 0) return false;
  for (std::size_t i = 5; i + 4 < n.size(); ++i)
    if (n[i] < '0' || n[i] > '9') return false;
  return true;
}

void WriteUnits(const fs::path& target, const std::vector<Unit>& units, const std::string& manifest) {
  fs::path dir = fs::absolute(target).lexically_normal();
  if (dir.filename().empty()) dir = dir.parent_path();  // "out/trv/" names the folder trv
  if (dir.filename().empty() || dir == dir.root_path()) throw HostError("output " + target.string() + " is not a folder name");
  const fs::path parent = dir.parent_path();
  std::error_code ec;

  // An existing target may only be an earlier run's output (or empty).
  const bool replacing = fs::exists(dir, ec);
  if (replacing) {
    if (!fs::is_directory(dir, ec)) throw HostError("output " + target.string() + " exists and is not a folder");
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
      const std::string n = e.path().filename().string();
      if (!(IsUnitFileName(n) || n == kManifestFileName) || !e.is_regular_file())
        throw HostError("output folder " + target.string() + " holds other files (" + n + "); not replacing it");
    }
  }
  fs::create_directories(parent, ec);
  if (ec) throw HostError("cannot create " + parent.string() + ": " + ec.message());

  std::random_device rd;
  const std::string tag = std::to_string(rd());
  const fs::path temp = parent / ("." + dir.filename().string() + ".tmp-" + tag);
  const fs::path old = parent / ("." + dir.filename().string() + ".old-" + tag);
  try {
    if (!fs::create_directory(temp, ec)) throw HostError("cannot create " + temp.string() + ": " + ec.message());
    for (std::size_t i = 0; i < units.size(); ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "unit-%02zu.bin", i + 1);
      std::ofstream out(temp / name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(units[i].data()), static_cast<std::streamsize>(units[i].size()));
      out.close();
      if (!out) throw HostError("cannot write " + (temp / name).string());
    }
    {
      std::ofstream out(temp / kManifestFileName, std::ios::binary);
      out << manifest;
      out.close();
      if (!out) throw HostError("cannot write " + (temp / kManifestFileName).string());
    }
    if (replacing) {
      fs::rename(dir, old, ec);
      if (ec) throw HostError("cannot replace " + target.string() + ": " + ec.message());
    }
    fs::rename(temp, dir, ec);
    if (ec) {
      if (replacing) fs::rename(old, dir);
      throw HostError("cannot create " + target.string() + ": " + ec.message());
    }
  } catch (...) {
    fs::remove_all(temp, ec);
    throw;
  }
  if (replacing) fs::remove_all(old, ec);
}

}  // namespace drvhost
