/*
 * Turns one print job into one label document. InitJob clears the last job's state and builds a
 * fresh layout, and the Draw calls wrap drawings in fields. EndPage then runs the fields through
 * the phases, which gather the page extent and fill the composite element and the contents list,
 * and it serializes the result, writes it and selects the label. Once a label has been made, later
 * pages of the job just clear their fields. StartJob has to run first, since it resets the page
 * counter that EndPage tests and sets the label name.
 */
#include "extdev.h"

#include <cstdint>
#include <limits>

#include <tinyxml2.h>

#include "TrvObjectSingletons.h"
#include "TrvRaster.h"
#include "field_barcode.h"
#include "field_image.h"
#include "field_text.h"

#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/DriverLayer_Win32.h"
#include "korvane/print_base/FontManager.h"
#include "korvane/print_base/TransformGraphics.h"

extdev::extdev(PrinterModel* model) : prtdev(model) {}

// Members go in reverse order of declaration (singletons first, the stream last), then the base.
extdev::~extdev() = default;

void* extdev::GetExtensionData() { return &ExtensionWord; }

void extdev::CreatePrtConfigDependencies() {
  // A second call keeps the dependencies already made instead of replacing them.
  if (m_pConfigDependencies) return;
  auto* deps = new PrtConfigDependencies();
  FillTrvConfigDependencies(*deps);
  m_pConfigDependencies = deps;
}

void extdev::DeleteThis() { delete this; }

void extdev::InitJob() {
  // Only a null pointer is filled in. Label elements hold the address of this member, not its
  // value.
  if (!DriverLayer) DriverLayer = m_pDriverLayer;
  if (layout) {
    compositeElement.reset();
    layout.reset();
  }
  layout = std::make_unique<TrvOLayout>(GetElementContext());
  contents.clear();
  NameCounters = TrvNameCounters();
  stockFonts = TrvStockFonts();
  BuildLayout(*this);
  // The new object starts with its "added" flags false, matching the contents list cleared above.
  // If the old one were kept, the trigger and bool contents would count as added and be missing
  // from the next job's label.
  singletons = std::make_shared<TrvObjectSingletons>(this);
  if (stream.LabelDocument) stream.DeleteLabelDocument();
  // The extent starts inverted, minimum at the largest value and maximum at the smallest, so the
  // first field reported sets both ends.
  stream.PageMinY = std::numeric_limits<std::int32_t>::max();
  stream.PageMaxY = std::numeric_limits<std::int32_t>::min();
}

void extdev::StartJob() {
  InitJob();
  PageCounter = 1;
  LabelName = TrvLabelNameFromDocument(m_DocumentName);
  GetConfig().Validate(m_pModel);
}

const TrvStockFonts& extdev::GetStockFonts(const OString& stockName) {
  // Holds one stock at a time. Asking for another stock, or starting a job, overwrites the object
  // behind a reference returned earlier. Without a model the empty result is cached too.
  if (!stockFonts.valid || stockFonts.stock != stockName) {
    stockFonts = TrvStockFonts();
    stockFonts.stock = stockName;
    if (m_pModel) m_pModel->GetStockSpecificFonts(stockName, stockFonts.fonts, stockFonts.defaultFace);
    stockFonts.valid = true;
  }
  return stockFonts;
}

void extdev::StartPage() { GetConfig().Validate(m_pModel); }

void extdev::PreparePage() {}

