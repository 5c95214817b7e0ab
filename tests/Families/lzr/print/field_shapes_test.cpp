// LZR rectangles, circles, ellipses and lines in the laser project, and a page of every object
// kind whose four object kinds use four different stored parameter sets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LzrPrintKit.h"
#include "ParameterSet.h"
#include "field_shapes.h"

#include "korvane/testkit/Golden.h"

namespace {

using korvane::testkit::MatchesGolden;
using namespace lzrprint;

// Map units equal dots, so that the records' numbers are the document's (pass counts are then the
// widths themselves; the counts at 300 dots per inch are in the PassCount table).
const std::string kModel =
    "[Printer]\nFamily=LZR\nManufacturer=Acme\nXResolution=2540\nYResolution=2540\nMapResolution=2540\n"
    "Stocks=F\nCurrentStock=F\n[~Stock:F]\nForm.ID=256\nForm.X=100000\nForm.Y=50000\nResolution.X=2540\nResolution.Y=2540\n";

// The filled record is captured by value, since the job draws it after this function has returned.
Draw Box(LONG x, LONG y, LONG w, LONG h, LONG line, WORD fill, WORD shape) {
  UTBoxData b;
  b.x = x;
  b.y = y;
  b.width = w;
  b.height = h;
  b.lineWidth = line;
  b.fill = fill;
  b.shape = shape;
  return [b](prtdev& d) { d.DrawBox(b); };
}

// A straight line is described by length, thickness and direction. A diagonal one passes its end
// point in x2, y2, and the tests then leave length at 0.
Draw Line(LONG x, LONG y, LONG length, LONG thickness, bool vertical, bool diagonal = false, LONG x2 = 0, LONG y2 = 0) {
  UTLineData l;
  l.x = x;
  l.y = y;
  l.length = length;
  l.thickness = thickness;
  l.vertical = vertical ? 1 : 0;
  l.diagonal = diagonal ? 1 : 0;
  l.x2 = x2;
  l.y2 = y2;
  return [l](prtdev& d) { d.DrawLine(l); };
}

// Returns the readable second unit, which holds the laser project. EXPECT is used because ASSERT
// cannot leave a function that returns a value; the empty string then keeps units[1] from being
// read out of range and lets the caller's checks fail normally.
std::string Project(Device& d, const JobDescription& job) {
  const auto units = d.Run(job);
  EXPECT_GE(units.size(), 2u);
  return units.size() >= 2 ? Readable(units[1]) : std::string();
}

TEST(LzrShapes, RectanglesCirclesEllipsesAndLines) {
  Device d(kModel, true);
  const std::string project = Project(d, Job({{
      Box(1000, 2000, 5000, 3000, 50, 0, 0),   // Rect 0
      Box(1000, 2000, 5000, 3000, 50, 1, 0),   // filled: border 3000
      Box(1000, 2000, 5000, 3000, 50, 0, 2),   // ellipse: Circle 0
      Box(0, 0, 400, 400, 0, 1, 1),            // circle: Circle 1
      Box(0, 0, 400, 400, 10, 0, 7),           // no listed kind: nothing, no count
      Box(-40000, 40000, 0, 0, -5, 0, 0),      // extreme position and sizes
      Line(1000, 2000, 4000, 30, false),       // Line 0
      Line(1000, 2000, 4000, 30, true),
      Line(0, 0, 0, 30, false, true, 3000, 4000),
      Line(0, 0, 0, 30, false, true, 3000, -4000),
      Line(0, 0, 100, 1, false),               // BorderWidth 0.01, RectCount 0
      Line(0, 0, 0, 0, false, true, 0, 0),     // a diagonal of no length
  }}));
  // Three boxes count as rectangles: the plain one, the filled one and the one at the extreme
  // position, numbered 0 to 2. A "Rect 3" would mean that the box of shape 7 or an ellipse had
  // used up a rectangle number.
  EXPECT_EQ(project.find("Rect 3"), std::string::npos);
  EXPECT_NE(project.find("Rect 2"), std::string::npos);
  EXPECT_TRUE(MatchesGolden(project, "shapes.txt"));
}

// Passes are width × xres / map, taken up to a whole number: 50 × 300 / 2540 = 5.9 gives 6, and 1
// gives 0.12 but still needs 1 pass. A map resolution of 0 returns the width itself. The last row
// has a product of 644245094100, which needs 64-bit arithmetic.
TEST(LzrShapes, PassCount) {
  const struct { std::int64_t width; long xres, map; std::int64_t passes; } rows[] = {
      {50, 300, 2540, 6}, {254, 300, 2540, 30}, {15, 300, 2540, 2}, {0, 300, 2540, 0},
      {1, 300, 2540, 1},  {25, 300, 0, 25},     {2147483647, 300, 2540, 253639801}};
  for (const auto& r : rows) EXPECT_EQ(PassCount(r.width, r.xres, r.map), r.passes) << r.width;
}

// A store directory that lives as long as the test's scope, so it is removed even when an
// assertion leaves the test early.
struct ScratchStore {
  ScratchStore() {
    // The process id keeps test processes that run at the same time out of each other's store.
    path = std::filesystem::temp_directory_path() / ("lzr-shapes-store-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
  }
  ~ScratchStore() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

TEST(LzrShapes, APageOfEveryObjectKindWritesEachUsedSetOnce) {
  ScratchStore store;
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // device is made. Within the raw string the double backslash is JSON's escape for a single one,
  // and "Acme" is the model's Manufacturer. The four speeds differ, so a mixed-up set shows in the
  // golden file.
  std::ofstream(store.path / "registry.json") << R"({"korvane-registry": 1, "keys": {
    "PARAMETERSET:Acme\\Text": {"Mark Speed": {"dword": 1000}},
    "PARAMETERSET:Acme\\Codes": {"Mark Speed": {"dword": 2000}},
    "PARAMETERSET:Acme\\Matrix": {"Mark Speed": {"dword": 3000}},
    "PARAMETERSET:Acme\\Drawing": {"Mark Speed": {"dword": 4000}}}})";
  // The registry line must be in the [Printer] section.
  std::string model = kModel;
  // "Stocks=" still belongs to [Printer]; a line appended to the end of the model would fall into
  // [~Stock:F].
  model.insert(model.find("Stocks="), "Registry=" + store.path.string() + "\n");
  Device device(model, true);
  // A reference, so that the four assignments reach the device's own configuration before the job
  // runs.
  extconfig& config = device.device().GetConfig();
  config.TextParameterSets = ParameterSetId("Text");
  config.Barcode1DParameterSets = ParameterSetId("Codes");
  config.Barcode2DParameterSets = ParameterSetId("Matrix");
  config.DrawingParameterSets = ParameterSetId("Drawing");

