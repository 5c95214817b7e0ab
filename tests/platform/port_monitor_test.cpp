// The framework's order of calls in a status exchange and a query batch, seen by recording
// protocol and communication objects, and the stream's query calls carried by a query session.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "korvane/config_base/PortMonitor.h"
#include "korvane/config_base/QueryRoute.h"
#include "korvane/driver_core/DriverFactory.h"
#include "korvane/driver_core/OStdException.h"
#include "korvane/driver_core/prtstream.h"
#include "korvane/testkit/ManualClock.h"

using namespace CommunicationLayer;

namespace {

// One log shared by the protocol and communication recorders, so the order of calls across both
// objects can be compared. The fixture clears it for each test.
std::vector<std::string> g_calls;

// Hands out its replies in pieces: each Receive gives at most `piece` bytes and answers false
// while more are left, as a protocol object does when its next reply does not fit.
class RecordingProtocol : public ProtocolInterface {
public:
  RecordingProtocol() : ProtocolInterface("REC") {}
  bool Send(const void* data, std::uint32_t size, std::uint32_t* written) override {
    // Logged before the possible throw, so a failed send still shows. " w=0" records that the
    // caller had zeroed the count before the call.
    g_calls.push_back("Send " + std::to_string(size) + (written && *written == 0 ? " w=0" : ""));
    if (throwOnSend) throw OStdException("Recording::Send  bad packet");
    if (written) *written = size;
    // The reply is computed from the bytes just sent and replaces whatever was still pending from
    // an earlier request.
    sent.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    pending = replyFor(sent);
    return true;
  }
  bool Receive(void* buffer, std::uint32_t size, std::uint32_t* read) override {
    // The smallest of what is left, the caller's buffer and the piece limit. Ten bytes with a
    // limit of 4 come out as 4, 4 and 2.
    const std::size_t n = std::min<std::size_t>({pending.size(), size, piece});
    std::memcpy(buffer, pending.data(), n);
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(n));
    *read = static_cast<std::uint32_t>(n);
    g_calls.push_back("Receive " + std::to_string(n));
    // Lets time pass after the bytes are handed over, so a slow reply still arrives and only the
    // batch's time limit is affected.
    if (stall) Sleep(stall);
    // True only on the call that takes the last byte. A read that finds nothing answers false, so
    // false alone does not mean that more data will follow.
    return n > 0 && pending.empty();
  }
  void OnPreQuery() override { g_calls.push_back("OnPreQuery"); }
  void OnQueryCommandSent() override { g_calls.push_back("OnQueryCommandSent"); }
  void OnPostQuery() override { g_calls.push_back("OnPostQuery"); }
  void OnPreStatus() override { g_calls.push_back("OnPreStatus"); }
  void OnPostStatus() override { g_calls.push_back("OnPostStatus"); }

  // These controls are static because the factory creates the protocol object and the tests hold
  // no pointer to it. They carry over between tests, so the fixture resets them.
  static std::vector<BYTE> (*replyFor)(const std::vector<BYTE>& request);
  static std::size_t piece;
  static DWORD stall;
  static bool throwOnSend;
  std::vector<BYTE> sent, pending;
};
std::vector<BYTE> (*RecordingProtocol::replyFor)(const std::vector<BYTE>&) = nullptr;
std::size_t RecordingProtocol::piece = 1u << 20;
DWORD RecordingProtocol::stall = 0;
bool RecordingProtocol::throwOnSend = false;

class RecordingCommunication : public CommunicationInterface {
public:
  void BuildStatusQuery(QueryCommand& query) override {
    g_calls.push_back("BuildStatusQuery");
    const BYTE q[3] = {1, 2, 3};
    query.SetBinary(q, 3);
  }
  std::uint32_t ParseStatusReply(const QueryCommand&, const QueryResponse& reply, StatusResponse& status) override {
    g_calls.push_back("ParseStatusReply " + std::to_string(reply.GetLength()));
    // Turns the reply length into a status code, which lets a test see from the status alone how
    // many bytes reached the parser.
    status.AddStatus(static_cast<DWORD>(reply.GetLength()));
    return static_cast<std::uint32_t>(reply.GetLength());
  }
};

