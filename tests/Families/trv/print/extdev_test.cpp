// The TRV print device on the sample model: the job road from the drawing calls to the units of
// job data, driven as the framework drives it.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "TrvDeviceKit.h"
#include "TrvObjectSingletons.h"
#include "extdev.h"

#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/DriverLayer_Win32.h"
#include "korvane/print_base/FontManager.h"
#include "korvane/print_base/JobRunner.h"
#include "korvane/testkit/Golden.h"

using korvane::testkit::MatchesGolden;

namespace {

using namespace trvdevice;

// The device on the sample model, another model file, or a model given as INI text.
struct Printer : ModuleDevice {
  explicit Printer(const std::string& modelFile = ModelPath("trv-sample.ini")) : ModuleDevice(ModelFromFile(modelFile)) {}
  Printer(const std::string& iniText, bool) : ModuleDevice(ModelFromText(iniText)) {}
};

JobDescription Job(const char* documentName, std::vector<int> pageTypes = {0}) {
  JobDescription job;
  job.documentName = documentName;
  for (int type : pageTypes) job.pages.push_back(JobPage{type, {}});
  return job;
}

// A field that records the phases it sees, where its page's extent reaches, and its deletion.
struct Probe : prtfield {
  Probe(extdev& device, std::vector<std::string>& log, int top, int bottom)
      : prtfield(device.m_pFieldCollection), device(device), log(log), top(top), bottom(bottom) {}
  ~Probe() override { log.push_back("deleted"); }
  void Phase(int n) override {
    log.push_back(std::to_string(n));
    extstream& s = device.GetStream();
    if (n == extdev::PhaseImageFiles) {  // an image file unit of its own, as image fields write
      device.Monitor_StartPage(0);
      s.write("IMG", 3);
      device.Monitor_EndPage();
    }
    if (n == extdev::PhaseExtent) {
      s.PageMinY = std::min(s.PageMinY, top);
      s.PageMaxY = std::max(s.PageMaxY, bottom);
    }
    if (n == extdev::PhaseOffPage) log.push_back("offset " + std::to_string(s.VerticalOffset));
  }
  extdev& device;
  std::vector<std::string>& log;
  int top, bottom;
};

std::function<void(prtdev&)> DrawProbe(std::vector<std::string>& log, int top = 0, int bottom = 10) {
  return [&log, top, bottom](prtdev& d) {
    auto& dev = static_cast<extdev&>(d);
    dev.AddField(new Probe(dev, log, top, bottom), 0);
  };
}

TEST(TrvDevice, UnitsOfAWrittenPage) {
  struct Row {
    const char* model;
    std::int32_t downloadOption;
    bool batchCountReset;
    std::vector<std::string> kinds;
  } rows[] = {
      {"trv-sample.ini", 0, false, {"label Job.lbl", "select Job.lbl"}},
      {"trv-sample.ini", 0, true, {"label Job.lbl", "pre-select", "select Job.lbl"}},
      {"trv-sample-connector.ini", 0, false, {"label Job.lbl", "pre-select", "select Job.lbl"}},
      {"trv-sample.ini", 1, false, {"label Job.lbl"}},  // store only
      {"trv-sample-connector.ini", 1, true, {"label Job.lbl"}},
      {"trv-sample.ini", 7, false, {"label Job.lbl", "select Job.lbl"}},  // validated to 0
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.model) + " DownloadOption " + std::to_string(r.downloadOption) +
                 (r.batchCountReset ? " BatchCountReset" : ""));
    Printer p(ModelPath(r.model));
    p.config().DownloadOption = r.downloadOption;
    p.config().Flags = r.batchCountReset ? extconfig::kFlagBatchCountReset : 0;
    EXPECT_EQ(Kinds(p.Run(Job("Job.txt"))), r.kinds);
  }
}

TEST(TrvDevice, EmptyPageGoldenUnits) {
  Printer p;
  const auto units = p.Run(Job("Empty.txt"));
  ASSERT_EQ(units.size(), 2u);
  EXPECT_TRUE(MatchesGolden(Content(units[0]), "device_empty_page.xml"));
  static const char select[] = "\x07\x00\x03\xF1\x00\x00\x00\x16\\[DefaultStore]\\Labels\x00\x00\x00\x09" "Empty.lbl";
  EXPECT_EQ(std::string(units[1].begin(), units[1].end()), std::string(select, sizeof select - 1));
}

