/*
 * Gathers a page's drawing calls as fields and turns the first printable page of a job into the
 * marker's commands. Lines, boxes and barcodes are scaled from dots to map units before they
 * become fields; texts and images are passed on unscaled. StartJob sets the project name and page
 * counter that image drawing and EndPage rely on. EndPage runs the fields through an upload phase
 * and an object phase, then clears them whether or not it wrote anything.
 */
#include "extdev.h"

#include "field_barcode.h"
#include "field_image.h"
#include "field_shapes.h"
#include "field_text.h"

#include <algorithm>
#include <climits>

#include "korvane/driver_core/GuidUtility.h"
#include "korvane/driver_core/PrinterModel.h"
#include "korvane/driver_core/Utility.h"
#include "korvane/print_base/DrawingRecords.h"

extdev::extdev(PrinterModel* model) : prtdev(model) {}

extdev::~extdev() = default;

void* extdev::GetExtensionData() { return &ExtensionWord; }

void extdev::CreatePrtConfigDependencies() {
  if (m_pConfigDependencies) return;
  auto* deps = new PrtConfigDependencies();
  FillLzrConfigDependencies(*deps);
  m_pConfigDependencies = deps;
}

void extdev::DeleteThis() { delete this; }

void extdev::InitJob() {
  stream.ZeroCounters();
  stream.SetModel(m_pModel);
  stream.ParameterSets.SetModel(m_pModel);
  LoadParameterSets(stream.ParameterSets);
  // Attaches only the device's own stream, and only when that does not yet point back here; a
  // stream put in its place is left alone.
  if (m_pStream == &stream && stream.get_prtdev() != this) AttachStream();
  stream.ComputePageSize();
}

void extdev::ValidateConfig() { GetConfig().Validate(m_pModel); }

void extdev::StartJob() {
  PageCounter = 1;
  ProjectName = LzrProjectNameFromDocument(m_DocumentName);
  GraphicsFileNames.clear();
  ValidateConfig();
}

void extdev::StartPage() { ValidateConfig(); }

void extdev::PreparePage() { stream.ZeroCounters(); }

void extdev::EndPage() {
  // The counter rises only after a page of type 0 or 1. A first page of another type writes
  // nothing and leaves the turn to the next page; once the counter is 2, later pages write nothing
  // until StartJob sets it back.
  if (PageCounter == 1) {
    const int type = page_type();
    const extconfig& config = GetConfig();
    const OString name = ProjectName;
    if (type == 0 || type == 1) {
      Monitor_StartPage(0);
      Phase(PhaseUploads, 0);
      Monitor_EndPage();

      Monitor_StartPage(0);
      BuildProjectHeader(stream, name);
      // Fields such as barcodes add their objects to the project root in this phase, so it has to
      // run after the header is built and before the document is written.
      Phase(PhaseObjects, 0);
      WriteProjectDocument(stream, name, config);
      Monitor_EndPage();

      if (config.DownloadOption == 0) {
        Monitor_StartPage(0);
        const std::string n = name.ToUtf8();
        static const char kLoad[] = "LOADPROJECT \"store:/";
        stream.write(kLoad, sizeof kLoad - 1);
        // Goes between the quotes unescaped, because LzrProjectNameFromDocument has already
        // removed quotes and line breaks.
        stream.write(n.data(), n.size());
        stream.write("\"", 1);
        stream.write_endl();
        static const char kMark[] = "MARK START";
        stream.write(kMark, sizeof kMark - 1);
        stream.write_endl();
        Monitor_EndPage();
      }
      PageCounter += 1;
    }
  }
  ClearFields();
}

void extdev::EndJob() { Monitor_EndJob(); }

long extdev::MapX(long dots) const {
  const long map = m_pModel ? m_pModel->GetMapResolution() : 0;
  // With a map resolution of 2540 and 300 dots per inch, 600 dots give 600 * 2540 / 300 = 5080.
  return map != 0 ? MathUtility::MulDivS(dots, map, m_pModel->GetXResolution()) : dots;
}

long extdev::MapY(long dots) const {
  const long map = m_pModel ? m_pModel->GetMapResolution() : 0;
  return map != 0 ? MathUtility::MulDivS(dots, map, m_pModel->GetYResolution()) : dots;
}

