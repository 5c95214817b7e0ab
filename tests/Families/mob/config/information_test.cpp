// The MOB printer-information query and dialog against the emulated MOB printer, routed as the
// framework routes a user-interface object's queries: the seven requests on the wire, each value
// from its own reply, and the dialog's one tab.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CommunicationInterface_MOB.h"
#include "MemoryPeer.h"
#include "MobEngine.h"
#include "MobQuery.h"
#include "ProtocolInterface_MOB.h"
#include "extmodel.h"
#include "extui.h"
#include "korvane/config_base.h"
#include "korvane/config_base/PortMonitor.h"
#include "korvane/config_base/QueryRoute.h"
#include "korvane/testkit/ManualClock.h"

namespace {

// Runs the information query over a complete in-memory path: the stream of an extui leads through
// the route named after the printer to a port monitor, whose memory port is answered by the
// emulated engine. One test reads the property set of MobQuery directly, one leaves the engine
// silent, and one goes through a page and its modal dialog. Each test sets up the engine before it
// starts the query.
const char* kModelText = R"(
[Printer]
Family=MOB
Model=MOB Test
Name=MOB test printer
Stocks=Raster 25
[~Stock:Raster 25]
Resolution.RasterName=R25
)";

class Information : public ::testing::Test {
protected:
  void SetUp() override {
    // TearDown leaves the factory entries in place, so a key from an earlier test in the same
    // process must not be registered again.
    for (auto [key, creator] : {std::pair<const char*, DriverFactory::Creator>{"CONFIG_MOB:PrinterModel", &CreateExtModel},
                                {"CONFIG_MOB:ProtocolInterface", &CreateProtocolInterface_MOB},
                                {"CONFIG_MOB:CommunicationInterface", &CommunicationInterface_MOB::Create}})
      if (!DriverFactory::IsRegistered(key)) DriverFactory::Register(key, creator);
    ASSERT_TRUE(PrinterInfo::LoadFromText(kModelText, info));
    emu::AttachToMemoryPort(engine, port);
    monitor = std::make_unique<korvane::PortMonitor>(info, &port);
    // The route is attached under the Name given in the model text. It gets a raw pointer, so
    // TearDown detaches it while the monitor member still exists.
    korvane::QueryRoute::Attach("MOB test printer", monitor.get());
    printer = korvane::config::AddPrinter(info, OString("FILE"));
    ui = std::make_unique<extui>();
    ASSERT_TRUE(ui->init(printer, nullptr, 0, 0));
  }
  void TearDown() override {
    // The ui was initialised with the printer handle, so it goes before the printer is removed.
    ui.reset();
    korvane::config::RemovePrinter(printer);
    korvane::QueryRoute::Detach("MOB test printer");
  }

  korvane::testkit::ManualClock clock;
  // Members are destroyed in reverse order, so the monitor goes before the port whose address it
  // was given.
  korvane::MemoryPort port;
  emu::MobEngine engine;
  PrinterInfo info;
  std::unique_ptr<korvane::PortMonitor> monitor;
  HANDLE printer = nullptr;
  std::unique_ptr<extui> ui;
};

TEST_F(Information, SevenRequestsEachValueFromItsOwnReply) {
  engine.info.serialNumber = "ABC";
  engine.info.nozzleCode = 1;
  engine.info.unsupported = {0x400C8};  // make-up level: a general response
  // An entry under number 1 makes 2 the next free number expected below.
  engine.Store()[1] = {};
  MobQuery query(ui->GetStream(), nullptr, [](UINT id) { return OString::Formatted("S%u", id); });
  ASSERT_TRUE(query.QueryPrinterInformation());
  std::vector<std::vector<BYTE>> wire;
  for (const auto& r : engine.Requests()) {
    // The command is split again into wire order, high byte first: 0x016E becomes 1, 0x6E.
    std::vector<BYTE> packet{r.type, r.number, BYTE(r.command >> 8), BYTE(r.command)};
    packet.insert(packet.end(), r.payload.begin(), r.payload.end());
    wire.push_back(packet);
  }
  EXPECT_EQ(wire, (std::vector<std::vector<BYTE>>{{4, 1, 0, 0x7C}, {4, 1, 0, 0xE8}, {4, 1, 1, 0x6E},
                                                  {4, 1, 0, 0xC7}, {4, 1, 0, 0xC8}, {4, 1, 0, 0x68},
                                                  {7, 1, 0, 0x3C, 1}}));
  const OPropertySet& r = query.Results();
  EXPECT_EQ(r.GetString("Serial_Number").ToUtf8(), "ABC");
  EXPECT_EQ(r.GetInt("Nozzle_Size", -1), 40);
  EXPECT_EQ(r.GetInt("Hours_Remaining", -1), 1500);
  EXPECT_EQ(r.GetInt("Ink_Level", -1), 70);
  EXPECT_FALSE(r.Has("Makeup_Level"));  // not the ink level again
  EXPECT_EQ(r.GetInt("Active_Message_Store", -1), 1);
  EXPECT_EQ(r.GetInt("Next_Free_Message", -1), 2);
  // The seven requests share one execution, so its 30000 ms limit covers the whole query and not
  // each request.
  ASSERT_EQ(korvane::QueryRoute::Find("MOB test printer")->Executions().size(), 1u);
  const auto& run = korvane::QueryRoute::Find("MOB test printer")->Executions()[0];
  EXPECT_FALSE(run.windowed);
  EXPECT_EQ(run.timeoutMs, 30000u);
}

TEST_F(Information, ASilentPrinterEndsTheQueryWithinItsBound) {
  engine.SetSilent(true);
  MobQuery query(ui->GetStream(), nullptr, [](UINT id) { return OString::Formatted("S%u", id); });
  const auto start = clock.NowMs();
  EXPECT_FALSE(query.QueryPrinterInformation());
  EXPECT_LE(clock.NowMs() - start, 30000u + 100);
  EXPECT_EQ(query.Results().GetCount(), 0);
}

TEST_F(Information, TheDialogShowsOneTabOfSevenItems) {
  engine.info.unsupported = {0x4016E};
  std::vector<ppInformation::Tab> tabs;
  // This runner stands in for the modal loop: it initialises the dialog, copies the tabs while the
  // page still exists, then destroys it.
  auto previous = korvane::ui::SetModalRunner([&tabs](FakeWindow& dialog) -> INT_PTR {
    dialog.Send(WM_INITDIALOG, 0, 0);
    if (auto* page = dynamic_cast<ppInformation*>(dialog.page)) tabs = page->GetTabs();
    dialog.Send(WM_DESTROY, 0, 0);
    return IDOK;
  });
  FakeWindow owner;
  owner.ui = ui.get();
  prtpage::Create(&owner, new prtpage());
  EXPECT_TRUE(ui->PrinterAction(owner.page, 15));
  prtpage::WinProc(&owner, WM_DESTROY, 0, 0);
  // The runner refers to the local tabs, so the earlier one is put back before the ASSERT lines,
  // which can leave the test early.
  korvane::ui::SetModalRunner(std::move(previous));
  ASSERT_EQ(tabs.size(), 1u);
  ASSERT_EQ(tabs[0].lines.size(), 7u);
  std::vector<std::string> values;
  for (const auto& line : tabs[0].lines) values.push_back(line.value.ToUtf8());
  // Serial, nozzle, hours (a general response: 0), ink, make-up, store, next free.
  EXPECT_EQ(values, (std::vector<std::string>{"MOB-0001", "60", "0", "70", "60", "1", "1"}));
}

}  // namespace
