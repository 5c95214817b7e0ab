// THP status: the status request's bytes, the reply's state number turned into a status code,
// and when a reply is whole.
#include <gtest/gtest.h>

#include <string>

#include "CommunicationInterface_THP.h"

namespace {

using CommunicationLayer::QueryCommand;
using CommunicationLayer::QueryResponse;
using CommunicationLayer::StatusResponse;

QueryResponse Reply(const std::string& text) { return QueryResponse(text.data(), text.size()); }

// SOH "RequestStatus=" N "," STX text ETX ETB, padded with text to at least 23 bytes.
std::string StatusReply(const std::string& number, const std::string& text = "Ready") {
  return "\x01RequestStatus=" + number + ",\x02" + text + "\x03\x17";
}

TEST(ThpStatus, TheQueryIsTheStatusRequestWithItsExampleText) {
  CommunicationInterface_THP ci;
  QueryCommand q;
  ci.BuildStatusQuery(q);
  EXPECT_EQ(std::string(q.GetData(), q.GetData() + q.GetLength()), "\x01RequestStatus=\x02" "Ex. Text\x03\x17");
}

TEST(ThpStatus, RepliesGiveOneCodeAndAreTakenWhole) {
  struct Row {
    std::string reply;
    std::uint32_t code;
  };
  const std::string padding(30, 'x');
  const Row rows[] = {
      {StatusReply("4010"), 0xE},
      {StatusReply("4006"), 0xA1000000},
      {StatusReply("4102"), 0x2},
      {StatusReply("4100"), 0x1},
      {StatusReply("4001"), 0x10019},
      {StatusReply("4014"), 0x10030},
      {StatusReply("0"), 0x1},
      {StatusReply("40 07"), 0xC},                 // bytes other than digits are skipped
      {StatusReply("4a0b0c9"), 0x6},               // "4009"
      {StatusReply("99999999999999999999"), 0x1},  // beyond 32 bits: never a wrapped number's code
      {StatusReply("4294971306"), 0x1},            // 2^32 + 4010 would wrap to 4010
      {StatusReply("-4010"), 0xE},                 // the sign is skipped
      {std::string(30, 'y'), 0x1},                 // no SOH: the number reads as 0
      {"\x01RequestStatus 4010,\x02" + padding + "\x17", 0x1},  // no "=" after SOH
      {"noise=4003\x01Status=4011," + padding + "\x17", 0x10010},  // the "=" after the SOH counts
      {std::string("\x01RequestStatus=4010,\x02", 21) + "\x03\x17", 0xE},  // exactly 23 bytes
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reply);
    CommunicationInterface_THP ci;
    StatusResponse status;
    const QueryResponse reply = Reply(row.reply);
    EXPECT_EQ(ci.ParseStatusReply(QueryCommand(), reply, status), static_cast<std::uint32_t>(reply.GetLength()));
    ASSERT_EQ(status.GetStatusCodes().size(), 1u);
    EXPECT_EQ(status.GetStatusCodes()[0], row.code);
  }
}

TEST(ThpStatus, ARepliesUnder23BytesIsNotUsed) {
  CommunicationInterface_THP ci;
  StatusResponse status;
  const std::string reply = std::string("\x01RequestStatus=4010,\x02", 20) + "\x03\x17";  // 22 bytes
  ASSERT_EQ(reply.size(), 22u);
  EXPECT_EQ(ci.ParseStatusReply(QueryCommand(), Reply(reply), status), 0u);
  EXPECT_TRUE(status.GetStatusCodes().empty());
}

TEST(ThpStatus, AReplyIsWholeOnlyWhenItsLastByteIsEtb) {
  CommunicationInterface_THP ci;
  const struct {
    std::string bytes;
    int complete;
  } rows[] = {{"", 0}, {"\x17", 1}, {"\x01RequestStatus=4010", 0}, {"\x01X\x17\r", 0}, {"\x01X\x17", 1},
              {std::string("\x01\x17\0", 3), 0}};
  for (const auto& row : rows) EXPECT_EQ(ci.IsQueryComplete(QueryCommand(), Reply(row.bytes)), row.complete);
}

}  // namespace