namespace {

// The 16-bit positions of lines and boxes: values beyond them are held at the limits.
LONG Clamp16(long v) { return static_cast<LONG>(std::clamp<long>(v, -32768, 32767)); }
LONG ClampLong(long v) { return static_cast<LONG>(std::clamp<long>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void extdev::DrawLine(const UTLineData& line) {
  UTLineData m = line;
  m.x = Clamp16(MapX(line.x));
  m.y = Clamp16(MapY(line.y));
  m.x2 = ClampLong(MapX(line.x2));
  m.y2 = ClampLong(MapY(line.y2));
  // Length runs along the line and thickness across it, so a vertical line scales them with the
  // opposite resolutions from a horizontal one.
  m.length = ClampLong(line.vertical ? MapY(line.length) : MapX(line.length));
  m.thickness = ClampLong(line.vertical ? MapX(line.thickness) : MapY(line.thickness));
  AddField(new field_line(m, m_pFieldCollection, this), 0);
}

void extdev::DrawBox(const UTBoxData& box) {
  UTBoxData m = box;
  m.x = Clamp16(MapX(box.x));
  m.y = Clamp16(MapY(box.y));
  m.width = ClampLong(MapX(box.width));
  m.height = ClampLong(MapY(box.height));
  m.lineWidth = ClampLong(MapX(box.lineWidth));
  AddField(new field_box(m, m_pFieldCollection, this), 0);
}

void extdev::Draw(const BarcodeData2D& barcode) {
  BarcodeData2D m = barcode;
  m.barcode.x = ClampLong(MapX(barcode.barcode.x));
  m.barcode.y = ClampLong(MapY(barcode.barcode.y));
  m.width = ClampLong(MapX(barcode.width));
  m.height = ClampLong(MapY(barcode.height));
  AddField(new field_barcode(m, m_pFieldCollection, this), 0);
}

void extdev::Draw(const BarcodeData1D& barcode) {
  BarcodeData1D m = barcode;
  m.barcode.x = ClampLong(MapX(barcode.barcode.x));
  m.barcode.y = ClampLong(MapY(barcode.barcode.y));
  // The DWORD is capped before the cast, since a larger value could turn negative in a 32-bit
  // long; the outer clamp then keeps the scaled height between 0 and INT32_MAX.
  m.barcode.extensionHeight = static_cast<DWORD>(std::clamp<long>(MapY(static_cast<long>(std::min<DWORD>(barcode.barcode.extensionHeight, INT32_MAX))), 0, INT32_MAX));
  m.width = ClampLong(MapX(barcode.width));
  m.height = ClampLong(MapY(barcode.height));
  AddField(new field_barcode(m, m_pFieldCollection, this), 0);
}

void extdev::Draw(SBITMAP& bitmap) {
  auto* field = new field_image(m_pFieldCollection, this, bitmap, ProjectName);
  // A field that got no bitmap never enters the collection, so it is deleted here.
  if (field->HasBitmap()) AddField(field, 0);
  else delete field;
}

void extdev::Draw(const TextData& text) { AddField(new field_text(text, m_pFieldCollection, this), 0); }

OString extdev::NewGraphicsFileName(const OString& projectName) {
  auto nameOf = [&](std::uint16_t crc) { return projectName + "_" + OString::Formatted("%04X", static_cast<unsigned>(crc)) + ".bmp"; };
  std::uint16_t crc = 0;
  OString name;
  // Draw new GUIDs while the name is taken; should the GUIDs keep repeating, step on to the
  // next free value, so that no image overwrites another one in the graphics store.
  for (int attempt = 0; attempt < 256; ++attempt) {
    const std::string guid = GuidUtility::CreateGuid().Narrow();
    crc = CRC16(guid.data(), guid.size(), 0);
    name = nameOf(crc);
    if (!GraphicsFileNames.count(name)) break;
  }
  // The 16-bit value wraps from FFFF to 0000, so the steps can reach every value whatever the
  // start.
  for (int step = 0; step < 65536 && GraphicsFileNames.count(name); ++step) name = nameOf(++crc);
  GraphicsFileNames.insert(name);
  return name;
}

long extdev::VerifyOptimizations(long value) { return value; }

void extdev::ClearOptimizations() {}

void extdev::DownloadFont(const UTDownloadedFontInfo& info) {
  // Step 1 opens the unit and keeps the flags in the stream, DownloadFontData writes the bytes,
  // and step 4 closes the unit, after a zero byte if bit 0 was set. Step 3 sends an empty unit of
  // its own.
  switch (info.Step) {
    case 1:
      Monitor_StartPage(0);
      stream.FontDownloadFlags = info.Flags;
      break;
    case 3:
      Monitor_StartPage(0);
      Monitor_EndPage();
      break;
    case 4:
      if (stream.FontDownloadFlags & 1u) stream.WriteBYTE(0);
      Monitor_EndPage();
      break;
    default:
      break;
  }
}

void extdev::DownloadFontData(const void* data, unsigned long size) { stream.write(data, size); }

extconfig& extdev::GetConfig() { return *static_cast<extconfig*>(get_cfg()); }

OString LzrProjectNameFromDocument(const OString& documentName) {
  OStringArray parts;
  const int n = parts.Split(documentName, ".");
  OString name;
  if (n == 1) {
    name = documentName;
  } else if (n >= 2) {
    for (int i = 0; i + 1 < n; ++i) {
      if (i > 0) name += u'.';
      name += parts[i];
    }
  }
  name.Remove(u'"');
  name.Remove(u'\r');
  name.Remove(u'\n');
  name.Replace(u'\\', u'_');
  name.Replace(u'/', u'_');
  name.Replace(u':', u'_');
  // Checked after the removals, so a name of nothing but quotes is caught too: it is empty by now
  // and the flag is still true.
  bool onlyDots = true;
  for (char16_t c : name.Str())
    if (c != u'.') onlyDots = false;
  if (onlyDots) name = "Unknown";
  return name;
}