TEST(TrvDevice, LabelNameFromTheDocumentName) {
  const struct { const char* document; const char* label; } rows[] = {
      {"a.b.c", "a.b"},
      {"Label.txt", "Label"},
      {"NoDot", "NoDot"},
      {"", "Unknown"},
      {"a..b", "a."},
      // The name is a file name in the printer's store: separators cannot pick another folder.
      {"..\\..\\System\\boot.lbl", ".._.._System_boot"},
      {"C:/jobs/x.prn", "C__jobs_x"},
      // Control characters cannot stand in the XML or the select command.
      {"Tab\tBell\a\x7F\x1F.txt", "Tab_Bell___"},
      {"Line\nBreak\r.txt", "Line_Break_"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.document);
    EXPECT_EQ(TrvLabelNameFromDocument(r.document), r.label);
    Printer p;
    const auto units = p.Run(Job(r.document));
    ASSERT_EQ(units.size(), 2u);
    const std::string file = std::string(r.label) + ".lbl";
    // The header, the label's name and the select command agree.
    EXPECT_EQ(Kinds(units), (std::vector<std::string>{"label " + file, "select " + file}));
    EXPECT_NE(Content(units[0]).find("name=\"" + std::string(r.label) + "\""), std::string::npos);
  }
}

TEST(TrvDevice, PhaseOrderAndOutputOrderOfAPage) {
  Printer p;
  std::vector<std::string> log;
  JobDescription job = Job("Order.txt");
  job.pages[0].draws.push_back(DrawProbe(log));
  const auto units = p.Run(job);
  EXPECT_EQ(log, (std::vector<std::string>{"-2", "-31", "4", "1", "2", "offset 0", "3", "-1", "deleted"}));
  EXPECT_EQ(Kinds(units), (std::vector<std::string>{"?", "label Order.lbl", "select Order.lbl"}));
  EXPECT_EQ(std::string(units[0].begin(), units[0].end()), "IMG");
}

TEST(TrvDevice, OnlyTheFirstWrittenPageOfAJobIsOutput) {
  struct Row {
    std::vector<int> pageTypes;
    std::size_t units;
    std::vector<int> phasedPages;  // pages whose fields were run through the phases
  } rows[] = {
      {{0, 0}, 3, {0}},  // the probe's image unit, the label file and the select command
      {{1, 0}, 3, {0}},
      {{2, 0}, 3, {1}},  // another page type is skipped without raising the counter
      {{5, 2}, 0, {}},
  };
  for (const Row& r : rows) {
    Printer p;
    JobDescription job;
    job.documentName = "Pages";
    std::vector<std::vector<std::string>> logs(r.pageTypes.size());
    for (std::size_t i = 0; i < r.pageTypes.size(); ++i) job.pages.push_back(JobPage{r.pageTypes[i], {DrawProbe(logs[i])}});
    EXPECT_EQ(p.Run(job).size(), r.units);
    for (std::size_t i = 0; i < logs.size(); ++i) {
      const bool phased = std::find(r.phasedPages.begin(), r.phasedPages.end(), int(i)) != r.phasedPages.end();
      EXPECT_EQ(logs[i].size(), phased ? 9u : 2u) << "page " << i;  // else only -2 and deleted
      EXPECT_EQ(logs[i].back(), "deleted");
    }
    EXPECT_EQ(p.device().GetPageCounter(), r.units ? 2 : 1);
  }
}

TEST(TrvDevice, VerticalOffset) {
  // H = 32 gives a tolerance of 5 dots.
  const struct { int minY, maxY, dots, offset; } rows[] = {
      {-4, 20, 32, 4},
      {-5, 20, 32, 5},
      {-9, 20, 32, 0},   // sticks out too far
      {3, 34, 32, -3},
      {5, 36, 32, -5},
      {7, 37, 32, 0},
      {0, 40, 32, 0},    // spans more than the raster
      {0, 31, 32, 0},
      {-1, 31, 32, 0},   // extent 32 is the raster itself
      {-3, 8, 12, 3},    // small rasters keep a tolerance of 3
      {-4, 6, 12, 0},
      {INT_MAX, INT_MIN, 32, 0},  // a page without fields
      {INT_MIN, INT_MIN, 32, 0},
      {INT_MIN, INT_MAX, 32, 0},
      {-1, 5, 0, 0},
  };
  for (const auto& r : rows)
    EXPECT_EQ(TrvComputeVerticalOffset(r.minY, r.maxY, r.dots), r.offset) << r.minY << ".." << r.maxY << " in " << r.dots;

  // The device uses its stock's raster (32 dots on the sample model).
  Printer p;
  std::vector<std::string> log;
  JobDescription job = Job("Offset");
  job.pages[0].draws.push_back(DrawProbe(log, -4, 20));
  p.Run(job);
  EXPECT_NE(std::find(log.begin(), log.end(), "offset 4"), log.end());
}