struct PortMonitorOrder : ::testing::Test {
  PortMonitorOrder() {
    g_calls.clear();
    // The default reply is twice as long as the request and filled with its first byte: {5, 6} is
    // answered by four 5s. It reads r[0], so a request must not be empty.
    RecordingProtocol::replyFor = [](const std::vector<BYTE>& r) { return std::vector<BYTE>(r.size() * 2, r[0]); };
    RecordingProtocol::piece = 1u << 20;
    RecordingProtocol::stall = 0;
    RecordingProtocol::throwOnSend = false;
  }
  // Members are constructed in the order they are declared, so placing keys before monitor
  // registers both creators before the PortMonitor exists. The checks are needed because each test
  // builds a new fixture while the registrations stay.
  struct Keys {
    Keys() {
      if (!DriverFactory::IsRegistered("CONFIG_REC:ProtocolInterface"))
        DriverFactory::Register("CONFIG_REC:ProtocolInterface", []() -> void* { return new RecordingProtocol(); });
      if (!DriverFactory::IsRegistered("CONFIG_REC:CommunicationInterface"))
        DriverFactory::Register("CONFIG_REC:CommunicationInterface", []() -> void* { return new RecordingCommunication(); });
    }
  } keys;
  static PrinterInfo Info() {
    PrinterInfo info;
    info.Family = "REC";
    return info;
  }
  // Declared ahead of port and monitor, so it exists before them and is destroyed after them.
  korvane::testkit::ManualClock clock;
  korvane::MemoryPort port;
  korvane::PortMonitor monitor{Info(), &port};
};

}  // namespace

TEST_F(PortMonitorOrder, StatusExchangeKeepsEveryPieceOfTheReply) {
  RecordingProtocol::replyFor = [](const std::vector<BYTE>&) { return std::vector<BYTE>(10, 7); };
  RecordingProtocol::piece = 4;
  StatusResponse status;
  korvane::PortMonitor::StatusExchange x;
  ASSERT_TRUE(monitor.ExchangeStatus(status, &x));
  // The reply is parsed only after OnPostStatus, once the pieces 4 + 4 + 2 have been joined into
  // 10 bytes.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"BuildStatusQuery", "OnPreStatus", "Send 3 w=0", "Receive 4",
                                               "Receive 4", "Receive 2", "OnPostStatus",
                                               "ParseStatusReply 10"}));
  // The value returned by ParseStatusReply is passed on as the consumed count.
  EXPECT_EQ(x.consumed, 10u);
  EXPECT_EQ(status.GetStatusCodes(), std::vector<DWORD>{10});
}

TEST_F(PortMonitorOrder, AnExceptionEndsTheExchangeAndIsReported) {
  RecordingProtocol::throwOnSend = true;
  StatusResponse status;
  EXPECT_FALSE(monitor.ExchangeStatus(status));
  EXPECT_EQ(monitor.LastFailure(), OString("Recording::Send  bad packet"));
  // Even when the send throws, the closing hook runs and the parser is called, here with an empty
  // reply.
  EXPECT_EQ(g_calls.back(), "ParseStatusReply 0");
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "OnPostStatus"), g_calls.end());

  std::vector<korvane::PortMonitor::Reply> replies;
  EXPECT_FALSE(monitor.RunQueries({{"a", {1}, false}}, 1000, replies));
  // A query batch closes in the same way, with OnPostQuery as its last call despite the exception.
  EXPECT_EQ(g_calls.back(), "OnPostQuery");
}

