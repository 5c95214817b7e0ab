// A built module as the framework meets it: loaded with dlopen for the life of the object, and
// the names its dynamic symbol table defines.
#pragma once
#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "korvane/driver_core/ModuleLibrary.h"

namespace korvane::testkit {

// Loaded with dlopen for the life of the object: IsLoaded, Error, Get<F>(name), Close.
using LoadedModule = korvane::ModuleLibrary;

// The names of the defined global (and weak) symbols of an ELF64 file's dynamic symbol table;
// empty when the file is no such file.
inline std::set<std::string> DefinedDynamicSymbols(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> names;
  auto fits = [&](std::size_t offset, std::size_t size) { return offset <= file.size() && size <= file.size() - offset; };
  if (!fits(0, sizeof(Elf64_Ehdr)) || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0) return names;
  Elf64_Ehdr eh;
  std::memcpy(&eh, file.data(), sizeof eh);
  if (eh.e_shentsize < sizeof(Elf64_Shdr) || !fits(eh.e_shoff, std::size_t{eh.e_shnum} * eh.e_shentsize)) return names;
  auto section = [&](std::size_t i) {
    Elf64_Shdr sh;
    std::memcpy(&sh, file.data() + eh.e_shoff + i * eh.e_shentsize, sizeof sh);
    return sh;
  };
  for (std::size_t i = 0; i < eh.e_shnum; ++i) {
    const Elf64_Shdr sh = section(i);
    if (sh.sh_type != SHT_DYNSYM || sh.sh_link >= eh.e_shnum || !fits(sh.sh_offset, sh.sh_size)) continue;
    const Elf64_Shdr strings = section(sh.sh_link);
    if (!fits(strings.sh_offset, strings.sh_size)) continue;
    for (std::size_t off = 0; off + sizeof(Elf64_Sym) <= sh.sh_size; off += sizeof(Elf64_Sym)) {
      Elf64_Sym sym;
      std::memcpy(&sym, file.data() + sh.sh_offset + off, sizeof sym);
      const int bind = ELF64_ST_BIND(sym.st_info);
      if (sym.st_shndx == SHN_UNDEF || sym.st_name == 0 || sym.st_name >= strings.sh_size) continue;
      if (bind != STB_GLOBAL && bind != STB_WEAK) continue;
      const char* name = file.data() + strings.sh_offset + sym.st_name;
      names.insert(std::string(name, strnlen(name, strings.sh_size - sym.st_name)));
    }
  }
  return names;
}

}  // namespace korvane::testkit
