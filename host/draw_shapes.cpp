// "line" and "box": line and box drawing calls (UTLineData, UTBoxData). The framework keeps
// their positions in 16 bits, so they lie within -32768 to 32767.
#include "draw_common.h"
#include "job_draw.h"
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/prtdev.h"

namespace drvhost {
namespace {

constexpr std::int64_t kMinShapePosition = -32768;
constexpr std::int64_t kMaxShapePosition = 32767;

DrawCall ParseLine(const nlohmann::json& call, const DrawContext&) {
  CallReader r(call, "line", {"x", "y", "length", "thickness", "vertical", "x2", "y2"});
  UTLineData l;
  l.x = static_cast<LONG>(r.RequiredInt("x", kMinShapePosition, kMaxShapePosition));
  l.y = static_cast<LONG>(r.RequiredInt("y", kMinShapePosition, kMaxShapePosition));
  // The length is required even when the call also gives an end point.
  l.length = static_cast<LONG>(r.RequiredInt("length", 0, kMaxSize));
  l.thickness = static_cast<LONG>(r.Int("thickness", 1, 0, kMaxSize));
  l.vertical = r.Bool("vertical", false) ? 1 : 0;
  // A line with an end point runs at an angle (families without diagonal lines ignore it).
  if (r.Has("x2") || r.Has("y2")) {
    l.diagonal = 1;
    // A missing end coordinate falls back to the start's, so x and y must be read before this.
    // With x 100, y 50 and only y2 200, the line runs from 100,50 to 100,200.
    l.x2 = static_cast<LONG>(r.Int("x2", l.x, kMinShapePosition, kMaxShapePosition));
    l.y2 = static_cast<LONG>(r.Int("y2", l.y, kMinShapePosition, kMaxShapePosition));
  }
  // The record is captured by value, so the returned call can run after this function's locals are
  // gone.
  return [l](prtdev& device) { device.DrawLine(l); };
}

// Fills a UTBoxData from the call and returns a closure that draws it, the same pattern as
// ParseLine. Position and size are required; the rest have defaults: line width 1, no fill, a
// rectangle.
DrawCall ParseBox(const nlohmann::json& call, const DrawContext&) {
  CallReader r(call, "box", {"x", "y", "width", "height", "lineWidth", "fill", "shape"});
  UTBoxData b;
  b.x = static_cast<LONG>(r.RequiredInt("x", kMinShapePosition, kMaxShapePosition));
  b.y = static_cast<LONG>(r.RequiredInt("y", kMinShapePosition, kMaxShapePosition));
  b.width = static_cast<LONG>(r.RequiredInt("width", 0, kMaxSize));
  b.height = static_cast<LONG>(r.RequiredInt("height", 0, kMaxSize));
  b.lineWidth = static_cast<LONG>(r.Int("lineWidth", 1, 0, kMaxSize));
  b.fill = r.Bool("fill", false) ? 1 : 0;
  const std::string shape = r.String("shape", "rectangle");
  // The names are compared exactly, so "Circle" is refused like any unknown shape.
  if (shape == "rectangle") b.shape = 0;
  else if (shape == "circle") b.shape = 1;
  else if (shape == "ellipse") b.shape = 2;
  else r.Fail("\"shape\" must be \"rectangle\", \"circle\" or \"ellipse\"");
  return [b](prtdev& device) { device.DrawBox(b); };
}

// Constructing these static objects ties each kind to its parser, so nothing else here calls the
// parsers.
const RegisterDrawKind lineRegistration("line", ParseLine);
const RegisterDrawKind boxRegistration("box", ParseBox);

}  // namespace
}  // namespace drvhost
