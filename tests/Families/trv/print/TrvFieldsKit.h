// What the TRV field tests share: a printer with numbered fonts made through the module's entry
// points, jobs of drawing calls, the units they give, and the parts of a label that the fields
// write (the composite element's children and the contents), printed for golden files.
#pragma once
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TrvDeviceKit.h"
#include "korvane/print_base/DrawingRecords.h"

namespace trvfields {

using namespace trvdevice;

// A 32-dot raster (page height 32 dots) with three resident fonts, a 16-dot raster that takes
// the two lower ones and a 5-dot raster that takes none.
inline const char* const kModel = R"([Printer]
Family=TRV
Manufacturer=Test
Model=TRV Fields
XResolution=200
YResolution=200
Stocks=Raster 32,Raster 16,Raster 5
CurrentStock=Raster 32
CIJ=1

[~Stock:Raster 32]
Form.ID=257
Form.X=100000
Form.Y=4064
Resolution.X=200
Resolution.Y=200
Resolution.RasterName=1L32HQ0845
Dots.Y=32

[~Stock:Raster 16]
Form.ID=258
Form.X=100000
Form.Y=2032
Resolution.X=200
Resolution.Y=200
Resolution.RasterName=1L16HQ0845
Dots.Y=16

; No font is as low as this raster.
[~Stock:Raster 5]
Form.ID=259
Form.X=100000
Form.Y=635
Resolution.X=200
Resolution.Y=200
Resolution.RasterName=1L05HQ0845
Dots.Y=5

[Font:F07]
FaceName=Seven
FontSelect=3,7,100

[Font:F16]
FaceName=Sixteen
FontSelect=4,16,100

[Font:F24]
FaceName=TwentyFour
FontSelect=5,24,100
)";

struct Printer : ModuleDevice {
  Printer() : ModuleDevice(ModelFromText(kModel)) {}
};

using Draw = std::function<void(prtdev&)>;

inline JobDescription Job(const char* documentName, std::vector<Draw> draws, const char* stock = "") {
  JobDescription job;
  job.documentName = documentName;
  job.stockName = stock;
  job.pages.push_back(JobPage{0, std::move(draws)});
  return job;
}

inline TextData Text(LONG x, LONG y, WORD rotation, const char* text, const char* fontSelect = "3,7,100") {
  TextData t;
  t.x = x;
  t.y = y;
  t.rotation = rotation;
  t.text = text;
  t.fieldData = FieldDataDescription::PlainText(t.text);
  t.fontSelect = fontSelect;
  t.charWidth = 5;
  t.width = 5 * t.text.GetLength();
  t.height = 7;
  return t;
}

inline Draw DrawText(const TextData& t) { return [t](prtdev& d) { d.Draw(t); }; }
inline Draw DrawBarcode(const BarcodeData1D& b) { return [b](prtdev& d) { d.Draw(b); }; }
inline Draw DrawBarcode(const BarcodeData2D& b) { return [b](prtdev& d) { d.Draw(b); }; }

// What the fields wrote into a label: the composite element's children, then the label's
// contents (the root's children after the layout), each printed on its own.
// Compact prints each element on one line.
inline std::string FieldParts(const std::string& labelXml, bool compact = false) {
  tinyxml2::XMLDocument doc;
  if (doc.Parse(labelXml.c_str()) != tinyxml2::XML_SUCCESS) {
    ADD_FAILURE() << "label XML does not parse";
    return {};
  }
  std::string out;
  auto print = [&out, compact](const tinyxml2::XMLElement* e) {
    tinyxml2::XMLPrinter printer(nullptr, compact);
    e->Accept(&printer);
    out += printer.CStr();
    if (compact) out += "\n";
  };
  const tinyxml2::XMLElement* root = doc.RootElement();
  const tinyxml2::XMLElement* layout = root->FirstChildElement("layout");
  const tinyxml2::XMLElement* composite =
      layout->FirstChildElement("channel")->FirstChildElement("segment")->FirstChildElement("compositeElement");
  out += "<!-- composite element children -->\n";
  for (const auto* e = composite->FirstChildElement(); e; e = e->NextSiblingElement())
    if (e->FirstChildElement() != nullptr) print(e);  // the typed values hold only text
  out += "<!-- contents -->\n";
  for (const auto* e = layout->NextSiblingElement(); e; e = e->NextSiblingElement()) print(e);
  return out;
}

// The text of the first element named `name` under `parent`, looked up depth first; "" if none.
inline std::string FindText(const tinyxml2::XMLElement* parent, const char* name) {
  for (const auto* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (std::string(e->Name()) == name) return e->GetText() ? e->GetText() : "";
    std::string inner = FindText(e, name);
    if (!inner.empty()) return inner;
  }
  return {};
}

}  // namespace trvfields
