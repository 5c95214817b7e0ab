/*
 * Turns drawing calls into field objects and holds them back until the page ends. Each Draw method
 * builds a field and passes it to AddField; EndPage then has WritePageTrailer run its passes over
 * the collected fields, and ClearFields empties the list for the next page. StartPage opens the
 * design command that the trailer closes, so both test for the same page types, 0 and 1. The
 * stream's counters are shared state: the item count restarts with a page, the variable count with
 * a job.
 */
#include "extdev.h"

#include <limits>
#include <memory>
#include <string>

#include "ThpCommand.h"
#include "ThpFieldText.h"
#include "ThpFields.h"

#include "korvane/print_base/DriverLayer_Win32.h"
#include "korvane/print_base/TransformGraphics.h"

extdev::extdev(PrinterModel* model) : prtdev(model) {}

extdev::~extdev() = default;

// The pointer leads into this object, so it is good only while the device lives.
void* extdev::GetExtensionData() { return &ExtensionWord; }

void extdev::CreatePrtConfigDependencies() {
  // A table that is already set is kept, so a second call allocates nothing and pointers to the
  // first table stay valid.
  if (m_pConfigDependencies) return;
  auto* deps = new PrtConfigDependencies();
  FillThpConfigDependencies(*deps);
  m_pConfigDependencies = deps;
}

void extdev::DeleteThis() { delete this; }

void extdev::InitJob() {
  stream.ItemCounter = 0;
  stream.VariableCounter = 0;
}

void extdev::StartJob() {
  InitJob();
  // Set once per job: the design headers and the warnings of all its pages use this name.
  DesignName = ThpDesignNameFromDocument(m_DocumentName);
  get_cfg()->print_user(stream, 0);
}

// The design header. Only pages that are written get one, so no header is left open. The item
// count is the page's own: it starts at 0 with every page.
void extdev::StartPage() {
  // Reset before the type test, so a page that is not written restarts the count too.
  stream.ItemCounter = 0;
  const int type = page_type();
  if (type != 0 && type != 1) return;
  Monitor_StartPage(0);
  const int dpi = stream.GetDPI();
  // This command stays open when StartPage returns. Its ETB comes from WritePageTrailer, so
  // whatever is written to the stream in between becomes part of the command.
  thp::WriteCommandStart(stream, "DesignNew=");
  WriteItemQuoted(*this, DesignName + ".Design", "design header");
  // Height goes out before width, both converted from dots at the stream's resolution.
  stream << ',' << DotsToTenths(GetPrintableHeight(), dpi) << ',' << DotsToTenths(GetPrinterPageWidth(), dpi);
  stream << ",0" << (GetConfig().PrintOption != 0 ? ",1" : ",0") << ",1,28,";
  Monitor_EndPage();
}

void extdev::PreparePage() {}

void extdev::EndPage() {
  const int type = page_type();
  if (type == 0 || type == 1) {
    // The monitor call gets an int, so a larger count is capped: 100,000 copies of 50,000 serial
    // values are 5,000,000,000 labels and are reported as 2,147,483,647. The job counts in the
    // trailer use the full number.
    const std::uint64_t labels = GetLabelCount();
    Monitor_StartPage(labels > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          ? std::numeric_limits<int>::max()
                          : static_cast<int>(labels));
    WritePageTrailer();
    Monitor_EndPage();
  }
  // Runs for unwritten pages as well; otherwise their fields would turn up on the next page.
  ClearFields();
}

void extdev::EndJob() {
  get_cfg()->print_user(stream, 1);
  Monitor_EndJob();
}

void extdev::WritePageTrailer() {
  // Measuring comes before the trailer's first output, so the printed lengths it sums are ready
  // when the items are written.
  Phase(PhaseMeasure, 0);
  const bool serialized = IsSerialized();
  const bool suppressed = m_BatchFlags[0] != 0 || m_BatchFlags[1] != 0;
  // Serialized, 3 copies of 10 values give a total of 30 and 3 copies per value. Without serial
  // numbers, 30 copies give a total of 30 and 1.
  WriteJobCounts(stream, GetLabelCount(), serialized ? m_Copies : 1u, suppressed);
  // The count precedes the items, so it must already be final here; that is why the counting pass
  // runs before the page end.
  stream << ',' << stream.ItemCounter;
  Phase(PhaseItems, 0);
  // This is the job's running count, since InitJob zeroes it and StartPage does not.
  stream << ',' << stream.VariableCounter;
  Phase(PhaseVariables, 0);
  stream << ',';
  thp::WriteQuoted(stream, OString("SettingsById"));
  stream << ",1," << endl;
  stream << ((GetConfig().BaseWord1028() & extconfig::kTrailerSettingsBit) ? "100,1,0" : "100,0,0") << endl;
  // Closes the design command that StartPage opened. The status request below is a command of its
  // own, with an empty quoted text.
  thp::WriteCommandEnd(stream);
  stream << endl;
  thp::WriteCommandStart(stream, "RequestStatus=");
  thp::WriteQuoted(stream, OString());
  thp::WriteCommandEnd(stream);
  stream << endl;
}

