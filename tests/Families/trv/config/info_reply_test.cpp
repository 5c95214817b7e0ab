// Reading the TRV information replies: identity, levels, hours, the default store, name lists and
// their diagnostics, and the request packets.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TrvQuery.h"
#include "korvane/testkit/DebugCapture.h"
#include "korvane/driver_core/ByteOrder.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

// Takes the left side by value, so a chain such as Be32(2) + Str("x") + Str("y") grows a copy and
// leaves its operands unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes Be32(std::uint32_t v) {
  Bytes b;
  korvane::AppendBE32(b, v);
  return b;
}
// A four-byte big-endian length, then the bytes with no terminator: Str("BC") gives 00 00 00 02 42
// 43.
Bytes Str(const std::string& s) { return Be32(std::uint32_t(s.size())) + Bytes(s.begin(), s.end()); }
// Builds a four-byte header of type, zero and the low 16 bits of the message, high byte first:
// 0x275E with the default type gives 05 00 27 5E. Type 5 is an answer with data; the tests pass 9
// for a general response, which carries no value.
Bytes Reply(std::uint32_t message, const Bytes& payload, std::uint8_t type = 5) {
  Bytes header{type, 0, 0, 0};
  korvane::StoreBE16(header.data() + 2, static_cast<std::uint16_t>(message));
  return header + payload;
}

using DebugLog = korvane::testkit::DebugCapture;

void Interpret(TrvQuery& q, DWORD message, const Bytes& reply) {
  q.InterpretResponse(message, reply.data(), reply.size());
}

std::vector<std::string> Names(const OStringArray& list) {
  std::vector<std::string> out;
  for (const OString& s : list) out.push_back(s.Narrow());
  return out;
}

}  // namespace

// A list is a count followed by length-prefixed names. Reading stops at the first bad item and
// keeps the names before it, so a count of 3 with "A", an empty name and "C" yields only "A".
// Items are numbered from 0 in the messages, which is why the empty second name is reported as #1.
TEST(TrvInfoReply, ExtractNameListKeepsWhatCameBeforeAStop) {
  // The whole debug output is compared, so the spacing counts: the zero-length text has two blanks
  // after the method name, the other two have three.
  const char* kShort = "TrvQuery::ExtractNameList   Not enough data item #";
  const char* kZero = "TrvQuery::ExtractNameList  Item name length for item #";
  const char* kItem = "TrvQuery::ExtractNameList   Not enough data in the item name for item #";
  struct Case {
    const char* what;
    Bytes payload;
    std::vector<std::string> names;
    std::string debug;
  } cases[] = {
      {"three names", Be32(3) + Str("A") + Str("BC") + Str("LABEL.XML"), {"A", "BC", "LABEL.XML"}, ""},
      {"no names", Be32(0), {}, ""},
      {"fewer than 4 bytes", Bytes{0, 0, 1}, {}, ""},
      {"second name of length 0", Be32(3) + Str("A") + Str("") + Str("C"), {"A"},
       std::string(kZero) + "1 is 0. Something is really wrong.\n"},
      {"list ends after two of three", Be32(3) + Str("A") + Str("B"), {"A", "B"}, std::string(kShort) + "2\n"},
      {"length field cut", Be32(2) + Str("A") + Bytes{0, 0}, {"A"}, std::string(kShort) + "1\n"},
      {"name longer than the data", Be32(1) + Be32(5) + Bytes{'a', 'b'}, {}, std::string(kItem) + "0\n"},
      {"name length near 4 GiB", Be32(2) + Str("A") + Be32(0xFFFFFFFF) + Bytes{'x'}, {"A"},
       std::string(kItem) + "1\n"},
      {"count near 4 GiB", Be32(0xFFFFFFFF) + Str("A"), {"A"}, std::string(kShort) + "1\n"},
  };
  // The near-4-GiB rows guard the length check against wrapping. With "A" read, the second length
  // field ends at offset 13 of 14 bytes; 13 + 0xFFFFFFFF in 32 bits is 12, which would seem to
  // fit. A huge count must likewise stop when the data ends.
  for (const Case& c : cases) {
    // Opened before the call and separately for each case, so the text holds only what this list
    // produced.
    DebugLog log;
    OStringArray list;
    TrvQuery::ExtractNameList(c.payload.data(), c.payload.size(), list);
    EXPECT_EQ(Names(list), c.names) << c.what;
    EXPECT_EQ(log.Text(), c.debug) << c.what;
  }
}

