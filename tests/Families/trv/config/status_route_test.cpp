// The TRV status exchange end to end on the manual clock: the port monitor drives the TRV protocol
// object and communication interface against the emulated printer over the in-memory port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FaultStatusMap.h"
#include "TrvPrinterKit.h"

using CommunicationLayer::StatusResponse;

namespace {

// The module builds the fault map at load; these tests link the parser without the module entry.
struct FaultMapEnvironment : ::testing::Environment {
  void SetUp() override { FaultStatusMap::Build(); }
  void TearDown() override { FaultStatusMap::Free(); }
};
const auto* const g_faultMap = ::testing::AddGlobalTestEnvironment(new FaultMapEnvironment);

PrinterInfo LineThree() {
  PrinterInfo info = trvprinter::TrvFamilyPrinter();
  info.PrinterName = "Line 3";
  return info;
}

struct StatusRoute : ::testing::Test, trvprinter::EmulatedPrinter {
  StatusRoute() : EmulatedPrinter(LineThree()) {}
};

}  // namespace

TEST_F(StatusRoute, ReportsStateFaultsCountersAndTheSelectedJob) {
  ASSERT_TRUE(monitor.IsReady()) << monitor.Error();
  printer.state = 4;
  printer.faults = {{41, 0}, {42, 1}, {43, 2}, {1017, 1}};
  printer.overallPrintCount = 123456;
  printer.selectedJobPrintCount = 78;
  printer.selectedJob = "PALLET-LABEL";

  StatusResponse status;
  korvane::PortMonitor::StatusExchange x;
  ASSERT_TRUE(monitor.ExchangeStatus(status, &x)) << monitor.LastFailure();
  EXPECT_EQ(status.GetStatusCodes(), (std::vector<DWORD>{21, 0x2000F, 0xA200002A, 0x20058}));
  EXPECT_EQ(status.OverallPrintCount, 123456u);
  EXPECT_EQ(status.SelectedJobPrintCount, 78u);
  EXPECT_EQ(status.CurrentSelectedJob, OString("PALLET-LABEL"));
  EXPECT_EQ(x.consumed, static_cast<std::uint32_t>(x.reply.GetLength()));

  // The four requests went out numbered in turn; a second exchange goes on counting.
  ASSERT_EQ(engine.Requests().size(), 4u);
  const std::uint32_t ids[] = {0x40FAA, 0x40FA0, 0x40404, 0x403F7};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(engine.Requests()[i].Id(), ids[i]);
    EXPECT_EQ(engine.Requests()[i].number, i);
  }
  StatusResponse again;
  ASSERT_TRUE(monitor.ExchangeStatus(again));
  EXPECT_EQ(engine.Requests().back().number, 7);
  EXPECT_EQ(again.GetStatusCodes(), status.GetStatusCodes());
}

TEST_F(StatusRoute, AMissingReplyLeavesTheOthers) {
  printer.state = 3;
  printer.faults = {{10, 0}};
  printer.overallPrintCount = 9;
  engine.InjectFault({emu::TrvFault::NoReply, 0, 1, 0, std::uint16_t{4000}});
  StatusResponse status;
  ASSERT_TRUE(monitor.ExchangeStatus(status));
  EXPECT_EQ(status.GetStatusCodes(), std::vector<DWORD>{1});
  EXPECT_EQ(status.OverallPrintCount, 9u);
}

TEST_F(StatusRoute, AGeneralResponseIsSkippedByItsHeader) {
  // The printer does not know the state message: its general response carries a reply code byte,
  // which the walk then reads as the start of the next entry.
  printer.unsupported = {0x40FAA};
  printer.faults = {{10, 0}};
  StatusResponse status;
  korvane::PortMonitor::StatusExchange x;
  ASSERT_TRUE(monitor.ExchangeStatus(status, &x));
  EXPECT_EQ(x.reply.GetAt(0), 9);
  EXPECT_EQ(x.consumed, static_cast<std::uint32_t>(x.reply.GetLength()));
}

TEST_F(StatusRoute, ASilentPrinterFailsWithinTheReadTimeOuts) {
  engine.SetSilent(true);
  const std::uint64_t start = clock.NowMs();
  StatusResponse status;
  EXPECT_FALSE(monitor.ExchangeStatus(status));
  EXPECT_EQ(monitor.LastFailure(), OString("no reply"));
  EXPECT_TRUE(status.GetStatusCodes().empty());
  EXPECT_LE(clock.NowMs() - start, 4u * 5000u + 100u);
}
