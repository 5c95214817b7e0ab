// Fuzz target: what a laser marker answers, read by the LZR protocol object through the
// in-memory port on the manual clock. The first byte picks the exchange (bits 0-1: a job unit of
// three lines, a query line read by Receive, the status exchange) and whether the marker hangs up
// after its last answer (0x80). The rest is the marker's answers, one per line written: a control
// byte (delay code in bits 0-2; bit 3 set: the bytes come 2000 times over, for floods and endless
// lines), a length byte and that many bytes. Replies that come through go on to the parsers the
// framework hands them to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CommunicationInterface_LZR.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "LzrQuery.h"
#include "ProtocolInterface_LZR.h"
#include "korvane/config_base/Port.h"
#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"
#include "korvane/config_base/StatusResponse.h"
#include "korvane/testkit/ManualClock.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Delays before an answer, in ms: none, short, and either side of the 5 s and 6 s time-outs.
constexpr std::uint64_t kDelays[] = {0, 0, 10, 60, 1000, 4990, 5990, 6100};

struct Answer {
  Bytes bytes;
  std::uint64_t delayMs;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietDebug quiet;
  fuzz::Input in(data, size);
  const std::uint8_t mode = in.Byte();
  std::vector<Answer> answers;
  while (in.Left() > 0 && answers.size() < 16) {
    const std::uint8_t control = in.Byte();
    const Bytes chunk = in.Take(in.Byte());
    Answer a{{}, kDelays[control & 7]};
    const int times = (control & 8) ? 2000 : 1;
    for (int i = 0; i < times; ++i) a.bytes.insert(a.bytes.end(), chunk.begin(), chunk.end());
    answers.push_back(std::move(a));
  }

  korvane::testkit::ManualClock clock;
  korvane::MemoryPort port;
  std::size_t next = 0;
  // One answer for every CR LF that reaches the marker.
  port.SetPeer([&](const std::uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      if (bytes[i] != '\n' || next >= answers.size()) continue;
      const Answer& a = answers[next++];
      port.Deliver(a.bytes, clock.NowMs() + a.delayMs);
      if ((mode & 0x80) && next == answers.size()) port.Close();
    }
  });
  ProtocolInterface_LZR protocol;
  protocol.AttachPort(&port);

  std::uint32_t written = 0;
  std::vector<std::uint8_t> buffer(65536);
  switch (mode & 3) {
    case 0: {
      const std::string unit = "SETXML <a/>\r\nSAVEPROJECT \"store:/P\"\r\nMARK START\r\n";
      const bool sent = protocol.Send(unit.data(), static_cast<std::uint32_t>(unit.size()), &written);
      FUZZ_CHECK(sent ? written == unit.size() : written == 0);
      break;
    }
    case 1: {
      protocol.OnPreQuery();
      const std::string line = "GETPRINTERID\r\n";
      protocol.Send(line.data(), static_cast<std::uint32_t>(line.size()), &written);
      std::uint32_t read = 0;
      if (protocol.Receive(buffer.data(), static_cast<std::uint32_t>(buffer.size()), &read)) {
        FUZZ_CHECK(read >= 2 && read <= ProtocolInterface_LZR::LongestReplyLine);
        FUZZ_CHECK(buffer[read - 1] == '\n');
        const std::string reply(buffer.begin(), buffer.begin() + read);
        (void)LzrQuery::ParseReplyToken(OString(std::string(reply.c_str())), 2, OString("(missing)"));
      }
      protocol.OnPostQuery();
      break;
    }
    default: {
      CommunicationInterface_LZR lzr;
      CommunicationLayer::QueryCommand query;
      lzr.BuildStatusQuery(query);
      protocol.OnPreStatus();
      protocol.Send(query.GetData(), query.GetLength(), &written);
      CommunicationLayer::QueryResponse reply;
      std::uint32_t read = 0;
      while (protocol.PendingReplyBytes() > 0 &&
             protocol.Receive(buffer.data(), static_cast<std::uint32_t>(buffer.size()), &read) && read > 0)
        reply.Append(buffer.data(), read);
      protocol.OnPostStatus();
      CommunicationLayer::StatusResponse status;
      FUZZ_CHECK(lzr.ParseStatusReply(query, reply, status) == static_cast<std::uint32_t>(reply.GetLength()));
      break;
    }
  }
  return 0;
}
