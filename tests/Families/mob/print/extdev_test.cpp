// The MOB device driven as the framework drives it: one message document per job from its first
// written page, with the header, settings and offsets the job configuration asks for.
#include <gtest/gtest.h>

#include <cstring>

#include "MobDeviceKit.h"
#include "korvane/print_base/DrawingRecords.h"

namespace {

using namespace mobdevice;
using korvane::testkit::MatchesGolden;

JobDescription TextJob(const char* name) {
  TextData t;
  t.x = 3;
  t.y = 2;
  t.fontSelect = "16X10,16,0";
  t.fieldData = FieldDataDescription::PlainText("LOT 7");
  return OnePage(name, {[t](prtdev& d) { d.Draw(t); }});
}

struct ModeCase {
  const char* golden;
  std::uint16_t downloadOption;
  std::uint8_t batchCountReset;
  bool connector;
};

TEST(MobDevice, MessageBytesForEachDownloadMode) {
  const ModeCase cases[] = {
      {"message_store_only.hex", 1, 1, false},  // store only, whatever BatchCountReset says
      {"message_select.hex", 0, 0, false},
      {"message_preselect_batch.hex", 0, 1, false},
      {"message_preselect_connector.hex", 0, 0, true},
  };
  for (const ModeCase& c : cases) {
    PrinterInfo info = SampleModel();
    info.VelmoConnector = c.connector;
    ModuleDevice m(info);
    m.config().DownloadOption = c.downloadOption;
    m.config().BatchCountReset = c.batchCountReset;
    m.config().StrokesForwardDirection = 10;
    m.config().StrokesReverseDirection = 1000;
    m.config().StrokesReverseMode = 1;
    m.config().BaseOwned[0] = 0x01;  // byte 1028, bit 0
    const Bytes unit = OnlyUnit(m.Run(TextJob("Report.final.txt")));
    EXPECT_TRUE(MatchesGolden(Hex(unit), c.golden)) << c.golden;
  }
}

TEST(MobDevice, EmptyJobOnTheDefaults) {
  ModuleDevice m(SampleModel());
  const Bytes unit = OnlyUnit(m.Run(OnePage("")));
  // An empty document name: the name is the 0 unit alone; store and select.
  ASSERT_GE(unit.size(), 35u);
  EXPECT_EQ(unit[0], 0x02);
  EXPECT_EQ(unit[2], 0x08);
  EXPECT_EQ(unit[3], 0);
  EXPECT_EQ(unit[4], 0);
  EXPECT_EQ((Bytes(unit.begin() + 5, unit.begin() + 32)),
            (Bytes{0x0A, 0, 0, 0, 0, 0x0A, 0x0A, 0, 0, 0x0A, 0, 0, 0, 0, 0x0A, 0x0A, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(MatchesGolden(Hex(unit), "message_empty_name.hex"));
}

std::string NameOf(const Bytes& unit) {
  std::string name;
  for (std::size_t i = 3; i + 1 < unit.size() && (unit[i] || unit[i + 1]); i += 2) name += static_cast<char>(unit[i]);
  return name;
}

TEST(MobDevice, MessageNameRule) {
  const std::pair<const char*, const char*> cases[] = {
      {"Report.final.txt", "Report.final"}, {".profile", ".profile"}, {"NoDot", "NoDot"}, {"a.", "a"}, {"", ""}};
  ModuleDevice m(SampleModel());
  for (const auto& [document, message] : cases) EXPECT_EQ(NameOf(OnlyUnit(m.Run(OnePage(document)))), message);
}

TEST(MobDevice, OnlyTheFirstWrittenPageGivesTheDocument) {
  ModuleDevice m(SampleModel());
  JobDescription job = TextJob("Two.txt");
  job.pages.push_back(job.pages[0]);
  const std::vector<Bytes> units = m.Run(job);
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(m.device().GetPageCounter(), 2);

  // A page of another type writes nothing and does not count; the next page of type 0 is written.
  JobDescription skipped = TextJob("Skip.txt");
  skipped.pages.insert(skipped.pages.begin(), JobPage{2, skipped.pages[0].draws});
  const std::vector<Bytes> again = m.Run(skipped);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(NameOf(again[0]), "Skip");
  // The same item on a document reset in between: only the longer name adds bytes.
  EXPECT_EQ(again[0].size(), units[0].size() + 2);
}

TEST(MobDevice, JobStartPresetsAndValidation) {
  ModuleDevice m(SampleModel());
  m.config().DownloadOption = 7;  // not an option: store and select
  m.config().StrokesForwardDirection = 1500;  // kept: only the controls hold the strokes
  const Bytes unit = OnlyUnit(m.Run(OnePage("A")));
  EXPECT_EQ(m.config().DownloadOption, 0);
  EXPECT_EQ(unit[0], 0x02);
  EXPECT_EQ(m.config().StrokesForwardDirection, 1500);
  const std::size_t offset = 3 + 4 + 27;
  EXPECT_EQ((Bytes(unit.begin() + offset, unit.begin() + offset + 11)),
            (Bytes{0x1B, 0, 'O', 0xDC, 0x05, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m.device().GetBarcodeCounter(), 4);
}

TEST(MobDevice, FontDownloadsFrameTheirBytesUnchanged) {
  ModuleDevice m(SampleModel());
  VectorUnitSink sink;
  m.dev->m_pStream->SetUnitSink(&sink);
  const std::uint8_t bytes[] = {0x00, 0x1B, 0xFF, 0x42};
  UTDownloadedFontInfo info;
  info.Step = 1;
  m.dev->DownloadFont(info);
  m.dev->DownloadFontData(bytes, sizeof bytes);
  info.Step = 4;
  m.dev->DownloadFont(info);
  info.Step = 3;
  m.dev->DownloadFont(info);
  info.Step = 2;  // nothing
  m.dev->DownloadFont(info);
  ASSERT_EQ(sink.units.size(), 2u);
  EXPECT_EQ(sink.units[0], (Bytes(bytes, bytes + 4)));
  EXPECT_TRUE(sink.units[1].empty());
}

TEST(MobDevice, ConstructedWithTheJobStartCounters) {
  ModuleDevice m(SampleModel());
  EXPECT_EQ(m.device().GetBarcodeCounter(), 4);
  EXPECT_EQ(m.device().GetPageCounter(), 1);
  EXPECT_EQ(m.dev->VerifyOptimizations(17), 17);
  EXPECT_NE(m.dev->GetExtensionData(), nullptr);
}

}  // namespace
