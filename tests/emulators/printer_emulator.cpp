// printer-emulator: serves an emulated printer of one family on a loopback TCP port, one
// connection at a time. What the printer holds lives as long as the process; with --store-dir
// it is mirrored into that folder, and on exit (SIGINT, SIGTERM) it is listed on stdout.
// printer-emulator --help prints every option; the options take one syntax throughout: a pair is
// A:B, a list is A,B,..., a fault rule is KIND[=VALUE][@COMMAND].
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EmulatedFamily.h"
#include "EmulatorServer.h"

namespace {

// The general options are fixed text; the part on families is built at each call from the families
// registered, so a new family shows up without a change here.
std::string UsageText() {
  std::string text =
      "usage: printer-emulator [OPTION]... [OPTION OF THE FAMILY]...\n"
      "Serves an emulated printer on 127.0.0.1, one connection at a time. The first line on standard output is\n"
      "\"listening on 127.0.0.1:PORT\"; each request is logged on standard error; on SIGINT or SIGTERM what the\n"
      "printer stored is listed on standard output.\n"
      "\n"
      "  --family CODE          the printer's family (default TRV)\n"
      "  --port N               the port to listen on (default 0: a free port)\n"
      "  --store-dir DIR        mirror what the printer stores into DIR\n"
      "  --quiet                do not log requests\n"
      "  --silent               read requests but never answer\n"
      "  --fault RULE           a fault for the next request (of COMMAND, when given); may repeat, in order\n"
      "  --trickle BYTES:MS     take at most BYTES from the driver every MS ms, through a small receive buffer\n"
      "  --flood                write unrequested bytes whenever no reply is due, and before each reply\n"
      "  --close-after BYTES    hang up the first connection once BYTES have come on it\n"
      "  --help                 this text\n"
      "\n"
      "Fault rules, KIND[=VALUE][@COMMAND] (COMMAND decimal, e.g. noreply@1023):\n"
      "  noreply                no reply\n"
      "  late=MS                the reply MS ms late\n"
      "  slow=MS                the reply's header at once, then its payload one byte every MS ms\n"
      "  short=N                the header and only the first N payload bytes\n"
      "  close                  hang up instead of replying\n"
      "  flood=N                N unrequested bytes in place of the reply\n";
  for (const emu::EmulatedFamily* family : emu::Families()) {
    text += "\nFamily " + family->Code() + ":\n";
    if (!family->FaultUsage().empty()) text += "  fault rules: " + family->FaultUsage() + "\n";
    std::string lines = family->OptionUsage();
    // For the last line find returns npos, which min turns into the text's size; at then passes
    // the size and the loop ends. "ab\ncd" gives 0 to 2, then 3 to 5, then at = 6. An empty text
    // writes no lines.
    for (std::size_t at = 0; at < lines.size();) {
      const std::size_t end = std::min(lines.find('\n', at), lines.size());
      text += "  " + lines.substr(at, end - at) + "\n";
      at = end + 1;
    }
  }
  return text;
}

// A bad command line: one line, and where the usage is.
[[noreturn]] void Usage(const std::string& problem) {
  // Ends the process with status 2. As it never returns, callers need no error path after it: main
  // uses family without another null check.
  std::fprintf(stderr, "printer-emulator: %s (try printer-emulator --help)\n", problem.c_str());
  std::exit(2);
}

// Takes the rule apart from its end. "late=500@1023" first yields command 1023 and leaves
// "late=500", which splits into kind "late" and value 500. A bad rule ends the process through
// Usage.
emu::Fault ParseFault(const emu::EmulatedFamily& family, const std::string& rule) {
  std::string body = rule;
  emu::Fault fault;
  const auto at = body.find('@');
  if (at != std::string::npos) {
    unsigned long command = 0;
    std::uint32_t named = 0;
    // A decimal number up to 65535 is taken as it is; anything else gets a second chance as a
    // command in the family's own notation.
    if (emu::ParseDecimal(body.substr(at + 1), 65535, command))
      fault.command = static_cast<std::uint32_t>(command);
    else if (family.ParseCommand(body.substr(at + 1), named))
      fault.command = named;
    else
      Usage("bad command in fault '" + rule + "'");
    // Cut off before '=' is looked for, so the value does not include the command.
    body = body.substr(0, at);
  }
  std::string kind = body;
  unsigned long arg = 0;
  const auto eq = body.find('=');
  if (eq != std::string::npos) {
    kind = body.substr(0, eq);
    // One limit serves all kinds; for a delay, 600000 ms is ten minutes. Without '=' the value
    // stays 0, so plain "late" means a delay of 0 ms.
    if (!emu::ParseDecimal(body.substr(eq + 1), 600000, arg)) Usage("bad value in fault '" + rule + "'");
  }
  using K = emu::Fault;
  const auto value = static_cast<std::uint32_t>(arg);
  // The general kinds are tried first, so a family cannot redefine one of these names. The same
  // field pieceSize means bytes per step for slow, payload bytes kept for short and bytes sent for
  // flood.
  if (kind == "noreply") fault.kind = K::NoReply;
  else if (kind == "late") fault.kind = K::LateReply, fault.delayMs = value;
  else if (kind == "slow") fault.kind = K::SlowPieces, fault.delayMs = value, fault.pieceSize = 1;
  else if (kind == "short") fault.kind = K::ShortReply, fault.pieceSize = value;
  else if (kind == "close") fault.kind = K::Close;
  else if (kind == "flood") fault.kind = K::Flood, fault.pieceSize = value;
  else if (!family.ParseFault(kind, arg, fault)) Usage("unknown fault '" + rule + "'");
  return fault;
}

// Asks every family, because --family may come after the family's options on the command line.
// main checks later that the chosen family is the one that takes them.
bool AnyFamilyTakes(const std::string& option) {
  for (const emu::EmulatedFamily* family : emu::Families())
    if (family->TakesOption(option)) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  emu::ServerOptions server;
  std::string familyCode = "TRV";
  bool silent = false;
  std::vector<std::string> faultRules;
  // Held back in command line order until the engine exists.
  std::vector<std::pair<std::string, std::string>> familyOptions;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves i on, so the loop does not read the value as an option. The next argument is taken
    // whatever it looks like, even if it begins with dashes.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      // Answers on the spot. Arguments after --help are not looked at, but a bad one before it has
      // already ended the run.
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    } else if (a == "--family") {
      familyCode = value();
    } else if (a == "--port") {
      if (!emu::ParseDecimal(value(), 65535, server.port)) Usage("bad --port (expected a number 0 to 65535)");
    } else if (a == "--store-dir") {
      server.storeDir = value();
    } else if (a == "--silent") {
      silent = true;
    } else if (a == "--quiet") {
      server.quiet = true;
    } else if (a == "--trickle") {
      // BYTES:MS, as every pair; BYTES/MS, the first form, is still taken.
      const std::string v = value();
      // "100:50" means 100 bytes every 50 ms. The test for a missing separator has to come first,
      // since the substr calls below rely on colon. 0 bytes is refused, while 0 ms is allowed.
      const auto colon = v.find_first_of(":/");
      if (colon == std::string::npos || !emu::ParseDecimal(v.substr(0, colon), 65536, server.trickleBytes) ||
          server.trickleBytes == 0 || !emu::ParseDecimal(v.substr(colon + 1), 60000, server.trickleMs))
        Usage("bad --trickle '" + v + "' (expected BYTES:MS)");
    } else if (a == "--flood") {
      server.flood = true;
    } else if (a == "--close-after") {
      if (!emu::ParseDecimal(value(), 0xFFFFFFFFul, server.closeAfter) || server.closeAfter == 0)
        Usage("bad --close-after (expected a number of bytes, at least 1)");
    } else if (a == "--fault") {
      faultRules.push_back(value());
    } else if (AnyFamilyTakes(a)) {
      // Comes after the general options, which therefore win if a family uses the same name.
      familyOptions.emplace_back(a, value());
    } else {
      Usage("unknown argument " + a);
    }
  }

  // Looked up only after the whole command line is read, so --family can stand anywhere.
  const emu::EmulatedFamily* family = emu::FindFamily(familyCode);
  if (!family) Usage("unknown family '" + familyCode + "'");
  std::unique_ptr<emu::EngineBase> engine = family->MakeEngine();
  // Order matters for repeated options: with the MOB family a second --state replaces the first,
  // while each --fault-entry adds one.
  for (const auto& [option, value] : familyOptions) {
    // Catches an option that passed AnyFamilyTakes because of another family, for instance when
    // --family was left out and TRV applies.
    if (!family->TakesOption(option)) Usage(option + " is not an option of family " + familyCode);
    std::string problem;
    if (!family->ApplyOption(*engine, option, value, &problem)) Usage(problem);
  }
  engine->SetSilent(silent);
  // Rules are parsed only now because the family may know further kinds and command names. They
  // are injected in the order given.
  for (const std::string& rule : faultRules) engine->InjectFault(ParseFault(*family, rule));
  // Serve works on the engine that main owns, and its result becomes the exit status.
  return emu::Serve(*engine, server);
}
