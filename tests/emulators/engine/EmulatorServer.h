// Serves an engine of any family on a loopback TCP port, one connection at a time, until SIGINT
// or SIGTERM; then prints the engine's summary on stdout. The first line on stdout is
// "listening on 127.0.0.1:PORT". Each request is logged on stderr unless quiet; with a store
// folder, everything the printer keeps is mirrored into it, each file written whole or not at all.
#pragma once
#include <string>

#include "EngineBase.h"

namespace emu {

struct ServerOptions {
  unsigned long port = 0;  // 0: a free port
  std::string storeDir;
  bool quiet = false;
  // Connection faults, for the driver's side of the socket:
  unsigned long trickleBytes = 0;  // take at most this many bytes every trickleMs, with a small receive buffer
  unsigned long trickleMs = 0;
  bool flood = false;             // unrequested bytes whenever no reply is due, and before each reply
  unsigned long closeAfter = 0;   // hang up the first connection once this many bytes have come on it
};

// Answers the process's exit status: 0 after a stop signal, 1 when the port cannot be had.
int Serve(EngineBase& engine, ServerOptions options);

}  // namespace emu
