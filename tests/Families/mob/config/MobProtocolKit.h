// The MOB protocol object against the emulated MOB printer over the in-memory port, on the manual
// clock, and message documents laid out as the print module writes them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MemoryPeer.h"
#include "MobEngine.h"
#include "ProtocolInterface_MOB.h"
#include "korvane/config_base/Port.h"
#include "korvane/testkit/DebugCapture.h"
#include "korvane/testkit/ManualClock.h"

namespace mobkit {

using Bytes = std::vector<BYTE>;

// A message document: download mode, slot 0, store mode, the name (UTF-16, little-endian unless
// bigEndian, which also sets bit 7 of the store mode), the 27-byte settings block and the offset,
// height and width fields.
inline Bytes Document(BYTE downloadMode, BYTE storeMode, const std::u16string& name, bool bigEndian = false) {
  Bytes d{downloadMode, 0, static_cast<BYTE>(storeMode | (bigEndian ? 0x80 : 0))};
  auto unit = [&](char16_t c) {
    if (bigEndian) {
      d.push_back(static_cast<BYTE>(c >> 8));
      d.push_back(static_cast<BYTE>(c & 0xFF));
    } else {
      d.push_back(static_cast<BYTE>(c & 0xFF));
      d.push_back(static_cast<BYTE>(c >> 8));
    }
  };
  for (char16_t c : name) unit(c);
  unit(0);
  const BYTE settings[27] = {0x0A, 0, 0, 0, 0, 0x0A, 0x0A, 0, 0, 0x0A, 0, 0, 0, 0, 0x0A, 0x0A, 0, 0, 1};
  d.insert(d.end(), settings, settings + 27);
  const BYTE fields[] = {0x1B, 0, 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0x1B, 0, 'V', 0, 0, 0x1B, 0, 'Q', 0};
  d.insert(d.end(), fields, fields + sizeof fields);
  return d;
}

inline emu::Fault Fault(emu::Fault::Kind kind, std::optional<std::uint32_t> command = std::nullopt,
                        std::uint32_t delayMs = 0, std::uint32_t pieceSize = 1, std::uint8_t code = 0) {
  emu::Fault f;
  f.kind = kind;
  f.command = command;
  f.delayMs = delayMs;
  f.pieceSize = pieceSize;
  f.code = code;
  return f;
}

// Requests as "type/command" texts, in the order the printer took them.
inline std::vector<std::string> Requests(const emu::MobEngine& engine, std::size_t from = 0) {
  std::vector<std::string> out;
  const auto& all = engine.Requests();
  for (std::size_t i = from; i < all.size(); ++i)
    out.push_back(std::to_string(all[i].type) + "/" + std::to_string(all[i].command));
  return out;
}

const Bytes kStatusQuery{4, 1, 0, 0x9A, 7, 1, 1, 0x4F, 4, 1, 1, 2, 1, 4, 1, 1, 0x6D, 0};

struct Rig {
  korvane::testkit::ManualClock clock;
  korvane::MemoryPort port;
  emu::MobEngine engine;
  ProtocolInterface_MOB proto;
  korvane::testkit::DebugCapture debug;

  Rig() {
    emu::AttachToMemoryPort(engine, port);
    proto.AttachPort(&port);
  }
  bool Send(const Bytes& unit, std::uint32_t* written = nullptr) {
    return proto.Send(unit.data(), static_cast<std::uint32_t>(unit.size()), written);
  }
  // One status exchange as the port monitor runs it; answers the replies Receive handed out.
  Bytes Status(bool* sent = nullptr) {
    proto.OnPreStatus();
    std::uint32_t w = 0;
    const bool ok = proto.Send(kStatusQuery.data(), static_cast<std::uint32_t>(kStatusQuery.size()), &w);
    if (sent) *sent = ok;
    Bytes all;
    std::vector<BYTE> buffer(65536);
    std::uint32_t read = 0;
    while (proto.Receive(buffer.data(), static_cast<std::uint32_t>(buffer.size()), &read) && read > 0)
      all.insert(all.end(), buffer.begin(), buffer.begin() + read);
    proto.OnPostStatus();
    return all;
  }
  std::uint64_t Now() { return clock.NowMs(); }
};

}  // namespace mobkit
