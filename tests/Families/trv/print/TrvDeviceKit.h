// What the TRV device tests share: a model and a device made through the module's entry
// points, as the framework makes them, and readers of the units a job gives.
#pragma once
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "extdev.h"
#include "korvane/driver_core/ByteOrder.h"
#include "korvane/testkit/DeviceKit.h"

namespace trvdevice {

using Unit = std::vector<std::uint8_t>;

using korvane::testkit::ModelFromFile;
using korvane::testkit::ModelFromText;
using korvane::testkit::ModelPath;
using ModuleDevice = korvane::testkit::ModuleDevice<extdev>;

// The length of a file unit's header, from its first four bytes (little-endian).
inline std::uint32_t HeaderLength(const Unit& u) {
  return korvane::ReadLE32(u.data());
}

// What a unit is: "label NAME", "image NAME", "pre-select", "select NAME", or "?".
inline std::string Kind(const Unit& u) {
  if (u.size() == 9 && u[0] == 7 && u[2] == 4 && u[3] == 5) return "pre-select";
  if (u.size() > 34 && u[0] == 7 && u[2] == 3 && u[3] == 0xF1) return "select " + std::string(u.begin() + 34, u.end());
  if (u.size() > 4) {
    const std::uint32_t n = HeaderLength(u);
    tinyxml2::XMLDocument header;
    if (n >= 1 && n <= u.size() - 4 &&
        header.Parse(reinterpret_cast<const char*>(&u[4]), n - 1) == tinyxml2::XML_SUCCESS) {
      const auto* root = header.FirstChildElement("intercomm_file_header");
      const std::string type = root->FirstChildElement("content_type")->GetText();
      const std::string file = root->FirstChildElement("file_name")->GetText();
      return (type == "1" ? "label " : "image ") + file;
    }
  }
  return "?";
}

inline std::vector<std::string> Kinds(const std::vector<Unit>& units) {
  std::vector<std::string> out;
  for (const Unit& u : units) out.push_back(Kind(u));
  return out;
}

// The content of a file unit after its header.
inline std::string Content(const Unit& u) {
  return std::string(u.begin() + 4 + static_cast<std::ptrdiff_t>(HeaderLength(u)), u.end());
}

// The label file unit of a job's units.
inline std::string LabelXml(const std::vector<Unit>& units) {
  for (const Unit& u : units)
    if (Kind(u).rfind("label ", 0) == 0) return Content(u);
  ADD_FAILURE() << "no label file unit";
  return {};
}

}  // namespace trvdevice