TEST(TrvDevice, TwoDimensionalBarcodeSettings) {
  Printer p;
  p.device().InitJob();
  const struct { WORD symbology; WORD option; char16_t ecc; int codeType; bool flag; int level; } rows[] = {
      {16, 0, u'L', 71, false, -1}, {16, 3, 0, 71, true, -1},   {18, 0, u'L', 58, false, 0},
      {18, 0, u'M', 58, false, 1},  {18, 0, u'Q', 58, false, 2}, {18, 0, u'H', 58, false, 3},
      {18, 0, u'q', 58, false, -1}, {18, 0, u'X', 58, false, -1}, {17, 1, u'H', -1, false, -1},
  };
  int number = 1;
  for (const auto& r : rows) {
    BarcodeData2D data;
    data.barcode.symbology = r.symbology;
    data.barcode.optionWord = r.option;
    data.barcode.eccLetter = r.ecc;
    const Trv2DBarcodeSettings s = p.device().Make2DBarcodeSettings(data);
    EXPECT_EQ(s.name, OString::Formatted("Barcode %d", number++));
    EXPECT_EQ(s.codeType, r.codeType);
    EXPECT_EQ(s.optionFlag, r.flag);
    EXPECT_EQ(s.eccLevel, r.level);
  }
  p.device().InitJob();  // a new job numbers from 1 again
  EXPECT_EQ(p.device().Make2DBarcodeSettings(BarcodeData2D()).name, "Barcode 1");
}

const char* kRasterModel =
    "[Printer]\nFamily=TRV\nStocks=S\n[~Stock:S]\nForm.X=100000\nResolution.X=200\nResolution.RasterName=%s\n";

TEST(TrvDevice, RasterFontCheck) {
  const struct { const char* raster; const char* select; bool allowed; } rows[] = {
      {"1L32HQ0845", "F,32,1", true},  {"1L32HQ0845", "F,33,1", false}, {"1L32HQ0845", "F,7", true},
      {"1L32HQ0845", "F", false},      {"1L32HQ0845", "", false},       {"1L16", "F,16,1", true},
      {"1L1", "F,1,1", false},  // no dot count in the raster name: nothing is allowed
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.raster) + " / " + r.select);
    Printer p(OString::Formatted(kRasterModel, r.raster).Narrow(), true);
    FontMetrics font("Face", r.select);
    EXPECT_EQ(p.device().AllowFontForRaster(&font), r.allowed);
  }
  Printer p;
  EXPECT_FALSE(p.device().AllowFontForRaster(nullptr));
  EXPECT_EQ(p.device().GetLargestAllowableFontForRaster(nullptr), nullptr);
  FontManager fonts;
  fonts.Add(FontMetrics("Small", "A,16,1"));
  fonts.Add(FontMetrics("Fits", "B,32,1"));
  fonts.Add(FontMetrics("Tall", "C,34,1"));
  ASSERT_NE(p.device().GetLargestAllowableFontForRaster(&fonts), nullptr);
  EXPECT_EQ(p.device().GetLargestAllowableFontForRaster(&fonts)->GetFaceName(), "Fits");
  Printer shortRaster(OString::Formatted(kRasterModel, "1L").Narrow(), true);
  EXPECT_EQ(shortRaster.device().GetLargestAllowableFontForRaster(&fonts), nullptr);
}

TEST(TrvDevice, FontDownloadFraming) {
  const struct { std::vector<WORD> steps; std::vector<std::string> units; } rows[] = {
      {{1, 4}, {"font"}},
      {{3}, {""}},
      {{2}, {}},
      {{1, 2, 4}, {"font"}},
  };
  for (const auto& r : rows) {
    Printer p;
    VectorUnitSink sink;
    p.device().GetStream().SetUnitSink(&sink);
    for (WORD step : r.steps) {
      UTDownloadedFontInfo info;
      info.Step = step;
      p.device().DownloadFont(info);
      if (step == 1) p.device().DownloadFontData("font", 4);
    }
    std::vector<std::string> got;
    for (const auto& u : sink.units) got.emplace_back(u.begin(), u.end());
    EXPECT_EQ(got, r.units);
  }
}

