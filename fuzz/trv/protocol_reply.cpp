// Fuzz target: what a TRV printer answers, read by the TRV protocol object through the in-memory
// port on the manual clock. The first byte picks the exchange (the information queries, the
// status exchange, a select command, the pre-select command, a label unit, the clock command),
// whether the printer hangs up after its last answer (0x80) and whether the first answer is
// already waiting before anything is sent (0x40). The rest is the printer's answers as chunks:
// a control byte (delay code in bits 0-2; bit 3 set: the chunk continues the answer before it;
// bit 4 set: the bytes come 200 times over, for answers larger than the reply buffer), a length
// byte and that many bytes. The printer gives its next answer whenever a packet reaches
// it, each chunk after its delay. The replies that come through go on to the parsers the
// framework hands them to.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "CommunicationInterface_TRV.h"
#include "FaultStatusMap.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "IntercommFileHeader.h"
#include "ProtocolInterface_TRV.h"
#include "TrvQuery.h"
#include "korvane/config_base/Port.h"
#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"
#include "korvane/config_base/StatusResponse.h"
#include "korvane/testkit/ManualClock.h"

namespace {

using Bytes = std::vector<BYTE>;

// Delays between answer chunks, in ms: none, short, and either side of the 5 s give-ups.
constexpr std::uint64_t kDelays[] = {0, 0, 0, 10, 60, 1000, 4990, 5100};
constexpr std::uint32_t kReceiveBuffer = 65536;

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

// The status exchange in the port monitor's order: send, receive until nothing comes, parse.
void Status(ProtocolInterface_TRV& proto) {
  static const bool built = (FaultStatusMap::Build(), true);
  (void)built;
  CommunicationInterface_TRV trv;
  CommunicationLayer::QueryCommand query;
  query.SetBinary(CommunicationInterface_TRV::StatusQuery, sizeof CommunicationInterface_TRV::StatusQuery);
  CommunicationLayer::QueryResponse reply;
  Bytes buffer(kReceiveBuffer);
  proto.OnPreStatus();
  std::uint32_t written = 0;
  proto.Send(query.GetData(), query.GetLength(), &written);
  FUZZ_CHECK(written <= query.GetLength());
  for (int calls = 0; calls < 64; ++calls) {
    std::uint32_t read = 0;
    proto.Receive(buffer.data(), kReceiveBuffer, &read);
    FUZZ_CHECK(read <= kReceiveBuffer);
    if (read == 0) break;
    reply.Append(buffer.data(), read);
  }
  proto.OnPostStatus();
  CommunicationLayer::StatusResponse status;
  FUZZ_CHECK(trv.ParseStatusReply(query, reply, status) <= static_cast<std::uint32_t>(reply.GetLength()));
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

  struct Chunk {
    std::uint64_t delayMs;
    Bytes bytes;
  };
  std::vector<std::vector<Chunk>> answers;
  while (in.Left() > 0) {
    const BYTE control = in.Byte();
    Chunk chunk{kDelays[control & 7], in.Take(in.Byte())};
    if (control & 0x10) {
      const Bytes once = chunk.bytes;
      for (int i = 1; i < 200; ++i) chunk.bytes.insert(chunk.bytes.end(), once.begin(), once.end());
    }
    if (answers.empty() || !(control & 0x08)) answers.emplace_back();
    answers.back().push_back(std::move(chunk));
  }

  korvane::testkit::ManualClock clock;
  korvane::MemoryPort port;
  std::size_t next = 0;
  std::uint64_t lastDue = 0;
  auto answer = [&] {
    if (next >= answers.size()) return;
    std::uint64_t due = clock.NowMs();
    for (const Chunk& chunk : answers[next]) {
      due += chunk.delayMs;
      if (!chunk.bytes.empty()) port.Deliver(chunk.bytes, due);
    }
    lastDue = due;
    ++next;
  };
  if (mode & 0x40) answer();
  port.SetPeer([&](const std::uint8_t*, std::size_t) { answer(); });
  if (mode & 0x80) {
    // The printer hangs up once it has given its last answer and that answer was read.
    clock.OnAdvance([&](std::uint64_t now) {
      if (next >= answers.size() && now >= lastDue && port.IsOpen() && port.PendingBytes() == 0) port.Close();
    });
  }

  ProtocolInterface_TRV proto;
  proto.AttachPort(&port);
  switch ((mode & 0x3F) % 6) {
    case 0: Queries(proto); break;
    case 1: Status(proto); break;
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
