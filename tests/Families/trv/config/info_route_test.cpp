// The TRV information queries end to end on the manual clock: TrvQuery writes its requests to an
// output stream whose query calls run through the port monitor against the emulated printer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrvPrinterKit.h"
#include "TrvQuery.h"
#include "korvane/config_base/QueryRoute.h"
#include "korvane/testkit/DebugCapture.h"
#include "korvane/driver_core/prtstream.h"

namespace {

// Turns a text ID into a visible name, so 10401 becomes "S10401" and a check can tell which text
// was asked for.
OString Text(UINT id) { return OString::Formatted("S%u", id); }

std::vector<std::string> Names(const OStringArray& list) {
  std::vector<std::string> out;
  for (const OString& s : list) out.push_back(s.Narrow());
  return out;
}

struct InfoRoute : ::testing::Test, trvprinter::EmulatedPrinter {
  // Base classes are built before members, so the monitor exists when session takes its address,
  // and session exists when the stream is pointed at it.
  InfoRoute() { stream.SetQuerySink(&session); }
  std::vector<std::uint32_t> RequestIds() const {
    std::vector<std::uint32_t> ids;
    for (const auto& r : engine.Requests()) ids.push_back(r.Id());
    return ids;
  }
  // Declared before the stream, so it is destroyed after it and the stream's sink pointer doesn't
  // outlive its target.
  korvane::QuerySession session{&monitor};
  prtstream stream;
};

}  // namespace

