/*
 * Collects one message document over a job and sends it at the end of the first page that
 * qualifies. StartJob fills in the settings, PreparePage adds the message name and raster file,
 * and the Draw overloads only queue fields. EndPage then runs the item pass over those fields,
 * serializes the document they filled and resets it. PageCounter gates both page steps: once it
 * has left 1, later pages just drop their fields.
 */
#include "extdev.h"

#include <memory>

#include "field_barcode.h"
#include "field_image.h"
#include "field_text.h"

#include "korvane/print_base/DrawingRecords.h"

extdev::extdev(PrinterModel* model) : prtdev(model) {}

extdev::~extdev() = default;

void* extdev::GetExtensionData() { return &ExtensionWord; }

void extdev::CreatePrtConfigDependencies() {
  if (m_pConfigDependencies) return;
  auto* deps = new PrtConfigDependencies();
  FillMobConfigDependencies(*deps);
  m_pConfigDependencies = deps;
}

void extdev::DeleteThis() { delete this; }

void extdev::InitJob() {
  MessageDocument.ResetDocument();
  BarcodeCounter = 4;
}

void extdev::StartJob() {
  PageCounter = 1;
  extconfig& config = GetConfig();
  config.Validate(m_pModel);  // DownloadOption other than 0 or 1 becomes 0
  SwimDocument& doc = MessageDocument;
  doc.DownloadMode = 0;
  doc.StoreMode = 8;
  doc.ByteOrderFlag = 0;
  doc.Settings[0].lead = config.StrokesReverseMode != 0 ? 11 : 10;
  // 10 has its lowest bit clear, so the OR gives 10 or 11: a BaseOwned[0] of 2 gives 10, of 3
  // gives 11.
  doc.Settings[1].lead = static_cast<std::uint8_t>(10 | (config.BaseOwned[0] & 0x01));
  doc.Settings[2].lead = 1;
  doc.Settings[2].value2 = 0;
  doc.Settings[2].raw[0] = 0;
  doc.Settings[2].raw[1] = 0;
  doc.MessageOffset = SwimFieldMessageOffsetStrokes(config.StrokesForwardDirection, config.StrokesReverseDirection);
  doc.MessageHeight.m_Value = 0;
  doc.MessageWidth.m_Value = 0;
}

void extdev::StartPage() { GetConfig().Validate(m_pModel); }

OString extdev::MessageNameFromDocument(const OString& documentName) {
  const int dot = documentName.ReverseFind(u'.');
  // "label.v2.lbl" becomes "label.v2", while ".lbl" stays whole, so a name is not cut to nothing.
  return dot > 0 ? documentName.Left(dot) : documentName;
}

void extdev::PreparePage() {
  // The same page test as in EndPage. The raster file goes in here, ahead of the items that the
  // fields append at the page end.
  if (PageCounter != 1) return;
  const int type = page_type();
  if (type != 0 && type != 1) return;
  MessageDocument.MessageName = MessageNameFromDocument(m_DocumentName);
  MessageDocument.AppendField(SwimFieldRasterFile(GetStockMetrics().GetRasterName() + ".raf"));
}

void extdev::EndPage() {
  const int type = page_type();
  if (PageCounter != 1 || (type != 0 && type != 1)) {
    // PageCounter stays as it is here, so a page of another type ahead of the first printable one
    // does not use up the job's output.
    ClearFields();
    return;
  }
  Monitor_StartPage(0);
  Phase(PassItems, 0);

  const extconfig& config = GetConfig();
  // With DownloadOption 1 the mode keeps the 0 set in StartJob. A null model counts as not being
  // the connector driver.
  if (config.DownloadOption == 0)
    MessageDocument.DownloadMode =
        config.BatchCountReset != 0 || (m_pModel && m_pModel->IsVelmoConnectorDriver()) ? 0x82 : 0x02;
  SwimBuffer bytes;
  MessageDocument.SerializeDocument(bytes);
  stream.write(bytes.data(), bytes.size());

  MessageDocument.ResetDocument();
  BarcodeCounter = 4;
  PageCounter += 1;
  Monitor_EndPage();
  ClearFields();
}

void extdev::EndJob() {
  GetConfig().print_user(stream, 1);
  Monitor_EndJob();
}

void extdev::Draw(SBITMAP& bitmap) {
  if (field_image* field = MakeImageField(*this, bitmap)) AddField(field, 0);
}

void extdev::Draw(const TextData& text) { AddField(new field_text(text, m_pFieldCollection, this), 0); }

void extdev::Draw(const BarcodeData2D& barcode) {
  AddField(new field_barcode(barcode, m_pFieldCollection, this), 0);
}

void extdev::Draw(const BarcodeData1D& barcode) {
  AddField(new field_barcode(barcode, m_pFieldCollection, this), 0);
}

long extdev::VerifyOptimizations(long value) { return value; }

void extdev::ClearOptimizations() {}

void extdev::DownloadFont(const UTDownloadedFontInfo& info) {
  switch (info.Step) {
    case 1: Monitor_StartPage(0); break;
    case 3: Monitor_StartPage(0); Monitor_EndPage(); break;
    case 4: Monitor_EndPage(); break;
    default: break;
  }
}

void extdev::DownloadFontData(const void* data, unsigned long size) { stream.write(data, size); }

extconfig& extdev::GetConfig() { return *static_cast<extconfig*>(get_cfg()); }

std::uint8_t extdev::TakeBarcodeNumber() {
  // From the reset value 4 the numbers run 1, 2, 3, 4, 1.
  BarcodeCounter = BarcodeCounter < 4 ? static_cast<std::uint8_t>(BarcodeCounter + 1) : 1;
  return BarcodeCounter;
}