void extdev::EndPage() {
  // The counter moves past 1 once a label is written, so further pages of the job add nothing to
  // the output.
  if (PageCounter != 1) {
    ClearFields();
    return;
  }
  const int type = page_type();
  const extconfig& config = GetConfig();
  // The counter stays at 1 here, so a following page of type 0 or 1 can still become the job's
  // label.
  if (type != 0 && type != 1) {
    ClearFields();
    return;
  }

  Phase(PhaseImageFiles, 0);  // image file units, each in a unit of its own
  Monitor_StartPage(0);
  stream.BeginLabelDocument(LabelName);
  Phase(PhaseTextPosition, 0);
  Phase(PhaseExtent, 0);
  // Has to stand between the extent phase, in which fields widen PageMinY and PageMaxY, and the
  // element phase, in which they add the offset to their y position.
  stream.VerticalOffset = TrvComputeVerticalOffset(stream.PageMinY, stream.PageMaxY, GetRasterDots());
  Phase(PhaseOffPage, 0);
  Phase(PhaseImages, 0);
  Phase(PhaseElements, 0);

  if (tinyxml2::XMLDocument* doc = stream.LabelDocument.get()) {
    if (tinyxml2::XMLElement* root = doc->FirstChildElement()) {
      // The layout goes in first, then the contents in the order they were added. Nodes are
      // created from doc because tinyxml2 accepts only children that belong to the same document.
      if (layout) root->InsertEndChild(layout->Serialize(doc));
      for (const TrvElementHandle& content : contents)
        if (content) root->InsertEndChild(content->Serialize(doc));
    }
  }
  stream.WriteLabelFile(LabelName);
  Monitor_EndPage();

  // The label is written but no select command follows. The counter still advances, so later pages
  // are skipped as usual.
  if (config.DownloadOption != 0) {  // store only
    PageCounter += 1;
    ClearFields();
    return;
  }
  if (config.IsBatchCountReset() || (m_pModel && m_pModel->IsVelmoConnectorDriver())) {
    Monitor_StartPage(0);
    stream.SendPreSelectCommand();
    Monitor_EndPage();
  }
  Monitor_StartPage(0);
  stream.SendSelectLabelCommand(LabelName + ".lbl");
  Monitor_EndPage();
  PageCounter += 1;
  ClearFields();
}

void extdev::EndJob() { Monitor_EndJob(); }

void extdev::Draw(SBITMAP& bitmap) {
  // A bitmap that yields no field adds nothing to the page.
  if (field_image* field = MakeImageField(*this, bitmap)) AddField(field, 0);
}

void extdev::Draw(const TextData& text) {
  AddField(new field_text(text, m_pFieldCollection, this), 0);
}

void extdev::Draw(const BarcodeData2D& barcode) {
  AddField(new field_barcode(barcode, m_pFieldCollection, this), 0);
}

void extdev::Draw(const BarcodeData1D& barcode) {
  AddField(new field_barcode(barcode, m_pFieldCollection, this), 0);
}

long extdev::VerifyOptimizations(long value) { return value; }

void extdev::ClearOptimizations() {}

void extdev::DownloadFont(const UTDownloadedFontInfo& info) {
  // Step 1 opens a monitor unit that step 4 closes in a later call, while step 3 opens and closes
  // one at once. Other steps do nothing.
  switch (info.Step) {
    case 1: Monitor_StartPage(0); break;
    case 3: Monitor_StartPage(0); Monitor_EndPage(); break;
    case 4: Monitor_EndPage(); break;
    default: break;
  }
}

void extdev::DownloadFontData(const void* data, unsigned long size) { stream.write(data, size); }

prtdev::TextClipEnum extdev::GetTextClippingType() { return static_cast<TextClipEnum>(1); }

namespace {

// The raster dots a raster name gives at positions 2 and 3; false when the name is too short.
bool RasterNameDots(const OString& raster, long& dots) {
  if (raster.GetLength() < 4) return false;
  dots = raster.Mid(2, 2).ToLong(0);
  return true;
}

}  // namespace

// Compares the second comma-separated item of the font select string with the raster's dots. A
// 16-dot raster allows a 16-dot font and refuses an 18-dot one. A missing item or a short raster
// name refuses the font.
bool extdev::AllowFontForRaster(const FontMetrics* font) {
  if (!font) return false;
  OStringArray items;
  if (items.Split(font->GetFontSelect(), ",") < 2) return false;
  const long fontDots = items[1].ToLong(0);
  long rasterDots = 0;
  if (!RasterNameDots(GetStockMetrics().GetRasterName(), rasterDots)) return false;
  return rasterDots >= fontDots;
}

FontMetrics* extdev::GetLargestAllowableFontForRaster(FontManager* fonts) {
  if (!fonts) return nullptr;
  long rasterDots = 0;
  if (!RasterNameDots(GetStockMetrics().GetRasterName(), rasterDots)) return nullptr;
  return fonts->FindBestMatchingRasterFontByHeight(static_cast<int>(rasterDots));
}

void extdev::AddLabelElement(const TrvElementHandle& element, int zOrder) {
  // Without a composite element the element is not kept, so BuildLayout has to run before the
  // fields add theirs.
  if (compositeElement) compositeElement->AddChild(element, zOrder);
}

void extdev::AddContent(const TrvElementHandle& content) { contents.push_back(content); }

void extdev::AddContent(TrvElementHandle&& content) { contents.push_back(std::move(content)); }

extdev::ContentIdRecorderFn extdev::GetContentIdRecorder() const { return ContentIdRecorder; }

