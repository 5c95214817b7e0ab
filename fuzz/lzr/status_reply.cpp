// Fuzz target: the marker's four status reply lines as the LZR communication interface parses
// them.
#include <cstddef>
#include <cstdint>

#include "CommunicationInterface_LZR.h"
#include "FuzzCheck.h"
#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"
#include "korvane/config_base/StatusResponse.h"

// The status object is new for each input, so the code count checked below comes from one parse
// alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CommunicationInterface_LZR lzr;
  CommunicationLayer::QueryCommand query;
  lzr.BuildStatusQuery(query);
  const CommunicationLayer::QueryResponse reply(data, size);
  CommunicationLayer::StatusResponse status;
  const std::uint32_t used = lzr.ParseStatusReply(query, reply, status);
  // The parser must consume every byte, even of malformed input; a 5-byte reply has to return 5.
  FUZZ_CHECK(used == size);
  // An empty reply may leave any number of codes; one byte already demands exactly one.
  FUZZ_CHECK(size == 0 || status.GetStatusCodes().size() == 1);
  (void)status.CurrentSelectedJob.ToUtf8();
  (void)status.StatusText.ToUtf8();
  return 0;
}