TEST(TrvDevice, FrameworkOperations) {
  Printer p;
  extdev& d = p.device();
  EXPECT_EQ(d.m_pStream, &d.GetStream());
  EXPECT_EQ(d.VerifyOptimizations(42), 42);
  EXPECT_EQ(d.GetTextClippingType(), 1);
  EXPECT_NE(d.GetExtensionData(), nullptr);
  EXPECT_EQ(d.GetExtensionData(), d.GetExtensionData());

  // The configuration callbacks are installed once.
  d.CreatePrtConfigDependencies();
  ASSERT_NE(d.m_pConfigDependencies, nullptr);
  PrtConfigDependencies* first = d.m_pConfigDependencies;
  EXPECT_EQ(first->GetExtConfigSize(), 1096u);
  d.CreatePrtConfigDependencies();
  EXPECT_EQ(d.m_pConfigDependencies, first);

  // No event log without a driver layer; the driver layer's after the first job reset.
  EXPECT_EQ(d.GetEventLog(), nullptr);
  DriverLayer_Win32 layer;
  d.m_pDriverLayer = &layer;
  d.InitJob();
  EXPECT_EQ(d.GetEventLog(), layer.GetEventLog());
  EXPECT_EQ(*d.GetElementContext(), &layer);
  d.m_pDriverLayer = nullptr;

  prtdev* none = nullptr;
  DestroyPrtDev(nullptr);
  DestroyPrtDev(&none);
}

TEST(TrvDevice, ADeviceDestroyedMidPageFreesItsFields) {
  std::vector<std::string> log;
  {
    Printer p;
    p.device().InitJob();
    p.device().StartJob();
    DrawProbe(log)(*p.dev);
    p.device().AddContent(std::make_shared<TrvOLayout>(p.device().GetElementContext()));
  }
  EXPECT_EQ(log, (std::vector<std::string>{"deleted"}));
}

// An element that writes itself as <name/>.
struct Named : TrvElementBaseInterface {
  explicit Named(const char* n) : name(n) {}
  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* doc) override { return doc->NewElement(name); }
  const char* name;
};

TEST(TrvDevice, JobResetAndWhatFieldsAdd) {
  Printer p;
  extdev& d = p.device();
  d.InitJob();
  EXPECT_NE(d.GetObjectSingletons(), nullptr);
  EXPECT_EQ(d.GetObjectSingletons()->GetOwner(), &d);
  EXPECT_FALSE(d.GetContentIdRecorder());

  // What the fields hand over during one page reaches the label: elements in the composite
  // element by z-order, contents after the layout in the order they were added.
  JobDescription job = Job("Parts");
  job.pages[0].draws.push_back([](prtdev& dev) {
    auto& e = static_cast<extdev&>(dev);
    e.GetNameCounters().text = 9;
    e.AddLabelElement(std::make_shared<Named>("second"), 2);
    e.AddLabelElement(std::make_shared<Named>("first"), 1);
    TrvElementHandle c1 = std::make_shared<Named>("contentA");
    e.AddContent(c1);
    e.AddContent(std::make_shared<Named>("contentB"));
  });
  const auto units = p.Run(job);
  ASSERT_EQ(units.size(), 2u);
  const std::string xml = Content(units[0]);
  const auto at = [&](const char* s) { return xml.find(s); };
  EXPECT_LT(at("<first/>"), at("<second/>"));
  EXPECT_LT(at("</layout>"), at("<contentA/>"));
  EXPECT_LT(at("<contentA/>"), at("<contentB/>"));
  EXPECT_EQ(xml.substr(xml.size() - 9), "</label>\n");

  // The next job starts over: no contents, counters at 1, a new layout and singletons.
  auto oldSingletons = d.GetObjectSingletons();
  EXPECT_EQ(d.GetNameCounters().text, 9u);
  d.InitJob();
  EXPECT_TRUE(d.GetContents().empty());
  EXPECT_EQ(d.GetNameCounters().text, 1u);
  EXPECT_NE(d.GetObjectSingletons(), oldSingletons);
  EXPECT_EQ(d.GetStream().PageMinY, INT_MAX);
  EXPECT_EQ(d.GetStream().PageMaxY, INT_MIN);
}

TEST(TrvDevice, StrokePitchFromTheJobConfiguration) {
  for (bool useDefault : {true, false}) {
    Printer p;
    p.config().UseDefaultScaling = useDefault ? 1 : 0;
    p.config().ScalingMillimetersPerStroke = 0.25;
    const auto units = p.Run(Job("Pitch"));
    const std::string xml = Content(units.at(0));
    EXPECT_EQ(xml.find("<strokePitch>") != std::string::npos, !useDefault);
    if (!useDefault) {
      EXPECT_NE(xml.find("<mm>0.25</mm>"), std::string::npos);
    }
  }
}

}  // namespace
