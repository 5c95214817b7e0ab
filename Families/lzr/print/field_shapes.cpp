/*
 * Turns boxes and lines into laser objects during phase -1; other phases write nothing. Each shape
 * takes the next number of its kind for its name, AppendFrame adds a frame with position, size and
 * angle to the project, and Phase then hangs the border details into that frame. Geometry is in
 * map units and is written as hundredths, while PassCount converts border widths to printer dots.
 */
#include "field_shapes.h"

#include <algorithm>
#include <cmath>

#include "extdev.h"

#include "korvane/driver_core/PrinterModel.h"

using LZRXml::AddTypedValueElement;
using LZRXml::FormatFixed;
using LZRXml::FormatInt;
using LZRXml::XmlString;

// For a width of 100 at 600 dots and 2540 map units per inch, 60000 / 2540 leaves a remainder
// after 23, so the result is 24. A width of 0 gives 0.
std::int64_t PassCount(std::int64_t width, long xResolution, long mapResolution) {
  if (mapResolution == 0) return width;
  const std::int64_t product = width * static_cast<std::int64_t>(xResolution);
  const std::int64_t q = product / mapResolution;
  return product % mapResolution != 0 ? q + 1 : q;
}

namespace {

// Keeps both decimals even for whole values: 1200 becomes "12.00".
OString Hundredths(double v) { return FormatFixed(v / 100.0, 2); }

// "Marking-Object" with the common block; the caller appends the kind's element.
XmlString* AppendFrame(extdev& device, const char* type, const OString& name, double x, double y, const OString& scaleX,
                       const OString& scaleY, const OString& radiant) {
  extstream& stream = device.GetStream();
  BaseDataValues v;
  v.objName = name;
  v.paramDelaysName = ParameterSetNameById(stream, device.GetConfig().DrawingParameterSets);
  v.offset = Hundredths(x) + " " + Hundredths(y);
  v.scaleX = scaleX;
  v.scaleY = scaleY;
  v.radiantX = radiant;
  v.radiantY = radiant;
  auto frame = MakeObjectFrame(type);
  frame->AddChild(MakeBaseDataElement(v, BaseDataOrder::Other));
  // The project tree owns the frame from here on. The returned pointer is borrowed, so callers can
  // still add children to an object that is already in the tree.
  return stream.ProjectRoot.AddChild(std::move(frame));
}

// Without a device or model both helpers give 0, which makes PassCount return the width unchanged
// instead of dividing by 0.
long XRes(extdev* d) { return d && d->GetModel() ? d->GetModel()->GetXResolution() : 0; }
long MapRes(extdev* d) { return d && d->GetModel() ? d->GetModel()->GetMapResolution() : 0; }

}  // namespace

field_box::field_box(const UTBoxData& box, FieldCollection* collection, extdev* device)
    : prtfield_box(box, collection), device_(device) {
  // A filled box has no fill element of its own: its border is made as wide as the shorter side
  // and so covers the inside. A filled box of 400 by 150 gets a border of 150, while an unfilled
  // one keeps its line width.
  const LONG border = box.fill != 0 ? std::min(box.width, box.height) : box.lineWidth;
  BorderWidth = static_cast<std::int32_t>(border);
}

field_box::~field_box() = default;

void field_box::Phase(int phase) {
  if (phase != -1 || !device_) return;
  extstream& stream = device_->GetStream();
  const std::int64_t passes = PassCount(BorderWidth, XRes(device_), MapRes(device_));
  // Rectangles and round shapes are numbered separately. A box that is none of these kinds writes
  // nothing and takes no number.
  if (IsRectangle()) {
    const OString name = "Rect " + FormatInt(stream.TakeNumber(extstream::Rectangles));
    XmlString* frame = AppendFrame(*device_, "CObjRect", name, GetX(), GetY(), Hundredths(m_Width), Hundredths(m_Height), "0");
    XmlString* rect = frame->AddChild("CObjRect");
    rect->AddChild(AddTypedValueElement("BorderWidth", "float", Hundredths(BorderWidth)));
    rect->AddChild(AddTypedValueElement("RectCount", "integer", FormatInt(passes)));
  } else if (IsCircle() || IsEllipse()) {
    const OString name = "Circle " + FormatInt(stream.TakeNumber(extstream::Ellipses));
    XmlString* frame = AppendFrame(*device_, "CObjKreis", name, GetX(), GetY(), Hundredths(m_Width), Hundredths(m_Height), "0");
    XmlString* kreis = frame->AddChild("CObjKreis");
    // A full turn in radians, so the outline is closed. An ellipse uses the same element and
    // differs from a circle just by unequal ScaleX and ScaleY.
    kreis->AddChild(AddTypedValueElement("Arch", "float", "6.28319"));
    kreis->AddChild(AddTypedValueElement("ArcWidth", "float", Hundredths(BorderWidth)));
    kreis->AddChild(AddTypedValueElement("CircleCount", "integer", FormatInt(passes)));
    kreis->AddChild(AddTypedValueElement("Sekanten", "integer", "24"));
  }
}

field_line::field_line(const UTLineData& line, FieldCollection* collection, extdev* device)
    : prtfield_line(line, collection), device_(device) {
  Length = static_cast<std::int32_t>(line.length);
  Thickness = static_cast<std::int32_t>(line.thickness);
  Vertical = line.vertical != 0;
}

field_line::~field_line() = default;

void field_line::Phase(int phase) {
  if (phase != -1 || !device_) return;
  extstream& stream = device_->GetStream();
  const OString name = "Line " + FormatInt(stream.TakeNumber(extstream::Lines));
  OString scaleX, scaleY, radiant = "0";
  // A diagonal line is placed by its end points, so Length and Vertical are not used for it. With
  // dx = 300 and dy = 400 the length is 500, written "5.00", and the angle is "0.93" radians.
  if (m_Diagonal != 0) {
    const double dx = static_cast<double>(GetX2()) - static_cast<double>(GetX());
    const double dy = static_cast<double>(GetY2()) - static_cast<double>(GetY());
    scaleX = Hundredths(std::sqrt(dx * dx + dy * dy));
    scaleY = Hundredths(Thickness);
    radiant = FormatFixed(std::atan2(dy, dx), 2);
  } else if (Vertical) {
    // A vertical line swaps the two scales and keeps angle 0, so no rotation is needed.
    scaleX = Hundredths(Thickness);
    scaleY = Hundredths(Length);
  } else {
    scaleX = Hundredths(Length);
    scaleY = Hundredths(Thickness);
  }
  XmlString* frame = AppendFrame(*device_, "CObjRect", name, GetX(), GetY(), scaleX, scaleY, radiant);
  XmlString* rect = frame->AddChild("CObjRect");
  // Dividing by 200 halves the thickness and converts to hundredths in one step: 30 gives "0.15".
  // Borders of half the thickness meet in the middle and leave no gap.
  rect->AddChild(AddTypedValueElement("BorderWidth", "float", FormatFixed(static_cast<double>(Thickness) / 200.0, 2)));
  rect->AddChild(AddTypedValueElement("RectCount", "integer", FormatInt(PassCount(Thickness / 2, XRes(device_), MapRes(device_)))));
}
