// printer-emulator: serves an emulated printer of one family on a loopback TCP port, one
// connection at a time. What the printer holds lives as long as the process; with --store-dir
// it is mirrored into that folder, and on exit (SIGINT, SIGTERM) it is listed on stdout.
//
//   printer-emulator [--family CODE] [--port N] [--store-dir DIR] [--silent] [--fault RULE]... [--quiet]
//                    [--trickle BYTES/MS] [--flood] [--close-after BYTES] [options of the family]
//
// --family picks the printer (TRV when not given). --port 0 (the default) picks a free port; the
// first line on stdout is "listening on HOST:PORT". Each request is logged on stderr.
// A fault rule applies to the next request (of COMMAND, when given):
//   noreply | late=MS | slow=MS | short=N | close | flood=N | the family's own kinds
//   (TRV: general=CODE | wrongnumber | wrongcommand)
// each optionally followed by @COMMAND (decimal, or a word of the family's), e.g. --fault close@1023.
// Connection faults, for the driver's side of the socket:
//   --trickle BYTES/MS   take at most BYTES from the driver every MS ms, with a small receive buffer
//   --flood              write unrequested bytes whenever no reply is due, and before each reply
//   --close-after BYTES  hang up the first connection once BYTES have come on it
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

[[noreturn]] void Usage(const std::string& problem) {
  std::fprintf(stderr, "printer-emulator: %s\n", problem.c_str());
  std::fprintf(stderr,
               "usage: printer-emulator [--family CODE] [--port N] [--store-dir DIR] [--silent] [--fault RULE]... "
               "[--quiet]\n"
               "       [--trickle BYTES/MS] [--flood] [--close-after BYTES] [options of the family]\n"
               "fault rules: noreply | late=MS | slow=MS | short=N | close | flood=N, then @COMMAND optionally\n");
  for (const emu::EmulatedFamily* family : emu::Families()) {
    std::fprintf(stderr, "family %s:\n", family->Code().c_str());
    if (!family->FaultUsage().empty()) std::fprintf(stderr, "  fault rules: %s\n", family->FaultUsage().c_str());
    std::string lines = family->OptionUsage();
    for (std::size_t at = 0; at < lines.size();) {
      const std::size_t end = std::min(lines.find('\n', at), lines.size());
      std::fprintf(stderr, "  %s\n", lines.substr(at, end - at).c_str());
      at = end + 1;
    }
  }
  std::exit(2);
}

emu::Fault ParseFault(const emu::EmulatedFamily& family, const std::string& rule) {
  std::string body = rule;
  emu::Fault fault;
  const auto at = body.find('@');
  if (at != std::string::npos) {
    unsigned long command = 0;
    std::uint32_t named = 0;
    if (emu::ParseDecimal(body.substr(at + 1), 65535, command))
      fault.command = static_cast<std::uint32_t>(command);
    else if (family.ParseCommand(body.substr(at + 1), named))
      fault.command = named;
    else
      Usage("bad command in fault '" + rule + "'");
    body = body.substr(0, at);
  }
  std::string kind = body;
  unsigned long arg = 0;
  const auto eq = body.find('=');
  if (eq != std::string::npos) {
    kind = body.substr(0, eq);
    if (!emu::ParseDecimal(body.substr(eq + 1), 600000, arg)) Usage("bad value in fault '" + rule + "'");
  }
  using K = emu::Fault;
  const auto value = static_cast<std::uint32_t>(arg);
  if (kind == "noreply") fault.kind = K::NoReply;
  else if (kind == "late") fault.kind = K::LateReply, fault.delayMs = value;
  else if (kind == "slow") fault.kind = K::SlowPieces, fault.delayMs = value, fault.pieceSize = 1;
  else if (kind == "short") fault.kind = K::ShortReply, fault.pieceSize = value;
  else if (kind == "close") fault.kind = K::Close;
  else if (kind == "flood") fault.kind = K::Flood, fault.pieceSize = value;
  else if (!family.ParseFault(kind, arg, fault)) Usage("unknown fault '" + rule + "'");
  return fault;
}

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
  std::vector<std::pair<std::string, std::string>> familyOptions;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--family") {
      familyCode = value();
    } else if (a == "--port") {
      if (!emu::ParseDecimal(value(), 65535, server.port)) Usage("bad port");
    } else if (a == "--store-dir") {
      server.storeDir = value();
    } else if (a == "--silent") {
      silent = true;
    } else if (a == "--quiet") {
      server.quiet = true;
    } else if (a == "--trickle") {
      const std::string v = value();
      const auto slash = v.find('/');
      if (slash == std::string::npos || !emu::ParseDecimal(v.substr(0, slash), 65536, server.trickleBytes) ||
          server.trickleBytes == 0 || !emu::ParseDecimal(v.substr(slash + 1), 60000, server.trickleMs))
        Usage("bad --trickle '" + v + "' (expected BYTES/MS)");
    } else if (a == "--flood") {
      server.flood = true;
    } else if (a == "--close-after") {
      if (!emu::ParseDecimal(value(), 0xFFFFFFFFul, server.closeAfter) || server.closeAfter == 0)
        Usage("bad --close-after");
    } else if (a == "--fault") {
      faultRules.push_back(value());
    } else if (AnyFamilyTakes(a)) {
      familyOptions.emplace_back(a, value());
    } else {
      Usage("unknown argument " + a);
    }
  }

  const emu::EmulatedFamily* family = emu::FindFamily(familyCode);
  if (!family) Usage("unknown family '" + familyCode + "'");
  std::unique_ptr<emu::EngineBase> engine = family->MakeEngine();
  for (const auto& [option, value] : familyOptions) {
    if (!family->TakesOption(option)) Usage(option + " is not an option of family " + familyCode);
    std::string problem;
    if (!family->ApplyOption(*engine, option, value, &problem)) Usage(problem);
  }
  engine->SetSilent(silent);
  for (const std::string& rule : faultRules) engine->InjectFault(ParseFault(*family, rule));
  return emu::Serve(*engine, server);
}
