/*
 * Provides the base behaviour of a printer device: mostly empty drawing and job steps for derived
 * devices to fill, plus shared handling of fields, configuration, stock and stream. Fields added
 * while drawing belong to the collection, take part in phases and are deleted at the end of the
 * page. The configuration record and stock metrics are made on first request and then kept. Stream
 * units are opened and closed through the Monitor methods, which do nothing without a stream.
 */
#include "korvane/print_base/prtdev.h"

#include <memory>

prtdev::prtdev(PrinterModel* model) : m_pFieldCollection(new FieldCollection(this)), m_pModel(model) {}

prtdev::~prtdev() {
  // The derived device (and the stream it embeds) is gone by now: only base-owned data is freed.
  delete m_pFieldCollection;
  m_pFieldCollection = nullptr;
  // Must run before the dependencies are deleted, since a record they created is freed through
  // their function.
  ReleaseConfigRecord();
  delete m_pConfigDependencies;
  m_pConfigDependencies = nullptr;
}

void* prtdev::GetExtensionData() { return nullptr; }
void prtdev::reserved02() {}
void prtdev::CreatePrtConfigDependencies() {}
// Valid only for a device allocated with new; the object must not be used afterwards.
void prtdev::DeleteThis() { delete this; }
void prtdev::reserved05() {}
void prtdev::reserved06() {}
void prtdev::reserved07() {}
void prtdev::InitJob() {}
void prtdev::reserved09() {}
void prtdev::StartJob() {}
void prtdev::StartPage() {}
void prtdev::PreparePage() {}
// A derived device that replaces this step must clear the fields itself or call this version, or
// they stay for the next page.
void prtdev::EndPage() { ClearFields(); }
void prtdev::EndJob() { Monitor_EndJob(); }
void prtdev::DrawLine(const UTLineData&) {}
void prtdev::DrawBox(const UTBoxData&) {}
void prtdev::reserved17() {}
void prtdev::reserved18() {}
void prtdev::Draw(SBITMAP&) {}
void prtdev::Draw(const TextData&) {}
void prtdev::reserved21() {}
void prtdev::reserved22() {}
void prtdev::Draw(const BarcodeData2D&) {}
void prtdev::Draw(const BarcodeData1D&) {}
void prtdev::reserved25() {}
void prtdev::reserved26() {}
void prtdev::reserved27() {}
void prtdev::reserved28() {}
void prtdev::reserved29() {}
long prtdev::VerifyOptimizations(long value) { return value; }
void prtdev::reserved31() {}
void prtdev::ClearOptimizations() {}
void prtdev::reserved33() {}
void prtdev::reserved34() {}
void prtdev::reserved35() {}
void prtdev::reserved36() {}
void prtdev::DownloadFont(const UTDownloadedFontInfo&) {}
void prtdev::DownloadFontData(const void* data, unsigned long size) {
  if (m_pStream) m_pStream->write(data, size);
}
void prtdev::reserved39() {}
void prtdev::reserved40() {}
void prtdev::reserved41() {}
void prtdev::reserved42() {}
void prtdev::reserved43() {}
void prtdev::reserved44() {}
prtdev::TextClipEnum prtdev::GetTextClippingType() { return TextClip_None; }
bool prtdev::AllowFontForRaster(const FontMetrics*) { return true; }
FontMetrics* prtdev::GetLargestAllowableFontForRaster(FontManager*) { return nullptr; }

// Hands ownership to the collection, which deletes the field when cleared; null is ignored.
void prtdev::AddField(prtfield* field, int) { m_pFieldCollection->Add(field); }

void prtdev::ClearFields() { m_pFieldCollection->Clear(); }

void prtdev::Phase(int phase, int) {
  // By index: a field added during a phase is visited in the same pass.
  for (int i = 0; i < m_pFieldCollection->GetCount(); ++i)
    if (prtfield* f = m_pFieldCollection->GetAt(i)) f->Phase(phase);
}

