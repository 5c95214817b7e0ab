// drvhost: plays the framework for the family modules. "drvhost COMMAND ARGS..."; each command
// is registered by its own cmd_*.cpp.
#include <cstdio>
#include <exception>
#include <string>
#include <system_error>

#include "commands.h"

#include "korvane/driver_core/Debug.h"

namespace drvhost {

namespace {
std::vector<Command>& Table() {
  static std::vector<Command> table;
  return table;
}
}  // namespace

RegisterCommand::RegisterCommand(const char* name, const char* usage, CommandFn run) {
  Table().push_back(Command{name, usage, run});
}

const std::vector<Command>& Commands() { return Table(); }

const Command* FindCommand(const std::string& name) {
  for (const Command& c : Table())
    if (name == c.name) return &c;
  return nullptr;
}

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : self.parent_path();
}

std::vector<std::filesystem::path> ModuleCandidates(const std::string& fileName, const std::string& moduleDir) {
  if (!moduleDir.empty()) return {std::filesystem::path(moduleDir) / fileName};
  const std::filesystem::path here = ExecutableDir();
  return {(here / fileName).lexically_normal(), (here / ".." / "lib" / fileName).lexically_normal()};
}

bool TakeOption(std::vector<std::string>& args, const std::string& name, std::string& value) {
  const std::string withEq = name + "=";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == name) {
      if (i + 1 >= args.size()) throw HostError("option " + name + " needs a value");
      value = args[i + 1];
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i + 2));
      return true;
    }
    if (args[i].rfind(withEq, 0) == 0) {
      value = args[i].substr(withEq.size());
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == name) {
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

void RejectUnknownOptions(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a.size() > 1 && a[0] == '-') throw HostError("unknown option " + a);
}

}  // namespace drvhost

namespace {
void PrintUsage(std::FILE* to) {
  std::fprintf(to, "usage: drvhost COMMAND [ARGS...] [--module-dir DIR] [--verbose]\ncommands:\n");
  for (const drvhost::Command& c : drvhost::Commands())
    std::fprintf(to, "  %s %s\n", c.name, c.usage);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return 0;
  }
  const drvhost::Command* command = drvhost::FindCommand(name);
  if (!command) {
    std::fprintf(stderr, "drvhost: unknown command '%s' (try drvhost --help)\n", name.c_str());
    return 2;
  }
  try {
    drvhost::CommandArgs args;
    args.args.assign(argv + 2, argv + argc);
    drvhost::TakeOption(args.args, "--module-dir", args.moduleDir);
    args.verbose = drvhost::TakeFlag(args.args, "--verbose");
    if (args.verbose)
      korvane::SetDebugSink([](const OString& text) { std::fprintf(stderr, "%s\n", text.ToUtf8().c_str()); });
    return command->run(args);
  } catch (const drvhost::HostError& e) {
    std::fprintf(stderr, "drvhost: %s\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drvhost: %s: %s\n", name.c_str(), e.what());
  }
  return 1;
}
