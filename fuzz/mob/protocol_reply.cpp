// Fuzz target: what a MOB printer answers, read by the MOB protocol object through the in-memory
// port on the manual clock. The first byte picks the exchange (the information queries, the
// status exchange, a message download); the rest scripts the printer (PacketPrinter.h). The
// replies that come through go on to the parsers the framework hands them to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CommunicationInterface_MOB.h"
#include "FaultStatusMap.h"
#include "MobQuery.h"
#include "PacketPrinter.h"
#include "ProtocolInterface_MOB.h"

namespace {

using Bytes = std::vector<BYTE>;

using fuzz::kReceiveBuffer;
using fuzz::PacketPrinter;
using fuzz::StatusExchange;

// A store-and-select message "AB" with the pre-select first.
Bytes Document() {
  Bytes d{0x82, 0, 8, 'A', 0, 'B', 0, 0, 0};
  const BYTE settings[27] = {0x0A, 0, 0, 0, 0, 0x0A, 0x0A, 0, 0, 0x0A, 0, 0, 0, 0, 0x0A, 0x0A, 0, 0, 1};
  d.insert(d.end(), settings, settings + 27);
  const BYTE fields[] = {0x1B, 0, 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0x1B, 0, 'V', 0, 0, 0x1B, 0, 'Q', 0};
  d.insert(d.end(), fields, fields + sizeof fields);
  return d;
}

void Queries(ProtocolInterface_MOB& proto) {
  Bytes buffer(kReceiveBuffer);
  OPropertySet set;
  proto.OnPreQuery();
  for (const MobQuery::Request& row : MobQuery::InformationQueryTable) {
    const OBuffer<BYTE> packet = MobQuery::BuildRequest(row.message);
    std::uint32_t written = 0;
    proto.Send(packet.GetData(), static_cast<std::uint32_t>(packet.GetSize()), &written);
    std::uint32_t read = 0;
    if (!proto.Receive(buffer.data(), kReceiveBuffer, &read)) continue;
    FUZZ_CHECK(read >= 4 && read <= kReceiveBuffer);
    // A reply handed on answers the request just sent: number 1, its command, a reply type.
    FUZZ_CHECK(buffer[1] == 1);
    FUZZ_CHECK(static_cast<DWORD>((buffer[2] << 8) | buffer[3]) == (row.message & 0xFFFF));
    MobQuery::InterpretResponse(set, row.message, buffer.data(), read);
  }
  proto.OnPostQuery();
}

void Download(ProtocolInterface_MOB& proto) {
  const Bytes doc = Document();
  std::uint32_t written = 0;
  if (proto.Send(doc.data(), static_cast<std::uint32_t>(doc.size()), &written)) FUZZ_CHECK(written == doc.size());
  else FUZZ_CHECK(written == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietDebug quiet;
  fuzz::Input in(data, size);
  const BYTE mode = in.Byte();
  static const bool built = (FaultStatusMap::Build(), true);
  (void)built;
  PacketPrinter printer(in, mode, 1);

  ProtocolInterface_MOB proto;
  proto.AttachPort(&printer.Port());
  switch ((mode & 0x3F) % 3) {
    case 0: Queries(proto); break;
    case 1: StatusExchange<CommunicationInterface_MOB>(proto); break;
    case 2: Download(proto); break;
  }
  return 0;
}
