// The LZR device through the module's entry points, as the framework drives it: its three
// units, the project name in every line, the page road and the font-download framing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extdev.h"

#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/print_base/JobRunner.h"
#include "korvane/print_base/PrintModuleEntry.h"
#include "korvane/testkit/Golden.h"

namespace {

using korvane::testkit::MatchesGolden;

const std::string kModel = std::string(KORVANE_SOURCE_DIR) + "/models/lzr-sample.ini";

// Owns a printer model and the device made from it, both through the module's create and destroy
// functions. Don't copy it: the copy would destroy the same two objects again.
struct Device {
  explicit Device(const std::string& path = kModel) {
    PrinterInfo info;
    OString error;
    // The ASSERT macros return from the function and can't be used in a constructor, so a model
    // that fails to load is only recorded here.
    EXPECT_TRUE(PrinterInfo::LoadFromFile(path, info, &error)) << error;
    model = CreatePrinterModel(info);
    EXPECT_NE(model, nullptr);
    dev = CreatePrtDev(model);
  }
  ~Device() {
    // The device was created on the model, so it is destroyed first.
    DestroyPrtDev(&dev);
    DestroyPrinterModel(&model);
  }
  // The entry point hands out the base type; the tests need the derived one for its configuration
  // and page counter.
  extdev& device() { return *static_cast<extdev*>(dev); }
  std::vector<std::string> Run(const JobDescription& job) {
    VectorUnitSink sink;
    JobRunner::Run(*dev, job, &sink);
    std::vector<std::string> out;
    // The bytes are copied by range, so the strings outlive the sink and keep any NUL.
    for (const auto& u : sink.units) out.emplace_back(u.begin(), u.end());
    return out;
  }
  PrinterModel* model = nullptr;
  prtdev* dev = nullptr;
};

// Makes one page for each type in the list, with nothing drawn on it.
JobDescription Job(const char16_t* name, std::vector<int> pageTypes = {0}) {
  JobDescription job;
  job.documentName = OString(name);
  for (int t : pageTypes) job.pages.push_back(JobPage{t, {}});
  return job;
}

TEST(LzrDevice, AnEmptyPageWritesItsThreeUnits) {
  Device d;
  const auto units = d.Run(Job(u"Label.lbl"));
  ASSERT_EQ(units.size(), 3u);
  // The graphics unit is still delivered when it is empty, so the project stays the second unit
  // and the load and mark lines the third.
  EXPECT_EQ(units[0], "");
  EXPECT_TRUE(MatchesGolden(units[1], "empty_page_project.txt"));
  EXPECT_EQ(units[2], "LOADPROJECT \"store:/Label\"\r\nMARK START\r\n");
}

TEST(LzrDevice, DownloadOptionChoosesStoreOnly) {
  // Only option 1 drops the last unit, the one with LOADPROJECT and MARK START. The values 2 and 7
  // act like 0.
  const struct { std::uint16_t option; std::size_t units; } rows[] = {{0, 3}, {1, 2}, {7, 3}, {2, 3}};
  for (const auto& r : rows) {
    Device d;
    // The option is set on the configuration before the job runs, and read back after it.
    d.device().GetConfig().DownloadOption = r.option;
    const auto units = d.Run(Job(u"a.b"));
    EXPECT_EQ(units.size(), r.units) << r.option;
    EXPECT_EQ(d.device().GetConfig().DownloadOption, r.option == 1 ? 1 : 0);  // a stored 7 reads as 0
    ASSERT_GE(units.size(), 2u);
    EXPECT_NE(units[1].find("SAVEPROJECT \"store:/a\"\r\n"), std::string::npos);
  }
}

// Pages of type 0 and 1 count as printable and type 2 doesn't. For {2, 1, 0} the counter ends at
// 2, and the page of type 1 is the one written.
TEST(LzrDevice, OnlyTheFirstPrintablePageIsWritten) {
  Device twoPages;
  EXPECT_EQ(twoPages.Run(Job(u"x", {0, 1})).size(), 3u);
  EXPECT_EQ(twoPages.device().GetPageCounter(), 2);

  Device otherFirst;  // a first page of another type writes nothing and is not counted
  const auto units = otherFirst.Run(Job(u"x", {2, 1, 0}));
  EXPECT_EQ(units.size(), 3u);
  EXPECT_EQ(otherFirst.device().GetPageCounter(), 2);
}

// Only the last extension is cut, so "a.b.c" becomes "a.b". Quotes and line breaks are dropped,
// while slashes, backslashes and colons turn into underscores. For a document named with two
// quotes and ".txt" nothing remains, and the name falls back to "Unknown".
TEST(LzrDevice, ProjectNamesAreSafeAndAlikeInEveryLine) {
  const struct { const char16_t* document; const char* name; } rows[] = {
      {u"Label.lbl", "Label"},
      {u"", "Unknown"},
      {u"README", "README"},
      {u"a.b.c", "a.b"},
      {u"Batch.7.lbl", "Batch.7"},
      {u"Say \"hi\"\r\n.txt", "Say hi"},
      {u"..\\..\\etc/passwd:x.txt", ".._.._etc_passwd_x"},
      {u"...", "Unknown"},
      {u"\"\".txt", "Unknown"},
      {u"Caf\u00E9 \u4E00.lbl", "Caf\xC3\xA9 \xE4\xB8\x80"},
      {u"Salt & <Pepper>.txt", "Salt & <Pepper>"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Device d;
    const auto units = d.Run(Job(r.document));
    ASSERT_EQ(units.size(), 3u);
    const std::string n = r.name;
    EXPECT_NE(units[1].find("\r\nSAVEPROJECT \"store:/" + n + "\"\r\n"), std::string::npos) << units[1];
    EXPECT_EQ(units[2], "LOADPROJECT \"store:/" + n + "\"\r\nMARK START\r\n");
    // One CR LF ends the project line and one the store line: no other line break.
    std::size_t breaks = 0;
    // CR and LF are counted one by one, so two lines give 4. A break let through from the document
    // name would raise the count and split a command.
    for (char c : units[1]) breaks += c == '\r' || c == '\n';
    EXPECT_EQ(breaks, 4u);
  }
  // The same name is escaped as an attribute of the project document but stands unescaped in the
  // command lines.
  Device d;
  const auto units = d.Run(Job(u"Salt & <Pepper>.txt"));
  EXPECT_NE(units[1].find("title=\"Salt &amp; &lt;Pepper&gt;\""), std::string::npos);
}

TEST(LzrDevice, FontDownloadFraming) {
  for (std::uint32_t flags : {0u, 1u}) {
    Device d;
    VectorUnitSink sink;
    // No job runner is involved here, so the sink has to be attached to the stream by hand before
    // the first call.
    d.dev->m_pStream->SetUnitSink(&sink);
    d.dev->DownloadFont({1, flags});
    d.dev->DownloadFontData("FONT", 4);
    d.dev->DownloadFont({4, 0});
    d.dev->DownloadFont({3, 0});
    d.dev->DownloadFont({9, 0});
    // The calls together give two units, the font data and an empty one.
    ASSERT_EQ(sink.units.size(), 2u);
    // With flag 1 the data ends in a NUL, 5 bytes instead of 4. The length is given because a
    // plain literal would stop at that NUL.
    EXPECT_EQ(std::string(sink.units[0].begin(), sink.units[0].end()), flags ? std::string("FONT\0", 5) : "FONT");
    EXPECT_TRUE(sink.units[1].empty());
  }
}

}  // namespace
