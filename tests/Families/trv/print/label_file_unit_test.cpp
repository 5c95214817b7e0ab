// The whole label file unit for the sample model's 32-dot stock: length, file header, and the
// label XML with its metadata and layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TrvOLayout.h"
#include "extmodel.h"
#include "extstream.h"
#include "korvane/testkit/Golden.h"

using korvane::testkit::MatchesGolden;

TEST(TrvLabelFileUnit, SampleModelLabelWithLayout) {
  PrinterInfo info;
  OString error;
  ASSERT_TRUE(PrinterInfo::LoadFromFile(KORVANE_SOURCE_DIR "/models/trv-sample.ini", info, &error)) << error;
  extmodel model;
  model.InitializeFromInfo(info, 1);
  const std::unique_ptr<Stock> stock(model.CreatePrinterSpecificStock("Raster 32"));
  ASSERT_NE(stock, nullptr);
  const StockMetrics metrics(*stock);
  // The layout below is built from this name, so a changed model file stops the test here instead
  // of showing up as a puzzling difference in the golden bytes.
  ASSERT_EQ(metrics.GetRasterName(), OString("1L32HQ0845"));

  extstream stream;
  VectorUnitSink sink;
  stream.SetUnitSink(&sink);
  stream.Attach(nullptr, &model, metrics);

  TrvOLayout layout(nullptr);
  // The page width is read from the stream, so this has to follow Attach. Passing false turns
  // default scaling off, which lets the 0.25 mm pitch be written.
  BuildLayout(layout, metrics.GetRasterName(), static_cast<unsigned int>(stream.GetPageWidth()), false, 0.25);

  stream.BeginUnit(0);
  stream.BeginLabelDocument("ABC");
  tinyxml2::XMLDocument* document = stream.LabelDocument.get();
  // The layout is serialized with the stream's own document because tinyxml2 only links nodes that
  // the same document created. It must be in the tree before WriteLabelFile turns the tree into
  // bytes.
  document->RootElement()->InsertEndChild(layout.Serialize(document));
  stream.WriteLabelFile("ABC");
  stream.EndUnit();

  ASSERT_EQ(sink.units.size(), 1u);
  const std::vector<std::uint8_t>& unit = sink.units[0];
  EXPECT_TRUE(MatchesGolden(std::string(unit.begin(), unit.end()), "label_unit_sample_ABC.bin"));
}
