// Fuzz target: the MOB printer's status replies (state, fault list with levels, message name,
// selected message number, counters laid end to end) as the MOB communication interface parses
// them.
#include <cstddef>
#include <cstdint>

#include "CommunicationInterface_MOB.h"
#include "FaultStatusMap.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"
#include "korvane/config_base/StatusResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The module builds the fault map when it is loaded; the parser runs while it is.
  static const bool built = (FaultStatusMap::Build(), true);
  (void)built;
  fuzz::QuietDebug quiet;

  CommunicationInterface_MOB mob;
  CommunicationLayer::QueryCommand query;
  mob.BuildStatusQuery(query);
  const CommunicationLayer::QueryResponse reply(data, size);
  CommunicationLayer::StatusResponse status;
  const std::uint32_t used = mob.ParseStatusReply(query, reply, status);
  FUZZ_CHECK(used <= size);
  (void)status.CurrentSelectedJob.ToUtf8();
  return 0;
}