  // This barcode is drawn twice in the job, so that its set is used by two objects and must still
  // be written once.
  BarcodeData1D code;
  code.barcode.symbology = 1;
  code.width = 2000;
  code.height = 500;
  code.fieldData = FieldDataDescription::PlainText(u"LZR");
  BarcodeData2D matrix;
  matrix.barcode.symbology = 16;
  matrix.width = matrix.height = 500;
  matrix.fieldData = FieldDataDescription::PlainText(u"LZR");
  FixedGuids guids({"7D2F8C34-1A55-4E0B-9E66-0C5D2B7A1F00"});
  const std::string project = Project(device, Job({{
      DrawText(Text(0, 0, FieldDataDescription::PlainText(u"Text"))),
      [code](prtdev& p) { p.Draw(code); },
      [code](prtdev& p) { p.Draw(code); },
      [matrix](prtdev& p) { p.Draw(matrix); },
      Box(0, 0, 1000, 1000, 20, 0, 0),
      Line(0, 0, 1000, 20, false),
      [](prtdev& p) {
        // One byte per row; 0x81 sets the first and the last pixel of each of the 8 rows.
        SBITMAP b;
        b.sourceWidth = b.sourceHeight = 8;
        b.sourceStride = 1;
        b.sourceBits.assign(8, 0x81);
        p.Draw(b);
      },
  }}));
  // The search text includes the opening of the element, so the set's name elsewhere in the
  // project does not count. The second search starts one character after the first hit and must
  // find nothing, which proves that the set is not repeated.
  for (const char* set : {"Text", "Codes", "Matrix", "Drawing"}) {
    const std::string element = std::string("<CParamDelays>\n<Name type=\"string\">") + set + "</Name>";
    const std::size_t at = project.find(element);
    EXPECT_NE(at, std::string::npos) << set;
    EXPECT_EQ(project.find(element, at + 1), std::string::npos) << set;
  }
  EXPECT_TRUE(MatchesGolden(project, "every_kind.txt"));
}

}  // namespace
