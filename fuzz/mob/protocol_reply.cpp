// Fuzz target: what a MOB printer answers, read by the MOB protocol object through the in-memory
// port on the manual clock. The first byte picks the exchange (the information queries, the
// status exchange, a message download), whether the printer hangs up after its last answer
// (0x80) and whether the first answer is already waiting (0x40). The rest is the printer's answers
// as chunks: a control byte (delay code in bits 0-2; bit 3 set: the chunk continues the answer
// before it), a length byte and that many bytes. The printer gives its next answer whenever a
// packet reaches it. The replies that come through go on to the parsers the framework hands them
// to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CommunicationInterface_MOB.h"
#include "FaultStatusMap.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "MobQuery.h"
#include "ProtocolInterface_MOB.h"
#include "korvane/config_base/Port.h"
#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"
#include "korvane/config_base/StatusResponse.h"
#include "korvane/testkit/ManualClock.h"

namespace {

using Bytes = std::vector<BYTE>;

constexpr std::uint64_t kDelays[] = {0, 0, 0, 10, 60, 1000, 4990, 5100};
constexpr std::uint32_t kReceiveBuffer = 65536;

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

void Status(ProtocolInterface_MOB& proto) {
  static const bool built = (FaultStatusMap::Build(), true);
  (void)built;
  CommunicationInterface_MOB mob;
  CommunicationLayer::QueryCommand query;
  query.SetBinary(CommunicationInterface_MOB::StatusQuery, sizeof CommunicationInterface_MOB::StatusQuery);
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
  FUZZ_CHECK(mob.ParseStatusReply(query, reply, status) <= static_cast<std::uint32_t>(reply.GetLength()));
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
  struct Chunk {
    std::uint64_t delayMs;
    Bytes bytes;
  };
  std::vector<std::vector<Chunk>> answers;
  while (in.Left() > 0) {
    const BYTE control = in.Byte();
    Chunk chunk{kDelays[control & 7], in.Take(in.Byte())};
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
    clock.OnAdvance([&](std::uint64_t now) {
      if (next >= answers.size() && now >= lastDue && port.IsOpen() && port.PendingBytes() == 0) port.Close();
    });
  }

  ProtocolInterface_MOB proto;
  proto.AttachPort(&port);
  switch ((mode & 0x3F) % 3) {
    case 0: Queries(proto); break;
    case 1: Status(proto); break;
    case 2: Download(proto); break;
  }
  return 0;
}
