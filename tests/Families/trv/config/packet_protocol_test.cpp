// The shared packet machinery (Families/common/config/PacketProtocol) with a made-up family shaped
// like MOB's: packet number always 1, success on any matching reply, a per-reply step
// in the status exchange that sends a follow-up request and queues its reply first. The TRV rules
// are covered by protocol_trv_test; this covers the hooks TRV does not use.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "PacketProtocol.h"
#include "korvane/config_base/Port.h"
#include "korvane/driver_core/ByteOrder.h"
#include "korvane/testkit/ManualClock.h"

namespace {

using Bytes = std::vector<BYTE>;

class FakeFamily : public PacketProtocol {
public:
  FakeFamily() : PacketProtocol("FAKE") {}

  std::vector<Bytes> generalResponses;  // payloads passed to OnGeneralResponse

protected:
  BYTE FillInPacketNumber(BYTE* packet, DWORD length) override {
    if (length <= 2) throw std::runtime_error("short");
    packet[1] = 1;
    return 1;
  }
  DWORD GetCommandID(const BYTE* packet, DWORD length) override {
    if (length < 4) throw std::runtime_error("short");
    return (DWORD{packet[0]} << 16) | korvane::ReadBE16(packet + 2);
  }
  bool IsResponseComplete(const BYTE*, DWORD length, DWORD identifier) override {
    if ((identifier & 0xFFFF) == 20) return true;  // the select: whole with its header
    return (identifier & 0xFFFF) == 150 ? length >= 2 : length >= 1;
  }
  void OnGeneralResponse(const BYTE* payload, DWORD length) override {
    generalResponses.emplace_back(payload, payload + length);
  }
  bool IsConfirmed(const Reply& reply) override { return reply.GetSize() >= HeaderSize; }
  bool SendJobUnit(const void* data, std::uint32_t size, std::uint32_t* written) override {
    Reply packet(static_cast<const BYTE*>(data), size);
    const BYTE number = FillInPacketNumber(packet.GetData(), size);
    const bool ok = SendAndConfirm(number, packet, GetCommandID(packet.GetData(), size));
    if (ok && written) *written = size;
    return ok;
  }
  // The selected message's number (command 258) is followed by a request for its name, whose
  // reply goes into the queue first.
  void OnStatusReply(std::unique_ptr<Reply> reply) override {
    if (korvane::ReadBE16(reply->GetData() + 2) == 258) {
      const BYTE k = reply->GetSize() > HeaderSize ? (*reply)[HeaderSize] : 0;
      const BYTE request[7] = {4, 0, 0, 0x96, 1, 0, k};
      if (SendPacket(request, sizeof request, nullptr)) {
        auto name = std::make_unique<Reply>();
        if (ReadPrinterResponsePacket(*name, LastPacketNumber(), LastMessageId())) QueueReply(std::move(name));
      }
    }
    QueueReply(std::move(reply));
  }
};

// A printer that answers every packet with type + 1 (or the reply it is told to give), the same
// number and command, and a payload by command.
struct Rig {
  korvane::testkit::ManualClock clock;
  korvane::MemoryPort port;
  FakeFamily proto;
  std::map<WORD, Bytes> payloads;
  std::vector<Bytes> requests;
  int replyType = -1;  // -1: request type + 1
  int replyNumber = -1;  // -1: the request's

