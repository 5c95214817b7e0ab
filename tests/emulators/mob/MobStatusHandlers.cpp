// The status and information side of the emulated printer.
#include <algorithm>

#include "MobEngine.h"
#include "korvane/driver_core/ByteOrder.h"

namespace emu {
namespace {

// The upper 16 bits and the lower 16 bits form the pair written as 4/98 below: kFaultLevel,
// 0x40062, is 4 and 0x62 = 98.
constexpr std::uint32_t kState = 0x4009A;
constexpr std::uint32_t kFaultList = 0x7014F;
constexpr std::uint32_t kSelectedNumber = 0x40102;
constexpr std::uint32_t kMessageName = 0x40096;
constexpr std::uint32_t kCounters = 0x4016D;
constexpr std::uint32_t kFaultLevel = 0x40062;
constexpr std::uint32_t kSerialNumber = 0x4007C;
constexpr std::uint32_t kNozzleSize = 0x400E8;
constexpr std::uint32_t kHours = 0x4016E;
constexpr std::uint32_t kInk = 0x400C7;
constexpr std::uint32_t kMakeup = 0x400C8;
constexpr std::uint32_t kActiveStore = 0x40068;

// The overall count fills bytes 2051 to 2054; the last 8 bytes stay 0.
constexpr std::size_t kCountersSize = 2063;

MobReply Payload(Bytes bytes) { return MobReply{std::nullopt, std::move(bytes), false}; }

Bytes Word(std::uint16_t value) {
  Bytes out;
  korvane::AppendBE16(out, value);
  return out;
}

// A number set with --selected wins over the engine's selection, even after the driver selects
// another message.
std::uint16_t SelectedNumber(const MobEngine& e) { return e.info.selectedNumber.value_or(e.selected); }

MobReply State(MobEngine& e, const MobRequest&) {
  Bytes out;
  korvane::AppendBE32(out, e.info.state);
  return Payload(out);
}

// Flag, count, then per fault a 16-byte record: number, a byte, the level byte (0 here: the
// driver asks for it with 4/98), 12 unused bytes.
MobReply Faults(MobEngine& e, const MobRequest&) {
  // The count is a single byte, so entries past the 255th are left out. Three faults make 2 + 3 *
  // 16 = 50 bytes.
  const std::size_t n = std::min<std::size_t>(e.info.faults.size(), 255);
  Bytes out{static_cast<std::uint8_t>(e.info.faultLevels ? 1 : 0), static_cast<std::uint8_t>(n)};
  for (std::size_t i = 0; i < n; ++i) {
    korvane::AppendBE16(out, e.info.faults[i].number);
    // 2 bytes of number and 14 zeros make up the 16-byte record.
    out.insert(out.end(), 14, 0);
  }
  return Payload(out);
}

// The payload is the fault number. With duplicate entries the first one decides, and a fault that
// is not listed has level 0.
MobReply FaultLevel(MobEngine& e, const MobRequest& request) {
  const std::uint16_t number = korvane::ReadBE16(request.payload.data());
  for (const MobFaultEntry& f : e.info.faults)
    if (f.number == number) return Payload({f.level});
  return Payload({0});
}

// Payload 01: the selected message's number in one byte.
MobReply SelectedMessage(MobEngine& e, const MobRequest&) {
  // Only the low byte fits the reply: 258 would go out as 2.
  return Payload({static_cast<std::uint8_t>(SelectedNumber(e) & 0xFF)});
}

// Payload 01 and the number (16 bits): a 16-bit count and the name's units.
MobReply MessageName(MobEngine& e, const MobRequest& request) {
  // The number follows the leading byte, hence the + 1 and the length of 3 this handler is
  // installed with.
  const StoredMessage* message = e.Find(korvane::ReadBE16(request.payload.data() + 1));
  Bytes out;
  // A number the store lacks is answered with an empty name, count 0, and not with an error.
  const std::u16string name = message ? message->name : std::u16string();
  korvane::AppendBE16(out, static_cast<std::uint16_t>(name.size()));
  for (char16_t c : name) korvane::AppendBE16(out, static_cast<std::uint16_t>(c));
  return Payload(out);
}

// 2063 bytes: message k's count at 8k + 3, the overall count at 2051.
MobReply Counters(MobEngine& e, const MobRequest&) {
  // Zero-filled, so a message without a configured count reads as 0.
  Bytes out(kCountersSize, 0);
  // A count ends at byte 8k + 7. Message 255 takes bytes 2043 to 2046 and passes with 2047;
  // message 256 would start at 2051, on top of the overall count, and is skipped with 2055.
  for (const auto& [number, count] : e.info.printCounts)
    if (8u * number + 7 <= 2051) korvane::StoreBE32(out.data() + 8 * number + 3, count);
  korvane::StoreBE32(out.data() + 2051, e.info.overallPrintCount);
  return Payload(out);
}

// A length byte, then 16 bits per character: "AB" goes out as 02 00 41 00 42. The length byte
// limits the text to 255 characters.
MobReply SerialNumber(MobEngine& e, const MobRequest&) {
  const std::string& s = e.info.serialNumber;
  const std::size_t n = std::min<std::size_t>(s.size(), 255);
  Bytes out{static_cast<std::uint8_t>(n)};
  // Without the cast to unsigned char, a character above 0x7F could be sign-extended: 0xE9 would
  // become FFE9 and not 00E9.
  for (std::size_t i = 0; i < n; ++i) korvane::AppendBE16(out, static_cast<unsigned char>(s[i]));
  return Payload(out);
}

MobReply NozzleSize(MobEngine& e, const MobRequest&) { return Payload({0, e.info.nozzleCode}); }
MobReply Hours(MobEngine& e, const MobRequest&) { return Payload(Word(e.info.hoursRemaining)); }
MobReply Ink(MobEngine& e, const MobRequest&) { return Payload(Word(e.info.inkLevel)); }
MobReply Makeup(MobEngine& e, const MobRequest&) { return Payload(Word(e.info.makeupLevel)); }
MobReply ActiveStore(MobEngine& e, const MobRequest&) { return Payload({e.info.activeStore}); }

}  // namespace

// Fixed(n) gives the payload length of each request. FaultLevel and MessageName read their payload
// without a size check of their own, so a change to what they read must go with a change to the
// length here.
void InstallMobStatusHandlers(MobEngine& engine) {
  engine.Handle(kState, MobEngine::Fixed(0), State);
  engine.Handle(kFaultList, MobEngine::Fixed(0), Faults);
  engine.Handle(kFaultLevel, MobEngine::Fixed(2), FaultLevel);
  engine.Handle(kSelectedNumber, MobEngine::Fixed(1), SelectedMessage);
  engine.Handle(kMessageName, MobEngine::Fixed(3), MessageName);
  engine.Handle(kCounters, MobEngine::Fixed(1), Counters);
  engine.Handle(kSerialNumber, MobEngine::Fixed(0), SerialNumber);
  engine.Handle(kNozzleSize, MobEngine::Fixed(0), NozzleSize);
  engine.Handle(kHours, MobEngine::Fixed(0), Hours);
  engine.Handle(kInk, MobEngine::Fixed(0), Ink);
  engine.Handle(kMakeup, MobEngine::Fixed(0), Makeup);
  engine.Handle(kActiveStore, MobEngine::Fixed(0), ActiveStore);
}

}  // namespace emu
