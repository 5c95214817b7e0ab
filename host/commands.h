// drvhost's command table. Each command lives in a cmd_*.cpp of its own and adds itself to the
// table with a static RegisterCommand object, so a new command needs no edit elsewhere. The
// command line is parsed with CLI11: each command is a subcommand that declares its own options.
#pragma once
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace drvhost {

// The options every command understands, given before or after the command name.
struct GlobalOptions {
  std::string moduleDir;  // --module-dir DIR: where the family modules are
  bool verbose = false;   // --verbose: requests and replies summarised, the modules' debug output and event log
};

// Declares the command's arguments and options on its subcommand and answers what runs the
// command once the line is parsed (the options are bound to storage the function owns).
using CommandSetup = std::function<int()> (*)(CLI::App& command, const GlobalOptions& global);

struct Command {
  const char* name;
  const char* description;  // one line, for --help
  CommandSetup setup;
};

struct RegisterCommand {
  RegisterCommand(const char* name, const char* description, CommandSetup setup);
};

const std::vector<Command>& Commands();

// A failure that ends the command: main prints "drvhost: " + what() and exits with status 1.
struct HostError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The folder of the drvhost executable, where the family modules are looked for (the current
// folder when the executable cannot be found).
std::filesystem::path ExecutableDir();

// Where a module file is looked for, in order: only in moduleDir when one is given, otherwise
// beside drvhost, then in ../lib beside it (the build tree's layout). Both module loaders use it,
// so a print and a configuration module always come from the same place.
std::vector<std::filesystem::path> ModuleCandidates(const std::string& fileName, const std::string& moduleDir);

// Parses drvhost's command line and runs the command: the exit status. Errors are one line on
// standard error ("drvhost: ..."): status 2 for the command line, 1 for a failed command.
int RunDrvhost(int argc, char** argv);

}  // namespace drvhost
