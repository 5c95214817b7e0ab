#include "job_output.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#include <tinyxml2.h>

#include "commands.h"

namespace fs = std::filesystem;

namespace drvhost {

namespace {

std::uint32_t BigEndian32(const Unit& u, std::size_t at) {
  return (std::uint32_t{u[at]} << 24) | (std::uint32_t{u[at + 1]} << 16) |
         (std::uint32_t{u[at + 2]} << 8) | std::uint32_t{u[at + 3]};
}

// A file unit: a little-endian length, the zero-terminated header XML, the content.
bool DescribeFileUnit(const Unit& u, std::string& out) {
  if (u.size() < 4) return false;
  const std::size_t n = u[0] | (std::size_t{u[1]} << 8) | (std::size_t{u[2]} << 16) | (std::size_t{u[3]} << 24);
  if (n < 2 || n > u.size() - 4 || u[4 + n - 1] != 0) return false;
  tinyxml2::XMLDocument doc;
  if (doc.Parse(reinterpret_cast<const char*>(u.data() + 4), n - 1) != tinyxml2::XML_SUCCESS) return false;
  const tinyxml2::XMLElement* root = doc.FirstChildElement("intercomm_file_header");
  if (!root) return false;
  auto text = [&](const char* name) -> std::string {
    const tinyxml2::XMLElement* e = root->FirstChildElement(name);
    return e && e->GetText() ? e->GetText() : "";
  };
  const std::string type = text("content_type");
  const std::string name = text("file_name");
  if (type == "1") out = "label file " + name;
  else if (type == "5") out = "image file " + name;
  else out = "file " + name + " (content type " + type + ")";
  return true;
}

}  // namespace

bool IsUnitFileName(const std::string& n) {
  if (n.size() < 11 || n.rfind("unit-", 0) != 0 || n.compare(n.size() - 4, 4, ".bin") != 0) return false;
  for (std::size_t i = 5; i + 4 < n.size(); ++i)
    if (n[i] < '0' || n[i] > '9') return false;
  return true;
}

std::string DescribeUnit(const Unit& u) {
  std::string out;
  if (DescribeFileUnit(u, out)) return out;
  static const std::uint8_t preSelect[9] = {0x07, 0x00, 0x04, 0x05, 0, 0, 0, 0, 0};
  if (u.size() == 9 && std::equal(u.begin(), u.end(), preSelect)) return "pre-select";
  if (u.size() >= 34 && u[0] == 0x07 && u[2] == 0x03 && u[3] == 0xF1) {
    const std::uint32_t path = BigEndian32(u, 4);
    if (path <= u.size() - 12) {
      const std::uint32_t len = BigEndian32(u, 8 + path);
      if (len == u.size() - 12 - path)
        return "select " + std::string(u.begin() + 12 + path, u.end());
    }
  }
  return "data";
}

void WriteUnits(const fs::path& target, const std::vector<Unit>& units) {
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
      if (!IsUnitFileName(n) || !e.is_regular_file())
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
