/*
 * Collects commands into one shared table, then parses the command line against it and runs the
 * chosen command. RegisterCommand objects fill the table while static objects are constructed,
 * before main calls RunDrvhost. There each entry's setup declares options on a subcommand and
 * returns a function, which is called after a successful parse. Failures travel as exceptions to
 * the handlers at the end, which turn them into a line on standard error and an exit status.
 */
#include "commands.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <system_error>

#include <CLI/CLI.hpp>

#include "korvane/driver_core/Debug.h"
#include "korvane/driver_core/ModuleLibrary.h"
#include "names.h"

namespace drvhost {

namespace {
// The table is a local static, built on the first call, so a RegisterCommand in another source
// file can add to it whatever the order in which static objects are constructed.
std::vector<Command>& Table() {
  static std::vector<Command> table;
  return table;
}

// A command-line error: main prints it as one line and exits with status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
}  // namespace

RegisterCommand::RegisterCommand(const char* name, const char* description, CommandSetup setup) {
  Table().push_back(Command{name, description, setup});
}

const std::vector<Command>& Commands() { return Table(); }

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  // The link names the running executable even when it was started through PATH. The error_code
  // overload reports failure in ec instead of throwing.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : self.parent_path();
}

std::vector<std::filesystem::path> ModuleCandidates(const std::string& fileName, const std::string& moduleDir) {
  if (!moduleDir.empty()) return {std::filesystem::path(moduleDir) / fileName};
  const std::filesystem::path here = ExecutableDir();
  // Normalising works on the text alone: /opt/bin/../lib/x becomes /opt/lib/x, without touching
  // the disk.
  return {(here / fileName).lexically_normal(), (here / ".." / "lib" / fileName).lexically_normal()};
}

int RunDrvhost(int argc, char** argv) {
  CLI::App app("drvhost: plays the framework for the family modules", "drvhost");
  GlobalOptions global;
  app.add_option("--module-dir", global.moduleDir, "where the family modules are (default: beside drvhost)")
      ->type_name("DIR");
  app.add_flag("--verbose", global.verbose,
               "on standard error: each request to the printer and its reply summarised (message, packet "
               "number, length), the modules' debug output and the event log; drvhost status also prints the "
               "raw status codes");
  // Zero commands are allowed, so that a bare "drvhost" reaches the help text and status 2 at the
  // end.
  app.require_subcommand(0, 1);
  app.allow_extras();  // a word that names no command is reported below, as an unknown command

  std::vector<std::pair<CLI::App*, std::function<int()>>> commands;
  for (const Command& c : Table()) {
    CLI::App* sub = app.add_subcommand(c.name, c.description);
    sub->fallthrough();   // the global options also after the command name
    sub->allow_extras();  // unknown options are reported below in one line
    // Setup runs for every command before anything is parsed, so global still holds its defaults
    // here. A command must read it when it runs, not during setup.
    commands.emplace_back(sub, c.setup(*sub, global));
  }

  std::string name;
  try {
    try {
      // The help exceptions derive from ParseError, so they are caught first; otherwise a request
      // for help would be reported as a usage error.
      app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
      return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
      return app.exit(e);
    } catch (const CLI::ParseError& e) {
      throw UsageError(e.what());
    }
    for (auto& [sub, run] : commands) {
      if (!sub->parsed()) continue;
      name = sub->get_name();
      // The argument true also gathers what the subcommands left over. The first leftover ends the
      // run: "-x" is an unknown option, while a lone "-" counts as an argument.
      for (const std::string& extra : app.remaining(true)) {
        if (extra.size() > 1 && extra[0] == '-') throw UsageError("unknown option " + extra);
        throw UsageError(name + " takes no argument '" + extra + "'");
      }
      if (global.verbose)
        korvane::SetDebugSink([](const OString& text) { std::fprintf(stderr, "%s\n", text.ToUtf8().c_str()); });
      return run();
    }
    if (!app.remaining().empty())
      throw UsageError("unknown command '" + app.remaining().front() + "' (try drvhost --help)");
    std::fputs(app.help().c_str(), stderr);
    return 2;
  } catch (const UsageError& e) {
    std::fprintf(stderr, "drvhost: %s\n", Printable(e.what()).c_str());
    return 2;
  } catch (const HostError& e) {
    // Names quoted in the line may hold control characters: escaped, the line stays one line.
    std::fprintf(stderr, "drvhost: %s\n", Printable(e.what()).c_str());
  } catch (const korvane::ModuleError& e) {
    std::fprintf(stderr, "drvhost: %s\n", Printable(e.what()).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drvhost: %s: %s\n", name.c_str(), Printable(e.what()).c_str());
  }
  // Reached from the three handlers after the UsageError one. HostError is also a std::exception,
  // so its handler must stay ahead of the general one.
  return 1;
}

}  // namespace drvhost
