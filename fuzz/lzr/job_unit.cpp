// Fuzz target: the bytes of a job unit handed to the LZR protocol object's Send, against a marker
// on the in-memory port and the manual clock that answers every line it gets. The first byte says
// whether it echoes the line first and whether it refuses lines beginning "MARK"; the rest is the
// unit.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include <string>
#include <vector>

#include "ProtocolInterface_LZR.h"
#include "korvane/config_base/Port.h"
#include "korvane/testkit/ManualClock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietDebug quiet;
  fuzz::Input in(data, size);
  korvane::testkit::ManualClock clock;
  korvane::MemoryPort port;
  const std::uint8_t options = in.Byte();
  std::string line;
  port.SetPeer([&](const std::uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      line.push_back(static_cast<char>(bytes[i]));
      if (bytes[i] != '\n' || line.find('\r') == std::string::npos) continue;
      std::string answer = (options & 1) ? line : std::string();
      answer += (options & 2) && line.rfind("MARK", 0) == 0 ? "ERROR 1\r\n" : "OK\r\n";
      port.Deliver(std::vector<std::uint8_t>(answer.begin(), answer.end()));
      line.clear();
    }
  });
  ProtocolInterface_LZR protocol;
  protocol.AttachPort(&port);
  const auto unit = in.Rest();
  std::uint32_t written = 7;
  const bool sent = protocol.Send(unit.data(), static_cast<std::uint32_t>(unit.size()), &written);
  if (unit.empty()) {
    FUZZ_CHECK(!sent);
  } else {
    FUZZ_CHECK(sent ? written == unit.size() : written == 0);
  }
  return 0;
}
