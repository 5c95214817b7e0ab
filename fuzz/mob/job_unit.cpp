// Fuzz target: a job unit given to the MOB protocol object's Send, as drvhost send hands it over.
// A printer on the in-memory port answers every packet that reaches it with a reply of its type
// + 1, number 1, its command and the number 1 (so the download dialogue runs to its end).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ProtocolInterface_MOB.h"
#include "korvane/config_base/Port.h"
#include "korvane/testkit/ManualClock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietDebug quiet;
  korvane::testkit::ManualClock clock;
  korvane::MemoryPort port;
  port.SetPeer([&port](const std::uint8_t* packet, std::size_t n) {
    if (n < 4) return;
    port.Deliver(std::vector<std::uint8_t>{static_cast<std::uint8_t>(packet[0] + 1), 1, packet[2], packet[3], 0, 1});
  });
  ProtocolInterface_MOB proto;
  proto.AttachPort(&port);
  std::uint32_t written = 0;
  try {
    if (proto.Send(data, static_cast<std::uint32_t>(size), &written)) FUZZ_CHECK(written == size);
    else FUZZ_CHECK(written == 0);
  } catch (const PrinterException&) {
    FUZZ_CHECK(false);  // a message document never makes a short packet
  }
  return 0;
}
