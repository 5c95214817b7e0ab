/*
 * Checks how a print stream routes bytes. Output is collected between BeginUnit and EndUnit and
 * handed to a unit sink as one block, while bytes written outside a unit are dropped and counted.
 * An open query request takes precedence over the unit until QueryEnd, after which output returns
 * to the unit. The recording route logs each forwarded call, so one string comparison covers both
 * the content and the order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "korvane/driver_core/prtstream.h"

namespace {
std::string Text(const std::vector<std::uint8_t>& unit) { return std::string(unit.begin(), unit.end()); }

// A query route that records what the stream forwards and answers one reply.
class RecordingQuerySink : public IQuerySink {
public:
  // Returns itself merely as a non-null handle, so the caller can tell success from the null given
  // without a route.
  HANDLE QueryStart(const OString& title) override { log += "start " + title.Narrow() + ";"; return this; }
  bool QueryRequest(const OString& name, const OString&, bool writeOnly) override {
    log += (writeOnly ? "request-wo " : "request ") + name.Narrow() + ";";
    return true;
  }
  bool QueryWrite(const void* data, std::size_t size) override {
    log += "bytes " + std::string(static_cast<const char*>(data), size) + ";";
    return true;
  }
  bool QueryEnd() override { log += "end;"; return true; }
  bool QueryExecute(const OString&, HANDLE, HWND, bool) override { log += "execute;"; return true; }
  bool QueryExecuteSilently(DWORD ms) override { log += "silent " + std::to_string(ms) + ";"; return true; }
  // Answers one name only and appends four bytes without a terminator, so any terminator seen by a
  // caller was added by the stream.
  bool QueryResponseBinary(const OString& name, OBuffer<BYTE>& reply) override {
    if (name != OString("Version")) return false;
    reply.Append(reinterpret_cast<const BYTE*>("V1.2"), 4);
    return true;
  }
  std::string log;
};
}  // namespace

TEST(prtstream, UnitsAreDeliveredWholeAndOutsideBytesAreDropped) {
  prtstream s;
  VectorUnitSink sink;
  s.SetUnitSink(&sink);
  // No unit is open yet, so these four bytes make up the dropped count checked at the end.
  s << "lost";
  s.BeginUnit(0);
  s.WriteDWORD(0x01020304);
  s.WriteBYTE(0xFF);
  s << OString("ab") << 42 << -7 << 0u << endl;
  s.EndUnit();
  s.EndUnit();  // nothing open: no empty unit
  s.BeginUnit(3);
  s << "first";
  s.BeginUnit(0);  // a unit still open is delivered, not lost
  s << "second";
  // Delivers the unit still open before reporting the end of the job, hence three units and one
  // endJobs.
  s.EndJobUnits();

  ASSERT_EQ(sink.units.size(), 3u);
  // The DWORD goes out low byte first and endl becomes CR LF. The length is 4 + 1 + 2 + 2 + 2 + 1
  // + 2 = 14. The literal is split after \xFF because the hex escape would otherwise swallow the
  // following "ab42".
  EXPECT_EQ(Text(sink.units[0]), std::string("\x04\x03\x02\x01\xFF" "ab42-70\r\n", 14));
  EXPECT_EQ(Text(sink.units[1]), "first");
  EXPECT_EQ(sink.unitLabels[1], 3);
  EXPECT_EQ(Text(sink.units[2]), "second");
  EXPECT_EQ(sink.endJobs, 1);
  EXPECT_EQ(s.GetDroppedBytes(), 4u);
}

TEST(prtstream, NumbersAndHexText) {
  prtstream s;
  VectorUnitSink sink;
  s.SetUnitSink(&sink);
  s.BeginUnit(0);
  // LLONG_MIN has no positive counterpart, so formatting by plain negation would overflow. A BYTE
  // prints as the number 200, not as a character.
  s << LLONG_MIN << ' ' << ULLONG_MAX << ' ' << static_cast<short>(-5) << ' ' << static_cast<BYTE>(200);
  // The size is passed explicitly because the first byte is zero. The digits follow 200 with no
  // separator, giving "20000AB7F".
  s.write_hex("\x00\xAB\x7F", 3);
  s << OString(u"\u00E9");  // narrow text is Windows-1252: one byte
  s.EndUnit();
  ASSERT_EQ(sink.units.size(), 1u);
  EXPECT_EQ(Text(sink.units[0]), "-9223372036854775808 18446744073709551615 -5 20000AB7F\xE9");
}

TEST(prtstream, QueryCallsForwardAndRequestBytesBelongToTheRequest) {
  prtstream s;
  OBuffer<BYTE> reply;
  EXPECT_EQ(s.QueryStart("Info"), nullptr);  // no route: everything answers false
  EXPECT_FALSE(s.QueryRequest("Version", ""));
  EXPECT_FALSE(s.QueryExecuteSilently(30000));
  EXPECT_FALSE(s.QueryResponseBinary("Version", reply));

  RecordingQuerySink route;
  s.SetQuerySink(&route);
  VectorUnitSink sink;
  s.SetUnitSink(&sink);
  s.BeginUnit(0);  // even inside a unit, request bytes go to the request
  EXPECT_NE(s.QueryStart("Info"), nullptr);
  EXPECT_TRUE(s.QueryRequest("Version", ""));
  s << "GV";
  EXPECT_TRUE(s.QueryRequestWriteOnly("Reset", ""));
  s.WriteBYTE('R');
  EXPECT_TRUE(s.QueryEnd());
  s << "job";  // after the query: the unit again
  s.EndUnit();
  EXPECT_TRUE(s.QueryExecuteSilently(30000));
  // A write-only request arrives at the route through QueryRequest with its flag set.
  EXPECT_EQ(route.log, "start Info;request Version;bytes GV;request-wo Reset;bytes R;end;silent 30000;");
  ASSERT_EQ(sink.units.size(), 1u);
  EXPECT_EQ(Text(sink.units[0]), "job");

  OBuffer<char> text;
  ASSERT_TRUE(s.QueryResponseString("Version", text));
  // The char buffer form adds a terminating zero to the four reply bytes; the OString form below
  // compares equal without one.
  ASSERT_EQ(text.GetSize(), 5u);
  EXPECT_EQ(text[4], '\0');
  OString str;
  EXPECT_TRUE(s.QueryResponseString("Version", str));
  EXPECT_EQ(str, OString("V1.2"));
  EXPECT_FALSE(s.QueryResponseBinary("Other", reply));
}

TEST(prtstream, InitFindsTheRouteThroughTheResolver) {
  RecordingQuerySink route;
  // The resolver is static and outlives this test, while the lambda refers to a local route. The
  // previous resolver must be put back before route is destroyed.
  auto previous = prtstream::SetQuerySinkResolver([&](SpoolerInterface_UI*) -> IQuerySink* { return &route; });
  prtstream s;
  EXPECT_TRUE(s.Init(nullptr));
  EXPECT_EQ(s.GetQuerySink(), &route);
  prtstream::SetQuerySinkResolver(previous);
}