TEST(TrvInfoReply, PrinterIdentityAsTextOrModelCode) {
  const std::pair<std::uint8_t, const char*> models[] = {
      {0, "Compact Coder"}, {1, "Single Head"}, {2, "Twin Head"}, {3, "Series S"},
      {14, "Large Character"}, {15, "Case Coder"}, {16, "Series S Plus 100"},
      {17, "Series S Plus 300"}, {18, "Series S Plus Duo"}};
  for (auto [code, name] : models) {
    // Reading a reply needs no stream, window or text source, so all three are null.
    TrvQuery q(nullptr, nullptr, nullptr);
    Interpret(q, TrvQuery::kPrinterIdentity, Reply(0x0C01, {code}));
    EXPECT_EQ(q.Results().GetString("Printer_ID"), OString(name)) << int(code);
  }
  // Payload size decides the reading. Four bytes are a model code taken from the first byte, so
  // {14, 1, 2, 3} is "Large Character". The cut text is six bytes beginning with 0; read as a code
  // it would be "Compact Coder", so its unset result shows that it was treated as text.
  struct Case {
    const char* what;
    Bytes payload;
    bool set;
    const char* id;
  } cases[] = {
      {"text", Str("ABCDE"), true, "ABCDE"},
      {"unknown model code", {9}, false, ""},
      {"four bytes read as a model code", {14, 1, 2, 3}, true, "Large Character"},
      {"text shorter than its length", Be32(6) + Bytes{'A', 'B'}, false, ""},
      {"text length near 4 GiB", Be32(0xFFFFFFFF) + Bytes{'A'}, false, ""},
  };
  for (const Case& c : cases) {
    TrvQuery q(nullptr, nullptr, nullptr);
    Interpret(q, TrvQuery::kPrinterIdentity, Reply(0x0C01, c.payload));
    // An unset property also reads as an empty string, so Has is what tells a missing identity
    // from an empty one.
    EXPECT_EQ(q.Results().Has("Printer_ID"), c.set) << c.what;
    EXPECT_EQ(q.Results().GetString("Printer_ID"), OString(c.id)) << c.what;
  }
}

