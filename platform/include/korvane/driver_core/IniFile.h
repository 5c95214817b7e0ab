// A small INI reader for model files: "[Section]" lines, "key=value" lines, comments starting
// with ';' or '#'. Section and key names compare without regard to ASCII case; values are
// trimmed of surrounding blanks. A later key of the same name replaces the earlier value.
// Files are read as UTF-8 (a leading byte-order mark is skipped).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "korvane/driver_core/OString.h"

class IniFile {
public:
  // Parses text; on a malformed line returns false and names the line in *error.
  bool Parse(const std::string& text, OString* error = nullptr);
  bool Load(const std::string& path, OString* error = nullptr);

  bool HasSection(const OString& section) const;
  std::optional<OString> Get(const OString& section, const OString& key) const;
  // Section names in file order.
  std::vector<OString> Sections() const;
  // Keys of a section in file order (empty when the section is absent).
  std::vector<OString> Keys(const OString& section) const;

  void Set(const OString& section, const OString& key, const OString& value);

private:
  struct Section {
    OString name;
    std::vector<std::pair<OString, OString>> entries;
  };
  const Section* Find(const OString& section) const;
  std::vector<Section> sections_;
};
