// drvhost's command table. Each command lives in a cmd_*.cpp of its own and adds itself to the
// table with a static RegisterCommand object, so a new command needs no edit elsewhere.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace drvhost {

// The arguments after the command name, and the options every command understands.
struct CommandArgs {
  std::vector<std::string> args;  // what is left after the global options were taken out
  std::string moduleDir;          // --module-dir DIR: where the family modules are
  bool verbose = false;           // --verbose: debug output of the modules to standard error
};

using CommandFn = int (*)(CommandArgs& args);

struct Command {
  const char* name;
  const char* usage;  // one line: arguments after the name
  CommandFn run;
};

struct RegisterCommand {
  RegisterCommand(const char* name, const char* usage, CommandFn run);
};

const std::vector<Command>& Commands();
const Command* FindCommand(const std::string& name);

// A failure that ends the command: main prints "drvhost: " + what() and exits with status 1.
struct HostError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Small argument helpers for commands: take "--name VALUE" (or "--name=VALUE") out of args.
// Returns false when absent; throws HostError when the value is missing.
bool TakeOption(std::vector<std::string>& args, const std::string& name, std::string& value);
bool TakeFlag(std::vector<std::string>& args, const std::string& name);
// Throws HostError naming the first argument that starts with "--" (an unknown option).
void RejectUnknownOptions(const std::vector<std::string>& args);

// The folder of the drvhost executable, where the family modules are looked for (the current
// folder when the executable cannot be found).
std::filesystem::path ExecutableDir();

// Where a module file is looked for, in order: only in moduleDir when one is given, otherwise
// beside drvhost, then in ../lib beside it (the build tree's layout). Both module loaders use it,
// so a print and a configuration module always come from the same place.
std::vector<std::filesystem::path> ModuleCandidates(const std::string& fileName, const std::string& moduleDir);

}  // namespace drvhost