TEST(TrvInfoReply, LevelsHoursAndTheDefaultStore) {
  TrvQuery q(nullptr, nullptr, nullptr);
  Interpret(q, TrvQuery::kInkLevel, Reply(0x275E, {87}));
  // Only the first byte is the level; the trailing 9 is ignored.
  Interpret(q, TrvQuery::kSolventLevel, Reply(0x275F, {45, 9}));
  Interpret(q, TrvQuery::kInkState, Reply(0x2760, {3}));
  // Two bytes, high byte first: 0x01 * 256 + 0x2C = 300.
  Interpret(q, TrvQuery::kHoursRemaining, Reply(0x2774, {0x01, 0x2C}));
  Interpret(q, TrvQuery::kDefaultLabelStore, Reply(0x041A, Str("MAIN")));
  Interpret(q, TrvQuery::kNameList5041, Reply(0x13B1, Be32(1) + Str("five")));
  Interpret(q, TrvQuery::kNameList11601, Reply(0x2D51, Be32(2) + Str("x") + Str("y")));
  Interpret(q, TrvQuery::kStoreLabels, Reply(0x03EB, Be32(1) + Str("L1.XML")));
  // The default of -1 can't come from these replies, so a value that was never stored is not
  // mistaken for a level of 0.
  EXPECT_EQ(q.Results().GetInt("Ink_Level", -1), 87);
  EXPECT_EQ(q.Results().GetInt("Solvent_Level", -1), 45);
  EXPECT_EQ(q.Results().GetInt("Ink_State", -1), 3);
  EXPECT_EQ(q.Results().GetInt("Hours_Remaining", -1), 300);
  EXPECT_EQ(q.DefaultLabelStore(), OString("MAIN"));
  EXPECT_EQ(Names(q.Names5041()), std::vector<std::string>{"five"});
  EXPECT_EQ(Names(q.Names11601()), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(Names(q.LabelNames()), std::vector<std::string>{"L1.XML"});
}

// A refused reply must leave no trace, neither a property nor a store name, so that callers can
// tell "not reported" from a real value. Hours need two bytes, and a reply of type 9 is dropped
// although its payload would be a valid ink level. For the store name, length 0xFFFFFFFC plus its
// own 4 bytes is 0 in 32 bits, so the check must not add them that way.
TEST(TrvInfoReply, MalformedAndRefusedRepliesLeaveValuesUnset) {
  struct Case {
    const char* what;
    DWORD message;
    Bytes reply;
    std::string debug;
  } cases[] = {
      {"hours with one byte", TrvQuery::kHoursRemaining, Reply(0x2774, {1}), ""},
      {"general response", TrvQuery::kInkLevel, Reply(0x275E, {1}, 9), ""},
      {"header only", TrvQuery::kInkLevel, Reply(0x275E, {}), ""},
      {"store name of length 0", TrvQuery::kDefaultLabelStore, Reply(0x041A, Be32(0)), ""},
      {"store name cut", TrvQuery::kDefaultLabelStore, Reply(0x041A, Be32(5) + Bytes{'A'}), ""},
      {"store name length near 4 GiB", TrvQuery::kDefaultLabelStore, Reply(0x041A, Be32(0xFFFFFFFC)), ""},
      {"store reply too small", TrvQuery::kDefaultLabelStore, Reply(0x041A, {0, 0, 0}),
       "TrvQuery::ExtractDefaultLabelStoreName  Payload size is too small.  Size = 3.\n"},
      {"message not read", 0x40FAA, Reply(0x0FAA, {0, 0, 0, 1}),
       "TrvQuery::InterpretResponse  Not Implemented:  CommandID = 0x   40faa\n"},
  };
  for (const Case& c : cases) {
    DebugLog log;
    TrvQuery q(nullptr, nullptr, nullptr);
    q.InterpretResponse(c.message, c.reply.data(), c.reply.size());
    EXPECT_EQ(q.Results().GetCount(), 0) << c.what;
    EXPECT_TRUE(q.DefaultLabelStore().IsEmpty()) << c.what;
    // Most refusals are silent. Only the store reply too short for a length field and the unread
    // message write a line; the latter pads its number with blanks to eight places.
    EXPECT_EQ(log.Text(), c.debug) << c.what;
  }
}

TEST(TrvInfoReply, RequestPackets) {
  TrvQuery q(nullptr, nullptr, nullptr);
  OBuffer<BYTE> packet;
  q.BuildRequest(packet, TrvQuery::kHoursRemaining);
  // The request header has the layout of a reply header but type 4, and this query has no payload.
  EXPECT_EQ(packet.Vector(), (Bytes{0x04, 0x00, 0x27, 0x74}));
  // The label request carries the store name inside it, so the store reply has to be read before
  // that request is built.
  Interpret(q, TrvQuery::kDefaultLabelStore, Reply(0x041A, Str("MAIN")));
  q.BuildRequest(packet, TrvQuery::kStoreLabels);
  // The buffer used for the previous request is filled afresh, not appended to. After the header
  // come the length 4 and "MAIN", then four fixed bytes.
  EXPECT_EQ(packet.Vector(), (Bytes{0x04, 0x00, 0x03, 0xEB, 0, 0, 0, 4, 'M', 'A', 'I', 'N', 0x00, 0x01, 0x00, 0x00}));
}

// Names come back as the text they are: UTF-8 bytes as UTF-8, others as Windows-1252; the store
// name goes back to the printer byte for byte.
TEST(TrvInfoReply, NamesAreReadAsUtf8AndTheStoreNameGoesBackAsItCame) {
  // The choice is made for the whole name. In the cut sequence E2 82 is not valid UTF-8, so each
  // byte is read as Windows-1252, giving U+00E2 and U+201A. The overlong C0 AF must not be decoded
  // as a slash; it reads as U+00C0 and U+00AF.
  const struct {
    const char* what;
    std::string bytes;
    std::string utf8;  // how the name reads
  } rows[] = {
      {"UTF-8", "\xc3\x89tiquette \xe2\x82\xac", "\xc3\x89tiquette \xe2\x82\xac"},
      {"Windows-1252", "St\xf6re \x80", "St\xc3\xb6re \xe2\x82\xac"},
      {"a cut UTF-8 sequence", "A\xe2\x82", "A\xc3\xa2\xe2\x80\x9a"},
      {"an overlong form", "\xc0\xaf", "\xc3\x80\xc2\xaf"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    TrvQuery q(nullptr, nullptr, nullptr);
    Interpret(q, TrvQuery::kDefaultLabelStore, Reply(0x041A, Str(r.bytes)));
    Interpret(q, TrvQuery::kNameList5041, Reply(0x13B1, Be32(1) + Str(r.bytes)));
    EXPECT_EQ(q.DefaultLabelStore().ToUtf8(), r.utf8);
    // Stops the test here if the list is empty, because the next line indexes it.
    ASSERT_EQ(q.Names5041().GetSize(), 1);
    EXPECT_EQ(q.Names5041()[0].ToUtf8(), r.utf8);
    OBuffer<BYTE> request;
    q.BuildRequest(request, TrvQuery::kStoreLabels);
    // Expects the raw bytes, not the decoded text. The Windows-1252 name goes back with length 7,
    // whereas its UTF-8 form would take 10 bytes and name another store.
    EXPECT_EQ(Bytes(request.GetData(), request.GetData() + request.GetSize()),
              Bytes({4, 0, 0x03, 0xEB}) + Str(r.bytes) + Bytes({0, 1, 0, 0}));
  }
}
