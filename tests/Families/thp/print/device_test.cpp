// The THP device's job and page road: the design header, the page trailer with its counts and
// settings block, the status request, design names, page types and the job-configuration record.
#include <cstring>

#include <gtest/gtest.h>

#include "ThpDeviceKit.h"
#include "extmodel.h"
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/testkit/Golden.h"

namespace {

using namespace thpdevice;
using korvane::testkit::MatchesGolden;

// Runs whole jobs through a THP device and compares the bytes it gives, then checks the
// configuration record and the clock capabilities directly. A one-page job yields two units: the
// header with the design name and sizes, then the page end's unit with counts, items and settings.
// The device tests set the model, job or configuration first, since Run reads them, and make a new
// device for each row so nothing carries over.
TEST(ThpDevice, HeaderAndTrailerOfAnEmptyPage) {
  ModuleDevice m(300);  // 100 x 50 mm: 1181 x 591 dots
  JobDescription job = OnePage({});
  job.copies = 3;
  const std::vector<Unit> units = m.Run(job);
  ASSERT_EQ(units.size(), 2u);
  EXPECT_TRUE(MatchesGolden(Visible(units), "empty_page.txt"));
  // One entry for each unit: the header stands for no labels, the page end's unit for the three
  // copies.
  EXPECT_EQ(m.labels, (std::vector<int>{0, 3}));
}

TEST(ThpDevice, DesignNames) {
  // The last dot and what follows it go, other dots become underscores, then .Design is added:
  // "a.b.c" gives a_b.Design. Only an empty document name becomes Unknown; ".lbl" has nothing
  // before its dot and gives a bare .Design.
  const struct { const char* document; const char* design; } rows[] = {
      {"Label.lbl", "Label.Design"}, {"a.b.c", "a_b.Design"}, {"Label", "Label.Design"},
      {"", "Unknown.Design"}, {".lbl", ".Design"}, {"a..b", "a_.Design"},
  };
  for (const auto& row : rows) {
    ModuleDevice m;
    const std::vector<Unit> units = m.Run(OnePage({}, row.document));
    ASSERT_EQ(units.size(), 2u);
    const std::string header(units[0].begin(), units[0].end());
    EXPECT_EQ(header.substr(0, header.find(',')), std::string("\x01" "DesignNew=\x02") + row.design + "\x03")
        << row.document;
  }
}

TEST(ThpDevice, HeaderSizesInTenthsOfAMillimetre) {
  // Height comes before width, and dots become tenths as dots x 254 / dpi: 1500 x 254 / 300 =
  // 1270.
  const struct { int dpi, widthMicrons, heightMicrons; const char* fields; } rows[] = {
      // 254 dpi: tenths equal dots.
      {254, 100000, 60000, ",600,1000,0,0,1,28,"},
      // 300 dpi: 1500 x 600 dots give 1270 x 508.
      {300, 127000, 50800, ",508,1270,0,0,1,28,"},
  };
  for (const auto& row : rows) {
    ModuleDevice m(ModelFromText(ModelText(row.dpi, row.widthMicrons, row.heightMicrons)));
    const std::vector<Unit> units = m.Run(OnePage({}));
    ASSERT_EQ(units.size(), 2u);
    const std::string header(units[0].begin(), units[0].end());
    EXPECT_EQ(header.substr(header.find(',')), row.fields) << row.dpi;
  }
}

TEST(ThpDevice, PrintOptionInTheHeader) {
  for (int option : {0, 1}) {
    ModuleDevice m;
    m.config().PrintOption = static_cast<std::uint8_t>(option);
    const std::vector<Unit> units = m.Run(OnePage({}));
    const std::string header(units.at(0).begin(), units.at(0).end());
    EXPECT_NE(header.find(option ? ",0,1,1,28," : ",0,0,1,28,"), std::string::npos);
  }
}

TEST(ThpDevice, TrailerSettingsFollowBitOneAt1028) {
  // Only the bit of value 2 counts: 0xFFFFFFFD has all the others set and still writes 0, while 3
  // writes 1.
  const struct { std::uint32_t word; const char* line; } rows[] = {
      {0, "100,0,0"}, {2, "100,1,0"}, {0xFFFFFFFDu, "100,0,0"}, {3, "100,1,0"}};
  for (const auto& row : rows) {
    ModuleDevice m;
    std::memcpy(m.config().Bytes() + 1028, &row.word, sizeof row.word);
    const std::vector<Unit> units = m.Run(OnePage({}));
    const std::string trailer(units.at(1).begin(), units.at(1).end());
    EXPECT_NE(trailer.find(std::string("\r\n") + row.line + "\r\n\x17"), std::string::npos) << row.word;
  }
}

TEST(ThpDevice, JobCounts) {
  // The counts are the batch total, the copies of each value and a 1. With serialized unset, a
  // serial count of 5 makes the job serialized and a count of 1 does not; an explicit false wins
  // over the 5. A batch flag zeroes the written total but leaves the unit's label count at 10.
  const struct { std::uint32_t copies, serialCount; std::optional<bool> serialized; std::uint8_t flag0, flag1;
                 const char* counts; int labels; } rows[] = {
      {3, 1, std::nullopt, 0, 0, "3,1,1", 3},
      {2, 5, std::nullopt, 0, 0, "10,2,1", 10},  // serialized: copies x serial count, copies per value
      {2, 5, false, 0, 0, "2,1,1", 2},
      {2, 5, std::nullopt, 1, 0, "0,2,1", 10},    // either batch flag suppresses the batch count
      {2, 5, std::nullopt, 0, 1, "0,2,1", 10},
      // 64 bits: the product of two large counts is written whole; the unit's count saturates.
      {4000000000u, 3, true, 0, 0, "12000000000,4000000000,1", 2147483647},
  };
  for (const auto& row : rows) {
    ModuleDevice m;
    JobDescription job = OnePage({});
    job.copies = row.copies;
    job.serialCount = row.serialCount;
    job.serialized = row.serialized;
    job.batchFlags[0] = row.flag0;
    job.batchFlags[1] = row.flag1;
    const std::vector<Unit> units = m.Run(job);
    const std::string trailer(units.at(1).begin(), units.at(1).end());
    // An empty page has an item count of 0 right after the three counts, so the first ",0," marks
    // their end, even when the total itself is 0.
    EXPECT_EQ(trailer.substr(0, trailer.find(",0,")), row.counts) << row.counts;
    EXPECT_EQ(m.labels.at(1), row.labels) << row.counts;
  }
}

// Pages of another type write nothing, not even a header left open, and still free their fields.
TEST(ThpDevice, PageTypes) {
  for (int type : {0, 1, 2, -1, 7}) {
    ModuleDevice m;
    JobDescription job;
    job.documentName = "P.lbl";
    // The box gives the page a field, so the count of 0 below shows that it was freed, for the
    // unknown types too.
    job.pages.push_back(JobPage{type, {[](prtdev& d) { d.DrawBox(UTBoxData{}); }}});
    const std::vector<Unit> units = m.Run(job);
    EXPECT_EQ(units.size(), type == 0 || type == 1 ? 2u : 0u) << type;
    EXPECT_EQ(m.dev->m_pFieldCollection->GetCount(), 0) << type;
  }
}

TEST(ThpDevice, ConfigurationRecord) {
  PrtConfigDependencies deps;
  FillThpConfigDependencies(deps);
  EXPECT_EQ(deps.GetExtConfigSize(), 1116u);
  prtconfig* record = deps.CreateExtConfig(nullptr, nullptr);
  auto* config = static_cast<extconfig*>(record);
  EXPECT_EQ(config->ExtConfigSignature, 0x04010454u);
  EXPECT_EQ(config->PrintOption, 0);
  EXPECT_EQ(config->PictureFormat, 1u);
  // Allocated at the framework's size and zero-filled beyond the record.
  for (std::size_t i = 1068; i < 1116; ++i) EXPECT_EQ(record->Bytes()[i], 0) << i;
  config->PrintOption = 1;
  // Byte 1110 lies in the tail beyond the record's 1068 bytes, so the comparison below fails if a
  // copy stops at the record's end.
  record->Bytes()[1110] = 0x5A;
  prtconfig* copy = deps.CreateExtConfig(nullptr, record);
  EXPECT_EQ(std::memcmp(copy->Bytes(), record->Bytes(), 1116), 0);
  deps.ResetExtConfig(copy, nullptr);
  EXPECT_EQ(static_cast<extconfig*>(copy)->PrintOption, 0);
  deps.ValidateExtConfig(copy, nullptr);
  // The null calls here and below carry no expectation; they pass by returning.
  deps.ResetExtConfig(nullptr, nullptr);
  deps.FreeExtConfig(copy);
  deps.FreeExtConfig(record);
  deps.FreeExtConfig(nullptr);
}

TEST(ThpModel, ClockCapabilities) {
  extmodel model;
  PrinterClockCapabilities caps;
  // A value other than zero, so the check below can tell an untouched field from a cleared one.
  caps.Reserved0 = 7;
  PrinterClockCapabilitiesHolder holder{&caps};
  model.GetPrinterClockCapabilities(holder);
  EXPECT_EQ(caps.ClockKinds, 1u);
  EXPECT_EQ(caps.DateElements, 0x002002ABu);
  EXPECT_EQ(caps.TimeElements, 0x00010102u);
  EXPECT_EQ(caps.OffsetOptions, 0x00BF);
  EXPECT_EQ(caps.Reserved0, 7u);
  PrinterClockCapabilitiesHolder empty;
  model.GetPrinterClockCapabilities(empty);  // a null record: nothing
}

}  // namespace
