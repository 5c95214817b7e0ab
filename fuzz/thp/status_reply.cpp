// Fuzz target: a THP printer's status reply, as the raw route reads it (IsQueryComplete after
// every byte, the reply ending at the first ETB) and the communication interface parses it.
#include <cstddef>
#include <cstdint>

#include "CommunicationInterface_THP.h"
#include "FuzzCheck.h"
#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"
#include "korvane/config_base/StatusResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CommunicationInterface_THP thp;
  CommunicationLayer::QueryCommand query;
  thp.BuildStatusQuery(query);
  CommunicationLayer::QueryResponse reply;
  for (std::size_t i = 0; i < size; ++i) {
    reply.Append(data + i, 1);
    if (thp.IsQueryComplete(query, reply) == 1) break;
  }
  CommunicationLayer::StatusResponse status;
  const std::uint32_t used = thp.ParseStatusReply(query, reply, status);
  FUZZ_CHECK(used == 0 || used == static_cast<std::uint32_t>(reply.GetLength()));
  FUZZ_CHECK(status.GetStatusCodes().size() == (used == 0 ? 0u : 1u));
  return 0;
}
