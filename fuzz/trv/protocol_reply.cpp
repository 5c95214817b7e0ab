// Fuzz target: what a TRV printer answers, read by the TRV protocol object through the in-memory
// port on the manual clock. The first byte picks the exchange (the information queries, the
// status exchange, a select command, the pre-select command, a label unit, the clock command);
// the rest scripts the printer (PacketPrinter.h), a chunk with bit 4 coming 200 times over, for
// answers larger than the reply buffer. The replies that come through go on to the parsers the
// framework hands them to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CommunicationInterface_TRV.h"
#include "FaultStatusMap.h"
#include "IntercommFileHeader.h"
#include "PacketPrinter.h"
#include "ProtocolInterface_TRV.h"
#include "TrvQuery.h"

namespace {

using Bytes = std::vector<BYTE>;

using fuzz::kReceiveBuffer;
using fuzz::PacketPrinter;
using fuzz::StatusExchange;

Bytes LabelUnit() {
  static const std::string content = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<label name=\"ABC\"/>\n";
  OBuffer<BYTE> text;
  WriteIntercommFileHeader(IntercommFileHeader(1, "\\[DefaultStore]\\Labels", "ABC.lbl"), text);
  const auto n = static_cast<std::uint32_t>(text.GetSize());
  Bytes unit{BYTE(n), BYTE(n >> 8), BYTE(n >> 16), BYTE(n >> 24)};
  unit.insert(unit.end(), text.GetData(), text.GetData() + n);
  unit.insert(unit.end(), content.begin(), content.end());
  // Padded to the smallest unit the protocol object sends.
  while (unit.size() < ProtocolInterface_TRV::MinimumJobUnit) unit.push_back(' ');
  return unit;
}

Bytes SelectCommand() {
  const std::string store = "\\[DefaultStore]\\Labels", name = "ABC.lbl";
  Bytes b{7, 0, 0x03, 0xF1, 0, 0, 0, BYTE(store.size())};
  b.insert(b.end(), store.begin(), store.end());
  b.insert(b.end(), {0, 0, 0, BYTE(name.size())});
  b.insert(b.end(), name.begin(), name.end());
  return b;
}

// Each information request goes out and its reply is read, as the framework's query batch does.
void Queries(ProtocolInterface_TRV& proto) {
  TrvQuery query(nullptr, nullptr, nullptr);
  Bytes buffer(kReceiveBuffer);
  OBuffer<BYTE> packet;
  proto.OnPreQuery();
  auto ask = [&](DWORD message) -> Bytes {
    query.BuildRequest(packet, message);
    std::uint32_t written = 0;
    proto.Send(packet.GetData(), static_cast<std::uint32_t>(packet.GetSize()), &written);
    std::uint32_t read = 0;
    if (!proto.Receive(buffer.data(), kReceiveBuffer, &read)) return {};
    FUZZ_CHECK(read <= kReceiveBuffer);
    // A reply handed on answers the request just sent: its number, its command, a reply type.
    FUZZ_CHECK(read >= 4 && buffer[1] == proto.LastPacketNumber());
    FUZZ_CHECK(((buffer[2] << 8) | buffer[3]) == intercomm5::CommandOf(message));
    FUZZ_CHECK(buffer[0] == intercomm5::kGeneralResponse || buffer[0] == intercomm5::TypeOf(message) + 1);
    return Bytes(buffer.begin(), buffer.begin() + read);
  };
  for (const TrvQuery::Request& row : TrvQuery::InformationQueryTable) {
    const Bytes reply = ask(row.message);
    query.InterpretResponse(row.message, reply.data(), reply.size());
  }
  if (!query.DefaultLabelStore().IsEmpty()) {
    const Bytes reply = ask(TrvQuery::kStoreLabels);
    query.InterpretResponse(TrvQuery::kStoreLabels, reply.data(), reply.size());
  }
  proto.OnPostQuery();
}

void Job(ProtocolInterface_TRV& proto, const Bytes& unit) {
  std::uint32_t written = 0;
  if (proto.Send(unit.data(), static_cast<std::uint32_t>(unit.size()), &written)) FUZZ_CHECK(written == unit.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietDebug quiet;
  fuzz::Input in(data, size);
  const BYTE mode = in.Byte();

  static const bool built = (FaultStatusMap::Build(), true);
  (void)built;
  PacketPrinter printer(in, mode, 200);

  ProtocolInterface_TRV proto;
  proto.AttachPort(&printer.Port());
  switch ((mode & 0x3F) % 6) {
    case 0: Queries(proto); break;
    case 1: StatusExchange<CommunicationInterface_TRV>(proto); break;
    case 2: Job(proto, SelectCommand()); break;
    case 3: Job(proto, Bytes{7, 0, 0x04, 0x05, 0, 0, 0, 0, 0}); break;
    case 4: Job(proto, LabelUnit()); break;
    case 5: {
      const SYSTEMTIME time{2026, 12, 5, 18, 10, 30, 45, 0};
      proto.SendDriverCommand("setclock", &time, sizeof time, nullptr);
      break;
    }
  }
  return 0;
}