  Rig() {
    port.SetPeer([this](const std::uint8_t* d, std::size_t n) {
      requests.emplace_back(d, d + n);
      const WORD command = korvane::ReadBE16(d + 2);
      Bytes reply{BYTE(replyType < 0 ? d[0] + 1 : replyType), BYTE(replyNumber < 0 ? d[1] : replyNumber), d[2], d[3]};
      const Bytes& payload = payloads[command];
      reply.insert(reply.end(), payload.begin(), payload.end());
      port.Deliver(reply);
    });
    proto.AttachPort(&port);
  }
};

const Bytes kStatusQuery{4, 0, 0x00, 0x9A, 7, 0, 0x01, 0x4F, 4, 0, 0x01, 0x02, 1, 4, 0, 0x01, 0x6D, 0};

TEST(PacketProtocol, StatusReplyHookQueuesFollowUpRepliesFirst) {
  Rig rig;
  rig.payloads = {{154, {0, 0, 0, 3}}, {335, {0, 0}}, {258, {3}}, {150, {0, 0x41}}, {365, {9, 9, 9, 9}}};
  rig.proto.OnPreStatus();
  std::uint32_t written = 0;
  ASSERT_TRUE(rig.proto.Send(kStatusQuery.data(), 18, &written));
  rig.proto.OnPostStatus();
  EXPECT_EQ(written, 18u);

  ASSERT_EQ(rig.requests.size(), 5u);
  EXPECT_EQ(rig.requests[3], (Bytes{4, 1, 0, 0x96, 1, 0, 3}));
  for (const Bytes& r : rig.requests) EXPECT_EQ(r[1], 1) << "every packet carries number 1";

  rig.proto.OnPreStatus();  // a new exchange empties the queue
  EXPECT_EQ(rig.proto.QueuedReplies(), 0u);
  written = 0;
  ASSERT_TRUE(rig.proto.Send(kStatusQuery.data(), 18, &written));
  EXPECT_EQ(rig.proto.QueuedReplies(), 5u);
  BYTE buffer[256];
  std::uint32_t read = 0;
  ASSERT_TRUE(rig.proto.Receive(buffer, sizeof buffer, &read));
  const Bytes expected{5, 1, 0x00, 0x9A, 0, 0, 0, 3,  // 4/154
                       8, 1, 0x01, 0x4F, 0, 0,        // 7/335
                       5, 1, 0x00, 0x96, 0, 0x41,     // 4/150, the follow-up, before ...
                       5, 1, 0x01, 0x02, 3,           // ... 4/258
                       5, 1, 0x01, 0x6D, 9, 9, 9, 9}; // 4/365
  EXPECT_EQ(Bytes(buffer, buffer + read), expected);
}

TEST(PacketProtocol, FamilySuccessRuleAndGeneralResponses) {
  Rig rig;
  const Bytes download{7, 0, 0x00, 0x3B, 1, 0, 0, 0, 0, 0};
  // A general response without payload is whole at the first empty poll; this family's rule
  // takes any matching reply as success, and nothing is handed to OnGeneralResponse.
  rig.replyType = 9;
  std::uint32_t written = 0;
  EXPECT_TRUE(rig.proto.Send(download.data(), 10, &written));
  EXPECT_EQ(written, 10u);
  EXPECT_TRUE(rig.proto.generalResponses.empty());
  // With a payload it is handed over once.
  rig.payloads[59] = {6};
  EXPECT_TRUE(rig.proto.Send(download.data(), 10, &written));
  EXPECT_EQ(rig.proto.generalResponses, (std::vector<Bytes>{{6}}));
  // A reply of the wrong type or with another packet number is refused (at its header).
  const Bytes select{7, 0, 0x00, 0x14, 1, 1, 0, 3};
  rig.replyType = 5;
  EXPECT_FALSE(rig.proto.Send(select.data(), 8, &written));
  rig.replyType = -1;
  rig.replyNumber = 2;
  EXPECT_FALSE(rig.proto.Send(select.data(), 8, &written));
  // A matching reply with only its header succeeds by this family's rule.
  rig.replyNumber = -1;
  written = 0;
  EXPECT_TRUE(rig.proto.Send(select.data(), 8, &written));
  EXPECT_EQ(written, 8u);
}

TEST(PacketProtocol, QueryModeMatchesTheLastPacketWritten) {
  Rig rig;
  rig.payloads[104] = {2};
  rig.proto.OnPreQuery();
  const Bytes request{4, 0, 0x00, 0x68};
  std::uint32_t written = 0;
  ASSERT_TRUE(rig.proto.Send(request.data(), 4, &written));
  EXPECT_EQ(rig.proto.LastPacketNumber(), 1);
  EXPECT_EQ(rig.proto.LastMessageId(), 0x40068u);
  BYTE buffer[3];
  std::uint32_t read = 0;
  ASSERT_TRUE(rig.proto.Receive(buffer, sizeof buffer, &read));  // cut to the buffer
  EXPECT_EQ(Bytes(buffer, buffer + read), (Bytes{5, 1, 0x00}));
  rig.proto.OnPostQuery();
  EXPECT_FALSE(rig.proto.Receive(buffer, sizeof buffer, &read));  // neither mode
}

}  // namespace
