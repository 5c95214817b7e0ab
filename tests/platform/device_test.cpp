/*
 * Checks how the framework drives a printing device, mainly by comparing the order of calls. The
 * test devices and fields write a line per call to a log reached through one global pointer, which
 * a test sets before building its device and clears before comparing. In a job, draws add fields
 * to the device, a phase call visits them, and the end of the page writes one unit and deletes
 * them. Further tests follow the configuration record through the family's callbacks and the
 * stock's measurements into the stream's page size.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "korvane/driver_core/PrinterModel.h"
#include "korvane/print_base/JobRunner.h"
#include "korvane/print_base/prtdev.h"

#include "SectionStockModel.h"

namespace {
// Null switches logging off, so the same devices also serve the tests that do not look at the call
// order.
std::vector<std::string>* g_log = nullptr;
void Log(const std::string& s) {
  if (g_log) g_log->push_back(s);
}

// Logs its own deletion too, which shows when the device gives up a field it owns.
class LoggingField : public prtfield {
public:
  LoggingField(FieldCollection* fc, std::string name) : prtfield(fc), name_(std::move(name)) {}
  ~LoggingField() override { Log("delete " + name_); }
  void Phase(int phase) override { Log(name_ + " phase " + std::to_string(phase)); }

private:
  std::string name_;
};

// A device as a family writes one: logs every slot the framework calls, writes one unit per page.
class LoggingDevice : public prtdev {
public:
  // The base knows its stream only by pointer; the stream itself is a member of this class, as the
  // base does not create one.
  explicit LoggingDevice(PrinterModel* model) : prtdev(model) { m_pStream = &stream; }
  void InitJob() override { Log("InitJob"); }
  void StartJob() override { Log("StartJob " + m_DocumentName.Narrow()); }
  void StartPage() override { Log("StartPage type " + std::to_string(page_type())); }
  void PreparePage() override { Log("PreparePage"); }
  // What is written between the two monitor calls becomes one unit in the sink. The fields are
  // cleared last, since they belong to the finished page and must not be visited again on the next
  // one.
  void EndPage() override {
    Log("EndPage");
    Monitor_StartPage(0);
    *m_pStream << "page" << page_type();
    Monitor_EndPage();
    ClearFields();
  }
  void EndJob() override {
    Log("EndJob");
    prtdev::EndJob();
  }
  prtstream stream;
};

struct TestConfig : prtconfig {
  std::uint32_t family;
};
int g_frees = 0;
// Without a source the record starts zeroed, with family 7. With one, the whole TestConfig is
// copied, so the source must really be a TestConfig and not a bare base record.
prtconfig* TestCreateConfig(const PrinterModel*, const prtconfig* from) {
  auto* c = new TestConfig();
  if (from) std::memcpy(c, from, sizeof(TestConfig));
  else c->family = 7;
  return c;
}
// The cast restores the type the record was created with, which delete needs. The counter lets the
// test see each release.
void TestFreeConfig(prtconfig* c) {
  ++g_frees;
  delete static_cast<TestConfig*>(c);
}

class ConfigDevice : public prtdev {
public:
  ConfigDevice() : prtdev(nullptr) {}
  // A second call must keep the existing callbacks, or the first object would be lost.
  void CreatePrtConfigDependencies() override {
    if (m_pConfigDependencies) return;
    m_pConfigDependencies = new PrtConfigDependencies();
    m_pConfigDependencies->CreateExtConfig = TestCreateConfig;
    m_pConfigDependencies->FreeExtConfig = TestFreeConfig;
  }
};
}  // namespace

TEST(prtdev, PhaseVisitsFieldsInAddOrderAndClearFieldsDeletesThem) {
  std::vector<std::string> log;
  g_log = &log;
  {
    prtdev device(nullptr);
    device.AddField(new LoggingField(device.m_pFieldCollection, "a"), 0);
    device.AddField(new LoggingField(device.m_pFieldCollection, "b"), 0);
    // A null field is ignored; the next phase visits just the two real ones.
    device.AddField(nullptr, 0);
    device.Phase(4, 0);
    device.ClearFields();
    device.Phase(1, 0);  // no fields left
    // Left in place on purpose: the device's destructor must delete it, and that happens while the
    // log is still set.
    device.AddField(new LoggingField(device.m_pFieldCollection, "c"), 0);
  }  // the device frees what is left
  g_log = nullptr;
  EXPECT_EQ(log, (std::vector<std::string>{"a phase 4", "b phase 4", "delete a", "delete b", "delete c"}));
}

TEST(prtdev, FieldsReachTheirDeviceStreamAndModel) {
  PrinterModel model;
  LoggingDevice device(&model);
  // This field is on the stack and is never added to the device, which would otherwise delete it.
  // The collection alone is enough for it to find its device, stream and model.
  prtfield field(device.m_pFieldCollection);
  EXPECT_EQ(field.GetEngine(), &device);
  EXPECT_EQ(field.GetStream(), &device.stream);
  EXPECT_EQ(field.GetModel(), &model);
  prtfield orphan(nullptr);
  EXPECT_EQ(orphan.GetStream(), nullptr);
}

TEST(prtdev, ConfigurationRecordComesFromTheFamilyCallbacks) {
  g_frees = 0;
  {
    ConfigDevice device;
    auto* cfg = static_cast<TestConfig*>(device.get_cfg());
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->family, 7u);
    EXPECT_EQ(device.get_cfg(), cfg);  // made once
    TestConfig other{};
    other.family = 9;
    // Replaces the record with a copy made by the family callback and frees the old one, hence one
    // free here. The copy is freed with the device, which makes two.
    device.SetConfig(&other);
    EXPECT_EQ(g_frees, 1);
    EXPECT_EQ(static_cast<TestConfig*>(device.get_cfg())->family, 9u);
  }
  EXPECT_EQ(g_frees, 2);

  prtdev plain(nullptr);  // without callbacks: a zeroed base record
  prtconfig* base = plain.get_cfg();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->ExtConfigSignature, 0u);
}

TEST(JobRunner, DrivesTheDeviceInTheFrameworkOrder) {
  std::vector<std::string> log;
  g_log = &log;
  PrinterModel model;
  LoggingDevice device(&model);
  VectorUnitSink sink;
  JobDescription job;
  job.documentName = "doc.txt";
  job.copies = 2;
  job.serialCount = 5;
  JobPage first;
  first.pageType = 1;
  // Draws are callbacks run by the job runner. Only the first page has one, so the second page
  // shows no phase entry.
  first.draws.push_back([](prtdev& d) { d.AddField(new LoggingField(d.m_pFieldCollection, "t"), 0); });
  JobPage second;
  second.pageType = 2;
  job.pages = {first, second};

  JobRunner::Run(device, job, &sink);
  // Cleared while the device still exists, so nothing from its destruction can reach the log.
  g_log = nullptr;

  EXPECT_EQ(log, (std::vector<std::string>{"InitJob", "StartJob doc.txt", "StartPage type 1", "PreparePage",
                                           "t phase -2", "EndPage", "delete t", "StartPage type 2",
                                           "PreparePage", "EndPage", "EndJob"}));
  EXPECT_EQ(device.m_Copies, 2u);
  EXPECT_EQ(device.m_SerialCount, 5u);
  EXPECT_TRUE(device.IsSerialized());
  // The test never connects the stream to the device; running the job does.
  EXPECT_EQ(device.stream.get_prtdev(), &device);
  ASSERT_EQ(sink.units.size(), 2u);
  EXPECT_EQ(std::string(sink.units[1].begin(), sink.units[1].end()), "page2");
  EXPECT_EQ(sink.endJobs, 1);
}

TEST(prtdev, StockMetricsFollowTheJobStockOrTheCurrentOne) {
  PrinterInfo info;
  // Page size in dots is the form size in inches times the resolution. Stock B: 25.4 mm at 200
  // gives 200, and 5.08 mm at 100 gives 20. Stock A: 50.8 mm at 100 also gives 200, and 2.54 mm
  // gives 10, so only the height shows which stock is in use.
  ASSERT_TRUE(PrinterInfo::LoadFromText("[Printer]\nFamily=TST\nStocks=A,B\nCurrentStock=B\n"
                                        "[~Stock:A]\nForm.X=50.8 mm\nForm.Y=2.54 mm\nResolution.X=100\n"
                                        "Resolution.Y=100\nResolution.RasterName=1L07HQ0100\n"
                                        "[~Stock:B]\nForm.X=25.4 mm\nForm.Y=5.08 mm\nResolution.X=200\n"
                                        "Resolution.Y=100\nResolution.RasterName=1L16HQ0254\n",
                                        info));
  SectionStockModel model;
  model.InitializeFromInfo(info, 1);
  LoggingDevice device(&model);
  EXPECT_EQ(device.GetStockMetrics().GetRasterName(), OString("1L16HQ0254"));  // the current stock
  device.AttachStream();
  EXPECT_EQ(device.stream.GetPageWidth(), 200);
  EXPECT_EQ(device.stream.GetPageHeight(), 20);
  EXPECT_EQ(device.stream.GetXResolution(), 200);

  JobDescription job;
  // The job's stock name takes precedence over the printer's current stock, B.
  job.stockName = "A";
  JobRunner::Run(device, job);
  EXPECT_EQ(device.GetStockMetrics().GetStockName(), OString("A"));
  EXPECT_EQ(device.stream.GetPageWidth(), 200);
  EXPECT_EQ(device.stream.GetPageHeight(), 10);

  // An unknown name does not fall back to the current stock, and the stream's page size is updated
  // at once without another AttachStream.
  device.SetStockName("Missing");  // no such stock: empty metrics
  EXPECT_TRUE(device.GetStockMetrics().GetRasterName().IsEmpty());
  EXPECT_EQ(device.stream.GetPageWidth(), 0);
}

TEST(prtdev, BaseSlotsKeepTheFrameworkBehaviour) {
  LoggingDevice device(nullptr);
  VectorUnitSink sink;
  device.stream.SetUnitSink(&sink);
  device.Monitor_StartPage(0);
  device.DownloadFontData("\x01\x02", 2);
  // The qualified call skips LoggingDevice's own EndPage, which would open and close a unit
  // itself. The unit opened above therefore stays open and holds just the two downloaded bytes.
  device.prtdev::EndPage();  // the base frees the fields only
  device.Monitor_EndPage();
  EXPECT_EQ(device.VerifyOptimizations(42), 42);
  EXPECT_EQ(device.GetTextClippingType(), prtdev::TextClip_None);
  EXPECT_EQ(device.GetLargestAllowableFontForRaster(nullptr), nullptr);
  ASSERT_EQ(sink.units.size(), 1u);
  EXPECT_EQ(sink.units[0], (std::vector<std::uint8_t>{1, 2}));
}