TEST_F(PortMonitorOrder, StreamQueriesRunInOrderAndRepliesAreFoundByName) {
  korvane::QuerySession session(&monitor);
  prtstream stream;
  stream.SetQuerySink(&session);
  // The handle is kept so that it can be tried again later, when another batch has taken its
  // place.
  HANDLE h = stream.QueryStart("title");
  stream.QueryRequest("first", "");
  stream.write("\x05\x06", 2);
  // A write-only request is sent without waiting for an answer, so its "Send 1" in the log has no
  // Receive after it.
  stream.QueryRequestWriteOnly("command", "");
  stream.write("\x09", 1);
  stream.QueryRequest("second", "");
  stream.write("\x01\x02\x03", 3);
  stream.QueryEnd();
  stream.write("\x0A", 1);  // after QueryEnd nothing belongs to a request
  ASSERT_TRUE(stream.QueryExecuteSilently(5000));
  // Two bytes bring back 4 and three bring back 6. The 0x0A written after QueryEnd would have made
  // the last send one byte longer.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"OnPreQuery", "Send 2 w=0", "OnQueryCommandSent", "Receive 4",
                                               "Send 1 w=0", "OnQueryCommandSent", "Send 3 w=0", "OnQueryCommandSent", "Receive 6",
                                               "OnPostQuery"}));
  OBuffer<BYTE> reply;
  // Asked for in the reverse of the sending order, to show that replies are found by name and not
  // by position.
  EXPECT_TRUE(stream.QueryResponseBinary("second", reply));
  EXPECT_EQ(reply.Vector(), std::vector<BYTE>(6, 1));
  EXPECT_TRUE(stream.QueryResponseBinary("first", reply));
  EXPECT_EQ(reply.Vector(), std::vector<BYTE>(4, 5));
  // The buffer still holds the reply to "first" at this point, and a failed look-up must empty it.
  EXPECT_FALSE(stream.QueryResponseBinary("command", reply));
  EXPECT_TRUE(reply.IsEmpty());
  OString text;
  EXPECT_TRUE(stream.QueryResponseString("first", text));

  // The windowed call needs the handle of its own batch.
  EXPECT_FALSE(stream.QueryExecute("title", h, nullptr, true));
  HANDLE next = stream.QueryStart("title");
  stream.QueryRequest("first", "");
  stream.write("\x05", 1);
  stream.QueryEnd();
  EXPECT_FALSE(stream.QueryExecute("title", h, nullptr, true));
  EXPECT_TRUE(stream.QueryExecute("title", next, nullptr, true));
  ASSERT_EQ(session.Executions().size(), 3u);
  // The windowed call takes no time limit, so the monitor's default applies, where the silent call
  // passed 5000.
  EXPECT_EQ(session.Executions()[2].timeoutMs, korvane::PortMonitor::kDefaultQueryTimeoutMs);
}

TEST_F(PortMonitorOrder, ABatchStopsAtItsTimeOut) {
  RecordingProtocol::stall = 400;  // every reply takes 400 ms of clock time
  // Five requests with the same name; the batch ends before the last two are sent.
  std::vector<korvane::PortMonitor::Request> requests(5, {"r", {1}, false});
  std::vector<korvane::PortMonitor::Reply> replies;
  const std::uint64_t start = clock.NowMs();
  EXPECT_FALSE(monitor.RunQueries(requests, 1000, replies));
  EXPECT_EQ(monitor.LastFailure(), OString("no reply within 1000 ms"));
  EXPECT_EQ(replies.size(), 3u);  // sent at 0, 400 and 800 ms; the batch then is over its bound
  // The limit does not cut off a request under way: the third starts at 800 ms, below 1000, and
  // ends at 1200. A batch can thus overrun by the length of one reply.
  EXPECT_LE(clock.NowMs() - start, 1200u);
  EXPECT_EQ(g_calls.back(), "OnPostQuery");
}

TEST(QueryResponseBytes, AccessorsStayInsideTheReply) {
  const char text[] = "OK 12\r\n\x17";
  // The subtraction leaves out the literal's terminator, so the reply is 8 bytes long with 0x17 at
  // index 7.
  const QueryResponse reply(text, sizeof text - 1);
  EXPECT_EQ(reply.GetLength(), 8);
  EXPECT_EQ(reply.Find('\r'), 5);
  // The '1' is at index 3, before the start, so it is not found. A negative start, as in the next
  // line, searches from the beginning.
  EXPECT_EQ(reply.Find('1', 4), -1);
  EXPECT_EQ(reply.Find('K', -3), 1);
  EXPECT_EQ(reply.StringField(3, 2), OString("12"));
  // Only two bytes remain from index 6, so the length of 100 is clipped to them.
  EXPECT_EQ(reply.StringField(6, 100), OString("\n\x17"));
  EXPECT_EQ(reply.StringField(8, 1), OString());
  EXPECT_EQ(reply.StringField(-1, 3), OString());
  EXPECT_EQ(reply.GetAt(8), 0);
  EXPECT_TRUE(reply.IsLast(0x17));
  EXPECT_TRUE(reply.IsLast("\r\n\x17"));
  // This ending has 9 bytes and the reply 8, so it cannot match, and the comparison must not reach
  // back before the first byte.
  EXPECT_FALSE(reply.IsLast("OK 12\r\n\x17 "));
  // An empty reply has no last byte. It must not match 0, although GetAt answers 0 past the end.
  EXPECT_FALSE(QueryResponse().IsLast(BYTE{0}));
  // Narrow reply text is Windows-1252.
  const BYTE euro[] = {0x80, 'x'};
  EXPECT_EQ(QueryResponse(euro, 2).StringField(0, 2), OString(u"\u20ACx"));
}
