// The laser project document: the "Override" marking field and the choice of the
// "Parameter-Set" elements, with the page's object counters set by hand.
#include <gtest/gtest.h>

#include "LzrModelKit.h"
#include "extconfig.h"
#include "extstream.h"

#include "korvane/testkit/Golden.h"

namespace {

using korvane::testkit::MatchesGolden;
using lzrkit::Model;
using lzrkit::PrinterSection;
using lzrkit::ScratchStore;

TEST(LzrDocument, OverrideHoldsTheMarkingField) {
  // Sizes are in hundredths of the written unit, and each centre is half the size. A width of
  // 10000 gives 100.00 and a centre of 50.00; a height of 1 gives 0.01 and a centre of 0.005,
  // written as 0.01. The negative row shows that the sign is kept and nothing is clamped.
  const struct { std::int32_t w, h; const char* cx; const char* cy; const char* wt; const char* ht; } rows[] = {
      {10000, 5000, "50.00", "25.00", "100.00", "50.00"},
      {0, 0, "0.00", "0.00", "0.00", "0.00"},
      {9999, 5004, "49.99", "25.02", "99.99", "50.04"},  // 49.995 is 49.99499... in binary
      {-250, 1, "-1.25", "0.01", "-2.50", "0.01"},
  };
  for (const auto& r : rows) {
    extstream s;
    s.PageWidth = r.w;
    s.PageHeight = r.h;
    WriteOverrideElement(s);
    std::u16string out;
    // WriteOverrideElement appends to the project root, so the newest element is the last child.
    s.ProjectRoot.Children.back()->Serialize(out, OString(), 0);
    const std::string text = OString(out).ToUtf8();
    // Finds the named element and returns the text up to the closing quote; 7 is the length of
    // value=" itself. A missing element answers "?", so the comparison fails with a readable
    // value.
    auto value = [&](const char* name) {
      const std::size_t at = text.find(std::string("<") + name + " type=\"double\" value=\"");
      if (at == std::string::npos) return std::string("?");
      const std::size_t b = text.find("value=\"", at) + 7;
      return text.substr(b, text.find('"', b) - b);
    };
    EXPECT_EQ(value("ScannerFieldCenterX"), r.cx) << r.w;
    EXPECT_EQ(value("ScannerFieldCenterY"), r.cy);
    EXPECT_EQ(value("ScannerFieldWidth"), r.wt);
    EXPECT_EQ(value("ScannerFieldHeight"), r.ht);
    EXPECT_EQ(value("UsableFieldCenterX"), r.cx);
    EXPECT_EQ(value("UsableFieldWidth"), r.wt);
  }
}

TEST(LzrDocument, PageSizeInMapUnitsNeverDividesByZero) {
  // One run sets the map resolution to 0 and the other leaves the key out, so both the explicit
  // zero and the default are covered.
  for (const char* printer : {"MapResolution=0\n", ""}) {
    // The model does describe a stock with a real form size, yet the page must stay 0 by 0,
    // because the stream has not been given that stock.
    auto model = Model(PrinterSection("") + printer + "Stocks=S\n[~Stock:S]\nForm.X=101600\nForm.Y=50800\n");
    extstream s;
    s.SetModel(model.get());
    s.ComputePageSize();  // no stock attached: 0 dots at 0 dpi
    EXPECT_EQ(s.PageWidth, 0);
    EXPECT_EQ(s.PageHeight, 0);
  }
}

// Each row: which kinds the page holds and which set each kind names; the golden file shows
// the Parameter-Set names the document carries.
TEST(LzrDocument, EachUsedSetIsWrittenOnce) {
  ScratchStore store("doc");
  // In the raw string the doubled backslash is a JSON escape, so the first key reads
  // PARAMETERSET:Acme\A. The part after the colon matches the Manufacturer=Acme line that
  // PrinterSection writes.
  store.Write(R"({"korvane-registry": 1, "keys": {"PARAMETERSET:Acme\\A": {}, "PARAMETERSET:Acme\\B": {},
                  "PARAMETERSET:Acme\\C": {}}})");
  auto model = Model(PrinterSection(store.Folder()));
  // The numbers are the page's object counts. The four names after them go to the text, 1D, 2D and
  // drawing ids, and an empty name stands for the default id.
  const struct { const char* what; int texts, b1, b2, lines, images; const char* t; const char* s1; const char* s2; const char* d; } rows[] = {
      {"one set named by all four ids", 1, 1, 1, 1, 1, "A", "A", "A", "A"},
      {"default ids write none", 1, 1, 1, 1, 1, "", "", "", ""},
      {"no objects", 0, 0, 0, 0, 0, "A", "B", "C", "A"},
      {"lines and images only", 0, 0, 0, 2, 1, "A", "B", "C", "C"},
      {"default texts, stored 1D", 1, 1, 0, 0, 0, "", "B", "C", "A"},
      {"four kinds, three sets", 1, 1, 1, 1, 0, "A", "B", "C", "A"},
      {"2D shares 1D's set", 0, 1, 1, 0, 0, "A", "B", "B", "B"},
      {"set of an uncounted kind", 0, 0, 1, 0, 0, "A", "A", "B", "A"},
  };
  std::string all;
  for (const auto& r : rows) {
    // Each row gets a new stream, so counters, loaded sets and document nodes can't carry over
    // from the row before.
    extstream s;
    s.SetModel(model.get());
    // The list holds its own model pointer, apart from the stream's. Without it LoadParameterSets
    // loads nothing.
    s.ParameterSets.SetModel(model.get());
    LoadParameterSets(s.ParameterSets);
    VectorUnitSink sink;
    s.SetUnitSink(&sink);
    s.BeginUnit(0);
    // No objects are drawn here, so the counters that would come from drawing are filled in after
    // the unit begins and before the document is written.
    s.ObjectCounters[extstream::Texts] = r.texts;
    s.ObjectCounters[extstream::Barcodes1D] = r.b1;
    s.ObjectCounters[extstream::Barcodes2D] = r.b2;
    s.ObjectCounters[extstream::Lines] = r.lines;
    s.ObjectCounters[extstream::Images] = r.images;
    prtconfig* record = CreateExtConfig(model.get(), nullptr);
    auto& c = *static_cast<extconfig*>(record);
    auto id = [](const char* n) { return *n ? ParameterSetId(n) : EmptyNameParameterSetId(); };
    c.TextParameterSets = id(r.t);
    c.Barcode1DParameterSets = id(r.s1);
    c.Barcode2DParameterSets = id(r.s2);
    c.DrawingParameterSets = id(r.d);
    BuildProjectHeader(s, "P");
    WriteProjectDocument(s, "P", c);
    s.EndUnit();
    FreeExtConfig(record);
    // Writing must leave the tree empty, or the next page's document would repeat this page's
    // nodes.
    EXPECT_TRUE(s.ProjectRoot.Children.empty());
    const std::string unit(sink.units.at(0).begin(), sink.units.at(0).end());
    all += std::string(r.what) + ":";
    // Walks through every CParamDelays element in the written bytes. The marker is 34 characters
    // long, so the set's name starts at b and ends at the next angle bracket. A set written twice
    // would show up twice in the golden text.
    for (std::size_t at = unit.find("<CParamDelays><Name type=\"string\">"); at != std::string::npos;
         at = unit.find("<CParamDelays><Name type=\"string\">", at + 1)) {
      const std::size_t b = at + 34;
      all += " " + unit.substr(b, unit.find('<', b) - b);
    }
    all += "\n";
  }
  EXPECT_TRUE(MatchesGolden(all, "parameter_set_choice.txt"));
}

}  // namespace
