// A printer scripted by a fuzz input, for the packet families' protocol targets, on the manual
// clock behind the in-memory port. The input after the mode byte is the printer's answers as
// chunks: a control byte (delay code in bits 0-2; bit 3 set: the chunk continues the answer
// before it; bit 4 set, where the target allows it: the bytes come that many times over), a
// length byte and that many bytes. The printer gives its next answer whenever a packet reaches
// it, each chunk after its delay; bit 6 of the mode gives the first answer before anything is
// sent, bit 7 makes the printer hang up once its last answer was read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "korvane/config_base/Port.h"
#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"
#include "korvane/config_base/StatusResponse.h"
#include "korvane/testkit/ManualClock.h"

namespace fuzz {

// Delays between answer chunks, in ms: none, short, and either side of the 5 s give-ups.
inline constexpr std::uint64_t kPacketDelays[] = {0, 0, 0, 10, 60, 1000, 4990, 5100};
inline constexpr std::uint32_t kReceiveBuffer = 65536;

class PacketPrinter {
public:
  // repeat: how many times over a chunk with bit 4 comes (1: bit 4 means nothing).
  PacketPrinter(Input& in, std::uint8_t mode, int repeat) {
    while (in.Left() > 0) {
      const std::uint8_t control = in.Byte();
      Chunk chunk{kPacketDelays[control & 7], in.Take(in.Byte())};
      if (control & 0x10) {
        const std::vector<std::uint8_t> once = chunk.bytes;
        for (int i = 1; i < repeat; ++i) chunk.bytes.insert(chunk.bytes.end(), once.begin(), once.end());
      }
      if (answers_.empty() || !(control & 0x08)) answers_.emplace_back();
      answers_.back().push_back(std::move(chunk));
    }
    if (mode & 0x40) Answer();
    port_.SetPeer([this](const std::uint8_t*, std::size_t) { Answer(); });
    if (mode & 0x80) {
      clock_.OnAdvance([this](std::uint64_t now) {
        if (next_ >= answers_.size() && now >= lastDue_ && port_.IsOpen() && port_.PendingBytes() == 0) port_.Close();
      });
    }
  }
  PacketPrinter(const PacketPrinter&) = delete;
  PacketPrinter& operator=(const PacketPrinter&) = delete;

  korvane::MemoryPort& Port() { return port_; }

private:
  struct Chunk {
    std::uint64_t delayMs;
    std::vector<std::uint8_t> bytes;
  };

  void Answer() {
    if (next_ >= answers_.size()) return;
    std::uint64_t due = clock_.NowMs();
    for (const Chunk& chunk : answers_[next_]) {
      due += chunk.delayMs;
      if (!chunk.bytes.empty()) port_.Deliver(chunk.bytes, due);
    }
    lastDue_ = due;
    ++next_;
  }

  std::vector<std::vector<Chunk>> answers_;
  korvane::testkit::ManualClock clock_;
  korvane::MemoryPort port_;
  std::size_t next_ = 0;
  std::uint64_t lastDue_ = 0;
};

// The status exchange in the port monitor's order: send, receive until nothing comes, then the
// family's parser, which never takes more than the reply holds.
template <class Communication, class Protocol>
void StatusExchange(Protocol& proto) {
  Communication family;
  CommunicationLayer::QueryCommand query;
  query.SetBinary(Communication::StatusQuery, sizeof Communication::StatusQuery);
  CommunicationLayer::QueryResponse reply;
  std::vector<std::uint8_t> buffer(kReceiveBuffer);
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
  FUZZ_CHECK(family.ParseStatusReply(query, reply, status) <= static_cast<std::uint32_t>(reply.GetLength()));
}

}  // namespace fuzz
