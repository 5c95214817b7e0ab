// The message store of the emulated printer: name lookup, delete, next free number, download,
// pre-select and select.
#include "MobEngine.h"
#include "korvane/driver_core/ByteOrder.h"

namespace emu {
namespace {

constexpr std::uint32_t kNumberOfName = 0x70147;
constexpr std::uint32_t kDelete = 0x7003F;
constexpr std::uint32_t kNextFree = 0x7003C;
constexpr std::uint32_t kDownload = 0x7003B;
constexpr std::uint32_t kPreSelect = 0x70152;
constexpr std::uint32_t kSelect = 0x70014;

constexpr std::uint8_t kFunctionError = 7;

Bytes Word(std::uint16_t value) {
  Bytes out;
  korvane::AppendBE16(out, value);
  return out;
}

// Payload: a 16-bit unit count n, n big-endian units (the last one 0), then 01.
PacketEngine::Framer NameFramer() {
  return [](const std::uint8_t* p, std::size_t length) -> std::optional<std::size_t> {
    if (length < 2) return std::nullopt;
    return 2 + 2 * std::size_t{korvane::ReadBE16(p)} + 1;
  };
}

// Payload: 01, the store-mode byte, the document length (32 bits), the document.
PacketEngine::Framer DownloadFramer() {
  return [](const std::uint8_t* p, std::size_t length) -> std::optional<std::size_t> {
    if (length < 6) return std::nullopt;
    return 6 + std::size_t{korvane::ReadBE32(p + 2)};
  };
}

std::u16string RequestName(const MobRequest& request) {
  const Bytes& p = request.payload;
  const std::size_t n = korvane::ReadBE16(p.data());
  std::u16string name;
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t unit = static_cast<char16_t>(korvane::ReadBE16(p.data() + 2 + 2 * i));
    if (unit == 0) break;
    name += unit;
  }
  return name;
}

MobReply NumberOfName(MobEngine& engine, const MobRequest& request) {
  return MobReply{std::nullopt, Word(engine.NumberOf(RequestName(request))), false};
}

MobReply Delete(MobEngine& engine, const MobRequest& request) {
  const std::uint16_t number = korvane::ReadBE16(request.payload.data() + 1);
  if (!engine.Find(number)) return MobReply::General(kFunctionError);
  engine.Delete(number);
  return MobReply{std::nullopt, {}, false};
}

MobReply NextFree(MobEngine& engine, const MobRequest&) {
  return MobReply{std::nullopt, Word(engine.NextFree()), false};
}

// The document goes under the number in its byte 1; its name is read in the document's byte
// order (byte 2 bit 7: big-endian). A document without a name or a number is refused.
MobReply Download(MobEngine& engine, const MobRequest& request) {
  const Bytes& p = request.payload;
  Bytes document(p.begin() + 6, p.end());
  if (document.size() < 5 || document[1] == 0) return MobReply::General(kFunctionError);
  const bool bigEndian = (document[2] & 0x80) != 0;
  std::u16string name;
  std::size_t at = 3;
  for (;; at += 2) {
    if (at + 2 > document.size()) return MobReply::General(kFunctionError);
    const char16_t unit = static_cast<char16_t>(bigEndian ? korvane::ReadBE16(document.data() + at)
                                                          : korvane::ReadLE16(document.data() + at));
    if (unit == 0) break;
    name += unit;
  }
  const std::uint16_t number = document[1];
  engine.StoreMessage(number, StoredMessage{name, std::move(document)});
  return MobReply{std::nullopt, Word(number), false};
}

MobReply PreSelect(MobEngine& engine, const MobRequest& request) {
  engine.preSelects.push_back(request.payload[0]);
  return MobReply{std::nullopt, {}, false};
}

// Payload: 01 01, then the message number (16 bits); refused for a number the store lacks.
MobReply Select(MobEngine& engine, const MobRequest& request) {
  const std::uint16_t number = korvane::ReadBE16(request.payload.data() + 2);
  if (!engine.Find(number)) return MobReply::General(kFunctionError);
  engine.Select(number);
  return MobReply{std::nullopt, {}, false};
}

}  // namespace

void InstallMobStoreHandlers(MobEngine& engine) {
  engine.Handle(kNumberOfName, NameFramer(), NumberOfName);
  engine.Handle(kDelete, MobEngine::Fixed(3), Delete);
  engine.Handle(kNextFree, MobEngine::Fixed(1), NextFree);
  engine.Handle(kDownload, DownloadFramer(), Download);
  engine.Handle(kPreSelect, MobEngine::Fixed(1), PreSelect);
  engine.Handle(kSelect, MobEngine::Fixed(4), Select);
}

}  // namespace emu
