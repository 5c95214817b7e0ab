// What the LZR print tests share: a device made through the module's exports from a model file
// or model text, a job run that returns the units, and the project unit in a reviewable form.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "extdev.h"

#include "korvane/driver_core/GuidUtility.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/JobRunner.h"
#include "korvane/print_base/PrintModuleEntry.h"

namespace lzrprint {

inline const std::string kSampleModel = std::string(KORVANE_SOURCE_DIR) + "/models/lzr-sample.ini";

// A marker with other x and y resolutions, no stored sets.
inline const std::string kWideModel =
    "[Printer]\nFamily=LZR\nManufacturer=Acme\nXResolution=300\nYResolution=600\nMapResolution=2540\n"
    "Stocks=F\nCurrentStock=F\n[Drawing]\n~Text.Proportional.SpacePct=30\n"
    "[~Stock:F]\nForm.ID=256\nForm.X=100000\nForm.Y=50000\nResolution.X=300\nResolution.Y=600\n";

struct Device {
  // A path to a model file, or model text when fromText is set.
  explicit Device(const std::string& model = kSampleModel, bool fromText = false) {
    PrinterInfo info;
    OString error;
    const bool ok = fromText ? PrinterInfo::LoadFromText(model, info, &error) : PrinterInfo::LoadFromFile(model, info, &error);
    EXPECT_TRUE(ok) << error;
    this->model = CreatePrinterModel(info);
    EXPECT_NE(this->model, nullptr);
    dev = CreatePrtDev(this->model);
  }
  ~Device() {
    DestroyPrtDev(&dev);
    DestroyPrinterModel(&model);
  }
  extdev& device() { return *static_cast<extdev*>(dev); }
  std::vector<std::string> Run(const JobDescription& job) {
    VectorUnitSink sink;
    JobRunner::Run(*dev, job, &sink);
    std::vector<std::string> out;
    for (const auto& u : sink.units) out.emplace_back(u.begin(), u.end());
    return out;
  }
  PrinterModel* model = nullptr;
  prtdev* dev = nullptr;
};

using Draw = std::function<void(prtdev&)>;

inline JobDescription Job(std::vector<std::vector<Draw>> pages, std::vector<int> types = {}) {
  JobDescription job;
  job.documentName = OString(u"Label.lbl");
  for (std::size_t i = 0; i < pages.size(); ++i) job.pages.push_back(JobPage{i < types.size() ? types[i] : 0, pages[i]});
  return job;
}

// The project unit with a line break between elements, so that golden files can be read; the
// unit itself must hold exactly the SETXML and SAVEPROJECT lines.
inline std::string Readable(const std::string& unit) {
  const std::size_t first = unit.find("\r\n");
  EXPECT_NE(first, std::string::npos);
  EXPECT_EQ(unit.compare(0, 7, "SETXML "), 0);
  EXPECT_EQ(unit.find("\r\n", first + 2), unit.size() - 2) << "the project unit is not two lines";
  std::string out;
  for (std::size_t i = 0; i < unit.size(); ++i) {
    out += unit[i];
    if (i < first && unit[i] == '>' && i + 1 < unit.size() && unit[i + 1] == '<') out += '\n';
  }
  return out;
}

inline TextData Text(LONG x, LONG y, FieldDataDescription data, const char* font = "Arial,40,0") {
  TextData t;
  t.x = x;
  t.y = y;
  t.fontSelect = font;
  t.fontHeight = 40;
  t.fontWidth = 20;
  t.fontSize = 12 * 256;
  t.width = 400;
  t.height = 40;
  t.fieldData = std::move(data);
  for (const FieldPartDescription& p : t.fieldData.parts)
    if (p.kind == FieldPartDescription::Kind::Counter) t.serialized = 1;
  return t;
}

inline Draw DrawText(TextData t) {
  return [t](prtdev& d) { d.Draw(t); };
}

// GUIDs from a fixed list, in turn, while the object lives.
struct FixedGuids {
  explicit FixedGuids(std::vector<std::string> list) : texts(std::move(list)) {
    previous = GuidUtility::SetSource([this] { return OString(texts[next++ % texts.size()]); });
  }
  ~FixedGuids() { GuidUtility::SetSource(previous); }
  std::vector<std::string> texts;
  std::size_t next = 0;
  GuidUtility::Source previous;
};

}  // namespace lzrprint