TEST_F(InfoRoute, SilentQueryReadsEveryRow) {
  printer.modelCode = 16;
  printer.hoursRemaining = 4321;
  printer.inkLevel = 70;
  printer.solventLevel = 30;
  printer.inkState = 2;
  printer.names5041 = {"alpha", "beta"};
  printer.names11601 = {"one"};

  TrvQuery q(&stream, nullptr, Text);
  ASSERT_TRUE(q.QueryPrinterInformation()) << monitor.LastFailure();
  // All eight rows travel in one execution, which has a single time-out of 30000 ms for the lot.
  ASSERT_EQ(session.Executions().size(), 1u);
  EXPECT_FALSE(session.Executions()[0].windowed);
  EXPECT_EQ(session.Executions()[0].timeoutMs, 30000u);
  // The order is part of the check. Each ID has the packet type 4 above the 16-bit message, so
  // 0x42774 is message 0x2774, the hours.
  EXPECT_EQ(RequestIds(), (std::vector<std::uint32_t>{0x40C01, 0x42774, 0x4275E, 0x4275F, 0x42760, 0x4041A,
                                                      0x413B1, 0x42D51}));
  EXPECT_EQ(session.Requests()[0].name, OString("S10401"));

  const OPropertySet& r = q.Results();
  EXPECT_EQ(r.GetString("Printer_ID"), OString("Series S Plus 100"));
  EXPECT_EQ(r.GetInt("Hours_Remaining"), 4321);
  EXPECT_EQ(r.GetInt("Ink_Level"), 70);
  EXPECT_EQ(r.GetInt("Solvent_Level"), 30);
  EXPECT_EQ(r.GetInt("Ink_State"), 2);
  EXPECT_EQ(q.DefaultLabelStore(), OString("\\[DefaultStore]\\Labels"));
  EXPECT_EQ(Names(q.Names5041()), (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_EQ(Names(q.Names11601()), std::vector<std::string>{"one"});
}

TEST_F(InfoRoute, WithAWindowTheQueryRunsThroughTheWindowedCall) {
  printer.identityText = "TRV SN 00412";
  // The handle is never a real window; being non-null is enough to choose the windowed call.
  TrvQuery q(&stream, reinterpret_cast<HWND>(0x10), Text);
  ASSERT_TRUE(q.QueryPrinterInformation());
  ASSERT_EQ(session.Executions().size(), 1u);
  EXPECT_TRUE(session.Executions()[0].windowed);
  EXPECT_EQ(q.Results().GetString("Printer_ID"), OString("TRV SN 00412"));
}

TEST_F(InfoRoute, ARowWithoutReplyStaysUnset) {
  // Two different ways to lose a row: the fault drops the reply to message 10100, which is 0x2774,
  // the hours, while the solvent query is unsupported by the printer. The query as a whole still
  // succeeds and the rows after them are read.
  engine.InjectFault({emu::TrvFault::NoReply, 0, 1, 0, std::uint16_t{10100}});
  printer.unsupported = {0x4275F};
  TrvQuery q(&stream, nullptr, Text);
  ASSERT_TRUE(q.QueryPrinterInformation());
  EXPECT_FALSE(q.Results().Has("Hours_Remaining"));
  EXPECT_FALSE(q.Results().Has("Solvent_Level"));
  EXPECT_EQ(q.Results().GetInt("Ink_Level"), 80);
  EXPECT_EQ(q.Results().GetInt("Ink_State"), 1);
}

TEST_F(InfoRoute, StoreLabelsListTheFilesOfTheDefaultStore) {
  engine.Store()["\\[DefaultStore]\\Labels\\BOX.XML"] = {};
  engine.Store()["\\[DefaultStore]\\Labels\\CASE.XML"] = {};
  // A file in a folder below the store, which must not appear among the labels.
  engine.Store()["\\[DefaultStore]\\Labels\\IMAGE\\LOGO.BMP"] = {};
  TrvQuery q(&stream, nullptr, Text);
  // Has to come first, as it reads the store name that QueryStoreLabels sends.
  ASSERT_TRUE(q.QueryPrinterInformation());
  q.QueryStoreLabels();
  EXPECT_EQ(Names(q.LabelNames()), (std::vector<std::string>{"BOX.XML", "CASE.XML"}));
  ASSERT_EQ(engine.Requests().back().Id(), 0x403EBu);
  EXPECT_EQ(emu::TrvString(engine.Requests().back(), 0), "\\[DefaultStore]\\Labels");
  EXPECT_EQ(session.Requests().back().name, OString("S10413"));
}

TEST_F(InfoRoute, NoStoreNameSendsNoLabelQuery) {
  printer.defaultStore = "";
  TrvQuery q(&stream, nullptr, Text);
  ASSERT_TRUE(q.QueryPrinterInformation());
  // Counted after the first query, so any difference afterwards would be a label request.
  const std::size_t sent = engine.Requests().size();
  q.QueryStoreLabels();
  EXPECT_EQ(engine.Requests().size(), sent);
  EXPECT_TRUE(q.LabelNames().IsEmpty());
}

TEST_F(InfoRoute, ANameOfLengthZeroEndsTheList) {
  printer.names11601 = {"first", "", "third"};
  korvane::testkit::DebugCapture debug;
  TrvQuery q(&stream, nullptr, Text);
  ASSERT_TRUE(q.QueryPrinterInformation());
  // The empty name ends only this list: "third" is lost, but the query still reports success.
  EXPECT_EQ(Names(q.Names11601()), std::vector<std::string>{"first"});
  EXPECT_NE(debug.Text().find("TrvQuery::ExtractNameList  Item name length for item #1 is 0. Something is really wrong.\n"),
            std::string::npos);
}

TEST_F(InfoRoute, ASilentPrinterFailsWithinTheQueryTimeOut) {
  engine.SetSilent(true);
  // Time is read from the manual clock, so the 30-second limit is checked without waiting for it.
  // The extra 100 ms allows for the last polling step.
  const std::uint64_t start = clock.NowMs();
  TrvQuery q(&stream, nullptr, Text);
  EXPECT_FALSE(q.QueryPrinterInformation());
  EXPECT_LE(clock.NowMs() - start, 30000u + 100u);
  EXPECT_EQ(monitor.LastFailure(), OString("no reply within 30000 ms"));
  EXPECT_EQ(q.Results().GetCount(), 0);
}
