// Fuzz target: a job unit of the print module (a select or pre-select command, or a file unit:
// header length, header XML, content) given to the TRV protocol object's Send outside the query
// and status modes. The in-memory printer confirms every packet. A file transfer that was
// confirmed must carry the unit's content unchanged, with lengths that add up; a unit that was
// not sent must have been refused before any byte went out.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ProtocolInterface_TRV.h"
#include "korvane/config_base/Port.h"
#include "korvane/testkit/ManualClock.h"

namespace {

std::uint64_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint64_t{b[at]} << 24) | (std::uint64_t{b[at + 1]} << 16) | (std::uint64_t{b[at + 2]} << 8) | b[at + 3];
}

// The file transfer packet: 7, number, 03 FF, then store, name and content each with a 32-bit
// length, then the content type.
void CheckFileTransfer(const std::vector<std::uint8_t>& packet, const std::uint8_t* content, std::size_t contentSize) {
  FUZZ_CHECK(packet.size() >= 17);
  FUZZ_CHECK(packet[0] == 7 && packet[2] == 0x03 && packet[3] == 0xFF);
  std::size_t at = 4;
  for (int field = 0; field < 3; ++field) {
    FUZZ_CHECK(at + 4 <= packet.size());
    const std::uint64_t n = Be32(packet, at);
    at += 4;
    FUZZ_CHECK(n <= packet.size() - at);
    if (field == 2) {
      FUZZ_CHECK(n == contentSize);
      FUZZ_CHECK(n == 0 || std::memcmp(packet.data() + at, content, contentSize) == 0);
    }
    at += static_cast<std::size_t>(n);
  }
  FUZZ_CHECK(at + 1 == packet.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietDebug quiet;
  korvane::testkit::ManualClock clock;
  korvane::MemoryPort port;
  port.SetPeer([&port](const std::uint8_t* bytes, std::size_t n) {
    if (n < 4) return;
    const std::uint8_t reply[5] = {static_cast<std::uint8_t>(bytes[0] + 1), bytes[1], bytes[2], bytes[3], 0};
    port.Deliver(reply, sizeof reply);
  });
  ProtocolInterface_TRV proto;
  proto.AttachPort(&port);

  std::uint32_t written = 0;
  bool sent = false;
  try {
    sent = proto.Send(data, static_cast<std::uint32_t>(size), &written);
  } catch (const PrinterException&) {
    // A unit too short for its identifier is refused by throwing.
    FUZZ_CHECK(size < 4);
    return 0;
  }
  const std::vector<std::uint8_t> out = port.Written();
  // The printer confirms everything, so a unit that failed was refused before anything went out.
  if (!sent) {
    FUZZ_CHECK(out.empty());
    return 0;
  }
  FUZZ_CHECK(written == size);
  const std::uint32_t command = (std::uint32_t{data[0]} << 16) | (std::uint32_t{data[2]} << 8) | data[3];
  if (command == 0x703F1 || command == 0x70405) {
    // A select command goes out as it came, with only its packet number filled in.
    FUZZ_CHECK(out.size() == size);
    FUZZ_CHECK(std::memcmp(out.data(), data, 1) == 0 && std::memcmp(out.data() + 2, data + 2, size - 2) == 0);
    return 0;
  }
  const std::uint64_t n = std::uint64_t{data[0]} | (std::uint64_t{data[1]} << 8) | (std::uint64_t{data[2]} << 16) |
                          (std::uint64_t{data[3]} << 24);
  CheckFileTransfer(out, data + 4 + n, size - 4 - static_cast<std::size_t>(n));
  return 0;
}