std::shared_ptr<TrvObjectSingletons> extdev::GetObjectSingletons() const { return singletons; }

std::shared_ptr<OEventLog> extdev::GetEventLog() const {
  return DriverLayer ? DriverLayer->GetEventLog() : std::shared_ptr<OEventLog>();
}

// The cast is unchecked and relies on get_cfg() returning an extconfig.
extconfig& extdev::GetConfig() { return *static_cast<extconfig*>(get_cfg()); }

// Stricter than RasterNameDots, because TrvRaster wants at least 9 characters and a known
// technology letter: "1L16" gives 16 there and 0 here.
int extdev::GetRasterDots() { return MakeRaster(GetStockMetrics().GetRasterName())->dotCount; }

Trv2DBarcodeSettings extdev::Make2DBarcodeSettings(const BarcodeData2D& data) {
  Trv2DBarcodeSettings s;
  s.name = OString::Formatted("Barcode %u", NameCounters.barcode);
  // 1D barcodes draw from the same counter, so both kinds share one number sequence. The number is
  // used up even for a symbology not handled below.
  NameCounters.barcode += 1;
  const UT2DBarCodeData& record = data.GetBarcode();
  switch (record.symbology) {
    case 16:
      s.codeType = 71;
      s.optionFlag = record.optionWord != 0;
      break;
    case 18:
      s.codeType = 58;
      switch (record.eccLetter) {
        case u'L': s.eccLevel = 0; break;
        case u'M': s.eccLevel = 1; break;
        case u'Q': s.eccLevel = 2; break;
        case u'H': s.eccLevel = 3; break;
        default: break;
      }
      break;
    default:
      break;
  }
  return s;
}

OString TrvLabelNameFromDocument(const OString& documentName) {
  OStringArray parts;
  const int n = parts.Split(documentName, ".");
  OString name;
  if (n == 0) {
    name = "Unknown";
  } else if (n == 1) {
    name = documentName;
  } else {
    for (int i = 0; i + 1 < n; ++i) {
      if (i > 0) name += u'.';
      name += parts[i];
    }
  }
  // The name is a file name in the printer's label store: no folder can be chosen through it.
  name.Replace(u'\\', u'_');
  name.Replace(u'/', u'_');
  name.Replace(u':', u'_');
  // Control characters (NUL included) cannot stand in the header XML, the label XML or a line of
  // output: each becomes "_" here, once, so that every place the name goes agrees.
  for (int i = 0; i < name.GetLength(); ++i)
    if (name[i] < 0x20 || name[i] == 0x7F) name.SetAt(i, u'_');
  return name;
}

std::int32_t TrvComputeVerticalOffset(std::int32_t minY, std::int32_t maxY, int rasterDots) {
  // 64-bit throughout: a page without fields has minY INT_MAX and maxY INT_MIN.
  const std::int64_t h = rasterDots;
  // The largest overhang that is corrected: a sixth of the raster but at least 3 dots, so 16 dots
  // give 3 and 320 give 53.
  const std::int64_t t = std::max<std::int64_t>(h / 6, 3);
  const std::int64_t extent = static_cast<std::int64_t>(maxY) - minY;
  // Shifting cannot help content taller than the raster. Below this limit a page can stick out at
  // one end only, so the order of the two tests does not matter.
  if (extent >= h) return 0;
  std::int64_t offset = 0;
  // With 16 dots, minY -2 and maxY 10 give +2, while minY 5 and maxY 17 give -2. An overhang of 5
  // is above the limit of 3 and stays unshifted.
  if (minY < 0) {
    const std::int64_t up = -static_cast<std::int64_t>(minY);
    offset = up <= t ? up : 0;
  } else if (maxY > h - 1) {
    const std::int64_t down = (h - 1) - maxY;
    offset = -down <= t ? down : 0;
  }
  return static_cast<std::int32_t>(offset);
}

void BuildLayout(extdev& device) {
  TrvOLayout* layout = device.GetLayout();
  if (!layout) return;
  const extconfig& config = device.GetConfig();
  // A negative width is passed on as 0, since converting it to unsigned would give a huge number.
  const int width = device.GetStream().GetPageWidth();
  device.SetCompositeElement(
      BuildLayout(*layout, device.GetStockMetrics().GetRasterName(), width > 0 ? static_cast<unsigned int>(width) : 0u,
                  config.UseDefaultScaling != 0, config.ScalingMillimetersPerStroke));
}