// Returns a record the device owns. It comes from the dependencies' function if there is one,
// otherwise from a plain prtconfig reset for the model.
prtconfig* prtdev::get_cfg() {
  if (m_pConfig) return m_pConfig;
  if (!m_pConfigDependencies) CreatePrtConfigDependencies();
  if (m_pConfigDependencies && m_pConfigDependencies->CreateExtConfig) {
    m_pConfig = m_pConfigDependencies->CreateExtConfig(m_pModel, nullptr);
    // Remembers who created the record, because ReleaseConfigRecord must free it the matching way.
    m_ConfigFromDeps = m_pConfig != nullptr;
  }
  if (!m_pConfig) {
    m_pConfig = new prtconfig();
    m_pConfig->Reset(m_pModel);
    m_ConfigFromDeps = false;
  }
  return m_pConfig;
}

void prtdev::SetConfig(const prtconfig* copyFrom) {
  if (!copyFrom) return;
  if (!m_pConfigDependencies) CreatePrtConfigDependencies();
  prtconfig* copy = nullptr;
  bool fromDeps = false;
  if (m_pConfigDependencies && m_pConfigDependencies->CreateExtConfig) {
    // The copy is made before the old record is released, so copyFrom may be the device's current
    // record.
    copy = m_pConfigDependencies->CreateExtConfig(m_pModel, copyFrom);
    fromDeps = copy != nullptr;
  }
  if (!copy) copy = new prtconfig(*copyFrom);
  ReleaseConfigRecord();
  m_pConfig = copy;
  m_ConfigFromDeps = fromDeps;
}

void prtdev::ReleaseConfigRecord() {
  if (!m_pConfig) return;
  if (m_ConfigFromDeps) {
    if (m_pConfigDependencies && m_pConfigDependencies->FreeExtConfig) m_pConfigDependencies->FreeExtConfig(m_pConfig);
  } else {
    delete m_pConfig;
  }
  // Cleared so that a second release does nothing and get_cfg creates a new record.
  m_pConfig = nullptr;
  m_ConfigFromDeps = false;
}

const OString& prtdev::GetStockName() const {
  // A name set on the device wins; otherwise the model's current stock is used, if there is a
  // model.
  return !m_StockName.IsEmpty() || !m_pModel ? m_StockName : m_pModel->GetCurrentStockName();
}

void prtdev::SetStockName(const OString& name) {
  m_StockName = name;
  m_StockMetricsValid = false;
  // Updates the stream only if it is bound to this device; otherwise AttachStream passes the
  // metrics on later.
  if (m_pStream && m_pStream->get_prtdev() == this) m_pStream->SetStockMetrics(GetStockMetrics());
}

// Builds the metrics once and keeps them until SetStockName marks them outdated. Without a model
// or a stock they are the defaults.
const StockMetrics& prtdev::GetStockMetrics() {
  if (!m_StockMetricsValid) {
    std::unique_ptr<Stock> stock(m_pModel ? m_pModel->CreatePrinterSpecificStock(GetStockName()) : nullptr);
    m_StockMetrics = stock ? StockMetrics(*stock) : StockMetrics();
    // The framework keeps a stock's font group with its metrics: the stock section's key.
    if (stock && m_pModel) {
      const OString& name = GetStockName();
      // The prefix is added only if absent, so "Small" and "~Stock:Small" lead to the same
      // section.
      const OString section = name.Left(7) == OString("~Stock:") ? name : OString("~Stock:") + name;
      m_StockMetrics.SetFontGroup(m_pModel->GetPropertyString(section, "FontGroup", OString()));
    }
    m_StockMetricsValid = true;
  }
  return m_StockMetrics;
}

void prtdev::AttachStream() {
  if (m_pStream) m_pStream->Attach(this, m_pModel, GetStockMetrics());
}

void prtdev::Monitor_StartPage(int labels) {
  if (!m_pStream) return;
  // Binds the stream again if another device, or none, holds it, so the unit starts with this
  // device's model and stock metrics.
  if (m_pStream->get_prtdev() != this) AttachStream();
  m_pStream->BeginUnit(labels);
}

void prtdev::Monitor_EndPage() {
  if (m_pStream) m_pStream->EndUnit();
}

void prtdev::Monitor_EndJob() {
  if (m_pStream) m_pStream->EndJobUnits();
}
