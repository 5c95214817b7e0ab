/*
 * Holds INI text in memory as ordered sections of key and value pairs, looked up without regard to
 * case. Load reads a whole file and passes it to Parse, which stores each pair through Set, so
 * parsed and programmatic changes follow the same rules.
 */
#include "korvane/driver_core/IniFile.h"

#include <fstream>
#include <sstream>

namespace {
std::string TrimBlank(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
}  // namespace

const IniFile::Section* IniFile::Find(const OString& section) const {
  for (const auto& s : sections_)
    if (s.name.CompareNoCase(section) == 0) return &s;
  return nullptr;
}

bool IniFile::Parse(const std::string& text, OString* error) {
  // Earlier content goes first, and a bad line stops parsing with the sections read so far still
  // in place.
  sections_.clear();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  Section* current = nullptr;
  while (std::getline(in, line)) {
    ++number;
    // A UTF-8 byte order mark would otherwise hide a '[' or comment sign at the start of the first
    // line.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    std::string t = TrimBlank(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t[0] == '[') {
      if (t.back() != ']' || t.size() < 3) {
        if (error) *error = OString::Formatted("line %d: malformed section header", number);
        return false;
      }
      OString name = OString::FromUtf8(TrimBlank(t.substr(1, t.size() - 2)));
      // A repeated header reopens the earlier section instead of adding a second one.
      current = const_cast<Section*>(Find(name));
      if (!current) {
        sections_.push_back(Section{name, {}});
        current = &sections_.back();
      }
      continue;
    }
    // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c". An empty value is
    // accepted, an empty key is not.
    std::size_t eq = t.find('=');
    if (eq == std::string::npos || !current || TrimBlank(t.substr(0, eq)).empty()) {
      if (error)
        *error = OString::Formatted("line %d: %s", number,
                                    current ? "expected key=value" : "key outside a section");
      return false;
    }
    Set(current->name, OString::FromUtf8(TrimBlank(t.substr(0, eq))), OString::FromUtf8(TrimBlank(t.substr(eq + 1))));
  }
  return true;
}

bool IniFile::Load(const std::string& path, OString* error) {
  std::ifstream f(path, std::ios::binary);
  // A file that cannot be opened leaves the current content untouched, since Parse has not run
  // yet.
  if (!f) {
    if (error) *error = OString::FromUtf8("cannot open " + path);
    return false;
  }
  std::ostringstream s;
  s << f.rdbuf();
  OString inner;
  if (!Parse(s.str(), &inner)) {
    if (error) *error = OString::FromUtf8(path + ": ") + inner;
    return false;
  }
  return true;
}

bool IniFile::HasSection(const OString& section) const { return Find(section) != nullptr; }

std::optional<OString> IniFile::Get(const OString& section, const OString& key) const {
  const Section* s = Find(section);
  if (!s) return std::nullopt;
  for (const auto& e : s->entries)
    if (e.first.CompareNoCase(key) == 0) return e.second;
  return std::nullopt;
}

std::vector<OString> IniFile::Sections() const {
  std::vector<OString> names;
  for (const auto& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<OString> IniFile::Keys(const OString& section) const {
  std::vector<OString> keys;
  if (const Section* s = Find(section))
    for (const auto& e : s->entries) keys.push_back(e.first);
  return keys;
}

// Creates the section if needed. An existing key gets the new value but keeps its first spelling
// and position.
void IniFile::Set(const OString& section, const OString& key, const OString& value) {
  Section* s = const_cast<Section*>(Find(section));
  if (!s) {
    sections_.push_back(Section{section, {}});
    s = &sections_.back();
  }
  for (auto& e : s->entries)
    if (e.first.CompareNoCase(key) == 0) { e.second = value; return; }
  s->entries.emplace_back(key, value);
}
