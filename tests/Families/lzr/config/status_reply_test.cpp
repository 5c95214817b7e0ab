// The LZR status query and reply parser: the four lines, the state and error rows, the message,
// the counters and the project name, and replies that lack lines or hold too much.
#include <gtest/gtest.h>

#include <string>

#include "CommunicationInterface_LZR.h"
#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"
#include "korvane/config_base/StatusResponse.h"

namespace {

using namespace CommunicationLayer;

// "OK GETSTATUS 1 = " is 17 characters: the state stands at index 17.
std::string StatusLine(const std::string& fromIndex17) { return "OK GETSTATUS 1 = " + fromIndex17 + "\r\n"; }
// "OK GETSYSTEMCOUNTER 0000n " is 26 characters: the value starts at index 26.
std::string CounterLine(int n, const std::string& value) {
  // The value lands on index 26 only while n has one digit: "OK GETSYSTEMCOUNTER " is 20
  // characters, "0000n" is 5 and the blank is 1. A two-digit n would move it to 27.
  return "OK GETSYSTEMCOUNTER 0000" + std::to_string(n) + " " + value + "\r\n";
}

struct Parsed {
  std::uint32_t consumed;
  StatusResponse status;
};

// Runs a reply through the parser in the order of real use: the query is built first, then handed
// back together with the reply.
Parsed Parse(const std::string& reply) {
  CommunicationInterface_LZR parser;
  QueryCommand query;
  parser.BuildStatusQuery(query);
  Parsed p;
  // The preset text lets a test tell a message that was left alone from one that was set to empty.
  p.status.StatusText = "(unchanged)";
  // The length is passed along with the pointer, so NUL bytes inside a reply reach the parser.
  p.consumed = parser.ParseStatusReply(query, QueryResponse(reply.data(), reply.size()), p.status);
  return p;
}

TEST(StatusQuery, FourLinesOf72Bytes) {
  CommunicationInterface_LZR parser;
  QueryCommand query;
  parser.BuildStatusQuery(query);
  EXPECT_EQ(std::string(query.Bytes().begin(), query.Bytes().end()),
            "GETSTATUS 1\r\nGETSYSTEMCOUNTER 3\r\nGETSYSTEMCOUNTER 4\r\nGETCURRENTPROJECT\r\n");
  // The lines with their CR LF are 13, 20, 20 and 19 bytes long, which makes 72.
  EXPECT_EQ(query.GetLength(), 72u);
}

// A row gives the first line of the reply from the state on, and the code and message it must lead
// to.
struct StateCase {
  const char* name;
  std::string line0;  // from index 17 on
  DWORD code;
  const char* message;
};

// State 1 gives 0xC2000000 whatever the error, and so do states 2 and 3 with error 550; other
// errors there give 0xC1000000. States outside 1 to 4 give 7 for error 203 and 1 otherwise. Cut to
// 32 bits, 4294967846 would become 550 and wrongly choose 0xC2000000. In "3550 Busy" the first
// digit is the state and 550 the error. Without error digits the message stays unchanged.
const StateCase kStates[] = {
    {"State1AnyError", "1 550 Marking", 0xC2000000u, "Marking"},
    {"State1NoError", "1", 0xC2000000u, "(unchanged)"},
    {"State2Error550", "2 550 Waiting for start", 0xC2000000u, "Waiting for start"},
    {"State3OtherError", "3 12 Shutter closed", 0xC1000000u, "Shutter closed"},
    {"State4NoDigits", "4 warming", 0xC1000000u, "(unchanged)"},
    {"State5Error203", "5 203 Interlock", 7u, "Interlock"},
    {"State0OtherError", "0 7 Idle", 1u, "Idle"},
    {"StateLetterIsOther", "X 203 Odd", 7u, "Odd"},
    {"ErrorBeyond32BitsMatchesNothing", "2 4294967846 Big", 0xC1000000u, "Big"},  // 2^32 + 550
    {"ErrorBeyond32BitsNotTheStopError", "7 4294967499 Big", 1u, "Big"},          // 2^32 + 203
    {"DigitsStraightBehindTheState", "3550 Busy", 0xC2000000u, "Busy"},
    {"MessageOfSeveralWords", "1 0 Ready to mark", 0xC2000000u, "Ready to mark"},
};

class States : public ::testing::TestWithParam<StateCase> {};

TEST_P(States, CodeAndMessage) {
  const StateCase& c = GetParam();
  // The other three lines are well formed and the same for every row, so a difference can only
  // come from the state line.
  const std::string reply = StatusLine(c.line0) + CounterLine(3, "1") + CounterLine(4, "2") + "OK none\r\n";
  const Parsed p = Parse(reply);
  EXPECT_EQ(p.consumed, reply.size());
  EXPECT_EQ(p.status.GetStatusCodes(), std::vector<DWORD>{c.code});
  EXPECT_EQ(p.status.StatusText.ToUtf8(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Rows, States, ::testing::ValuesIn(kStates),
                         [](const auto& info) { return std::string(info.param.name); });

// One wrong character makes the whole value 0: "12a45" doesn't count as 12. In the line that ends
// behind "00003" the CR stands at index 25, before the start of the value, and the result is 0
// too. 4294967295 fills all 32 bits and so reads as -1 in an int.
TEST(CounterLine, DigitsFromIndex26UpToTheLastCr) {
  struct Row {
    std::string line;
    int value;
  } rows[] = {
      {CounterLine(3, "12345"), 12345},
      {CounterLine(3, "12 45"), 0},
      {CounterLine(3, "12a45"), 0},
      {CounterLine(3, ""), 0},
      {"OK GETSYSTEMCOUNTER 00003\r\n", 0},
      {CounterLine(3, "4294967295"), -1},  // every 32-bit count is kept (read back as DWORD)
      {CounterLine(3, "4294967296"), 0},   // beyond 32 bits
      {CounterLine(3, "99999999999999999999999"), 0},
      {"OK GETSYSTEMCOUNTER 00003 77", 77},  // no CR: up to the end
  };
  for (const Row& r : rows)
    EXPECT_EQ(CommunicationInterface_LZR::ParseCounterLine(OString(r.line)), r.value) << r.line;
}

TEST(StatusReply, CountersAndProjectName) {
  const std::string reply = StatusLine("1 0 Ready") + CounterLine(3, "17") + CounterLine(4, "90210") +
                            "OK \"store:/Carton_A\"\r\n";
  const Parsed p = Parse(reply);
  EXPECT_EQ(p.status.SelectedJobPrintCount, 17u);
  EXPECT_EQ(p.status.OverallPrintCount, 90210u);
  EXPECT_EQ(p.status.CurrentSelectedJob.ToUtf8(), "Carton_A");
}

// A name needs both a '/' and a closing quote; when either is missing it comes out empty. Further
// slashes and quotes in between belong to the name.
TEST(StatusReply, ProjectNames) {
  struct Row {
    std::string line3;
    const char* name;
  } rows[] = {
      {"OK \"store:/Carton_A\"\r\n", "Carton_A"},
      {"OK none\r\n", ""},
      {"OK store:/NoQuote\r\n", ""},
      {"OK \"NoSlash\"\r\n", ""},
      {"OK \"store:/a/b\" \"x\"\r\n", "a/b\" \"x"},  // first '/' to the last quote
      {"OK \"store:/Kiste \xC3\x84pfel\"\r\n", "Kiste \xC3\x84pfel"},  // UTF-8, read back as sent
  };
  for (const Row& r : rows) {
    const Parsed p = Parse(StatusLine("1 0 Ready") + CounterLine(3, "1") + CounterLine(4, "1") + r.line3);
    EXPECT_EQ(p.status.CurrentSelectedJob.ToUtf8(), r.name) << r.line3;
  }
}

TEST(StatusReply, ShortAndBrokenReplies) {
  // Empty: nothing is touched.
  {
    const Parsed p = Parse("");
    EXPECT_EQ(p.consumed, 0u);
    // An empty reply adds no status code at all, whereas each non-empty reply below, however
    // broken, adds exactly one.
    EXPECT_TRUE(p.status.GetStatusCodes().empty());
    EXPECT_EQ(p.status.StatusText.ToUtf8(), "(unchanged)");
  }
  // Fewer than four lines, lines without LF, a CR as the last byte, NUL bytes, no CR at all.
  const std::string replies[] = {
      StatusLine("3 12 Busy"),
      "OK GETSTATUS 1 = 3 12 Busy\r",
      "OK\r\nOK\r\n",
      std::string("OK GETSTATUS 1 = \0 1\0\r\n\0\0\0", 27),
      "no line end at all",
      "\r\r\r\r\r\r",
      "\n\n\n",
  };
  // Whatever the bytes are, the reply is taken whole, so no remainder is left over for the next
  // query. Lines that are absent leave the counters at 0 and the project name empty.
  for (const std::string& r : replies) {
    const Parsed p = Parse(r);
    EXPECT_EQ(p.consumed, r.size());
    EXPECT_EQ(p.status.GetStatusCodes().size(), 1u);
    EXPECT_EQ(p.status.SelectedJobPrintCount, 0u);
    EXPECT_EQ(p.status.OverallPrintCount, 0u);
    EXPECT_TRUE(p.status.CurrentSelectedJob.IsEmpty());
  }
  // The first line is enough for a code: state 3 with error 12 gives 0xC1000000 although three
  // lines are absent.
  EXPECT_EQ(Parse(StatusLine("3 12 Busy")).status.GetStatusCodes(), std::vector<DWORD>{0xC1000000u});
  // The CR ends the message even without an LF behind it, and is not part of the text.
  EXPECT_EQ(Parse("OK GETSTATUS 1 = 3 12 Busy\r").status.StatusText.ToUtf8(), "Busy");
}

}  // namespace
