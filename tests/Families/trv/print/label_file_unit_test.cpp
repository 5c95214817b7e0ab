// The whole label file unit for the sample model's 32-dot stock: length, file header, and the
// label XML with its metadata and layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrvGolden.h"
#include "TrvOLayout.h"
#include "extstream.h"
#include "korvane/driver_core/PrinterModel.h"

namespace {

// The stock as the sample model file describes it.
Stock SampleStock(const PrinterModel& model, const OString& name) {
  const OString section = "~Stock:" + name;
  Stock stock;
  stock.SetName(name);
  SFORM form;
  form.X = static_cast<std::uint32_t>(model.GetPropertyMeasurement(section, "Form.X", Measurement()).Microns());
  form.Y = static_cast<std::uint32_t>(model.GetPropertyMeasurement(section, "Form.Y", Measurement()).Microns());
  form.FormID = static_cast<std::uint16_t>(model.GetPropertyInt(section, "Form.ID", 256));
  stock.SetFormW(form);
  stock.SetXResolution(model.GetPropertyInt(section, "Resolution.X", 0));
  stock.SetYResolution(model.GetPropertyInt(section, "Resolution.Y", 0));
  stock.SetRasterName(model.GetPropertyString(section, "Resolution.RasterName", OString()));
  stock.SetDotsY(model.GetPropertyInt(section, "Dots.Y", 0));
  return stock;
}

}  // namespace

TEST(TrvLabelFileUnit, SampleModelLabelWithLayout) {
  PrinterInfo info;
  OString error;
  ASSERT_TRUE(PrinterInfo::LoadFromFile(KORVANE_SOURCE_DIR "/models/trv-sample.ini", info, &error)) << error;
  PrinterModel model;
  model.InitializeFromInfo(info, 1);
  const StockMetrics metrics(SampleStock(model, "Raster 32"));
  ASSERT_EQ(metrics.GetRasterName(), OString("1L32HQ0845"));

  extstream stream;
  VectorUnitSink sink;
  stream.SetUnitSink(&sink);
  stream.Attach(nullptr, &model, metrics);

  TrvOLayout layout(nullptr);
  BuildLayout(layout, metrics.GetRasterName(), static_cast<unsigned int>(stream.GetPageWidth()), false, 0.25);

  stream.BeginUnit(0);
  stream.BeginLabelDocument("ABC");
  tinyxml2::XMLDocument* document = stream.LabelDocument.get();
  document->RootElement()->InsertEndChild(layout.Serialize(document));
  stream.WriteLabelFile("ABC");
  stream.EndUnit();

  ASSERT_EQ(sink.units.size(), 1u);
  const std::vector<std::uint8_t>& unit = sink.units[0];
  EXPECT_TRUE(MatchesGolden(std::string(unit.begin(), unit.end()), "label_unit_sample_ABC.bin"));
}