void extdev::DrawLine(const UTLineData& line) { AddField(new field_line(line, m_pFieldCollection, *this), 0); }

void extdev::DrawBox(const UTBoxData& box) { AddField(new field_box(box, m_pFieldCollection, *this), 0); }

void extdev::Draw(SBITMAP& bitmap) {
  // The unique_ptr frees the field on the early return; release() gives it up only when it goes to
  // AddField.
  auto field = std::make_unique<field_image>(m_pFieldCollection, *this);
  TransformGraphics transform(this, bitmap, 0);
  field->HasBitmap = transform.HasGraphic();
  extconfig& config = GetConfig();
  // The job configuration and the field have to name the same picture format, so both are set to 1
  // here, and the configuration is checked again after the conversion.
  if (config.PictureFormat != 1) config.PictureFormat = 1;
  field->Format = 1;
  if (!field->HasBitmap) return;  // nothing to draw: the field goes at once
  field->PixelHeight = transform.GetGraphicHeight();
  field->PixelWidth = transform.GetGraphicWidth();
  field->ByteWidth = transform.GetGraphicByteWidth();
  field->PositionX = transform.GetX(0);
  field->PositionY = transform.GetY(0);
  field->Picture.Convert(bitmap);
  if (config.PictureFormat != 1) config.PictureFormat = 1;
  AddField(field.release(), 0);
}

void extdev::Draw(const TextData& text) { AddField(new field_text(text, m_pFieldCollection, *this), 0); }

// A barcode whose symbology the printer has no code for is left out, with a warning, instead of
// reaching the printer with an unset code.
void extdev::Draw(const BarcodeData2D& barcode) {
  // The field is built first because it is the one that knows whether a code exists. If not, it is
  // freed on return and never reaches the page's passes.
  auto field = std::make_unique<field_barcode>(barcode, m_pFieldCollection, *this);
  if (!field->HasSymbologyCode()) {
    LogWarning(WarningPrefix() + OString::Formatted("2D barcode of symbology %u left out: the printer has no code for it",
                                                    static_cast<unsigned>(barcode.barcode.symbology)));
    return;
  }
  AddField(field.release(), 0);
}

void extdev::Draw(const BarcodeData1D& barcode) {
  auto field = std::make_unique<field_barcode>(barcode, m_pFieldCollection, *this);
  if (!field->HasSymbologyCode()) {
    LogWarning(WarningPrefix() + OString::Formatted("barcode of symbology %u left out: the printer has no code for it",
                                                    static_cast<unsigned>(barcode.barcode.symbology)));
    return;
  }
  AddField(field.release(), 0);
}

long extdev::VerifyOptimizations(long value) { return value; }

void extdev::ClearOptimizations() {}

// The cast is unchecked. It holds because the callbacks from CreatePrtConfigDependencies create
// the configuration as an extconfig; with a plain prtconfig the THP fields would lie beyond its
// end.
extconfig& extdev::GetConfig() { return *static_cast<extconfig*>(get_cfg()); }

// 64 bits: copies and serial count are 32-bit each.
std::uint64_t extdev::GetLabelCount() const {
  // One factor is widened before multiplying. In 32 bits, 70,000 × 70,000 would wrap to
  // 605,032,704 instead of giving 4,900,000,000.
  return IsSerialized() ? static_cast<std::uint64_t>(m_Copies) * m_SerialCount : m_Copies;
}

void extdev::LogWarning(const OString& text) {
  if (!m_pDriverLayer) return;
  std::shared_ptr<OEventLog> log = m_pDriverLayer->GetEventLog();
  if (log && log->IsLogEnabled(OEventLog::LevelWarning)) log->LogWarningEvent(text);
}

OString extdev::WarningPrefix() const { return OString("THP design \"") + DesignName + ".Design\", "; }

OString ThpDesignNameFromDocument(const OString& documentName) {
  OStringArray parts;
  const int n = parts.Split(documentName, ".");
  if (n == 0) return OString("Unknown");
  if (n == 1) return documentName;
  OString name;
  // Stops before the last part: "label.prn" splits in two and gives "label".
  for (int i = 0; i + 1 < n; ++i) {
    if (i > 0) name += u'_';
    name += parts[i];
  }
  return name;
}

void WriteJobCounts(extstream& stream, std::uint64_t total, std::uint64_t copiesPerValue, bool suppressed) {
  // Suppression replaces the batch text only; the copies tag still follows, so the fields keep
  // their places.
  const OString batch = suppressed ? OString("0") : stream.Tag_BatchCount(OString(std::to_string(total)));
  const OString copies = stream.Tag_Copies(OString(std::to_string(copiesPerValue)));
  stream << batch << ',' << copies << ",1";
}
