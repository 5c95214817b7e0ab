/*
 * Provides the base user-interface object of a printer driver. init looks the printer up and calls
 * InitEx, which builds the model, the configuration and the property control factory, each needing
 * the one before. The destructor frees them in the opposite order. Many other methods give fixed
 * neutral answers, such as no printer actions, no font download and no extension module.
 */
#include "korvane/config_base/prtui.h"

#include <atomic>

#include "korvane/config_base/PrintPropertyControl.h"
#include "korvane/config_base/Printers.h"
#include "korvane/config_base/SpoolerInterface_UI.h"
#include "korvane/config_base/prtpage.h"
#include "korvane/driver_core/PrinterModel.h"
#include "korvane/driver_core/prtconfig.h"

namespace {

// The framework's own general page.
class ppGeneral : public prtpage {
public:
  OString HelpTopic() override { return OString("/General.html"); }
};

INT_PTR GeneralPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The new page belongs to Create from here on. WinProc then gets the same message, so the page
  // is initialised in this very call.
  if (message == WM_INITDIALOG) prtpage::Create(window, new ppGeneral);
  return prtpage::WinProc(window, message, wParam, lParam);
}

// How many user-interface objects exist in the process.
std::atomic<int> g_liveUis{0};

}  // namespace

prtui::prtui() { ++g_liveUis; }

int prtui::GetLiveCount() { return g_liveUis.load(); }

prtui::~prtui() {
  --g_liveUis;
  // The factory was built from the model and the configuration, so it goes before both.
  delete factory_;
  factory_ = nullptr;
  // FreeExtConfig comes from m_deps, which therefore has to be deleted after the configuration.
  if (config_ != nullptr && m_deps != nullptr && m_deps->FreeExtConfig != nullptr) m_deps->FreeExtConfig(config_);
  config_ = nullptr;
  // The stock list may have been built from the model and so goes first.
  stocks_.reset();
  PrinterModel::Destroy(&model_);
  // The spooler interface and the dependencies belong to this object; nobody else may delete them.
  delete m_spooler;
  m_spooler = nullptr;
  delete m_deps;
  m_deps = nullptr;
}

bool prtui::init(HANDLE printer, const DEVMODEW* devmode, int, int configurationType) {
  printer_ = printer;
  devmode_ = devmode;
  configurationType_ = configurationType;
  const PrinterInfo* info = korvane::config::FindPrinter(printer);
  // Set before InitEx, so the port type is known while the rest is built. For an unknown printer
  // it stays as it was.
  if (info != nullptr) network_.SetPortType(korvane::config::GetPrinterPortType(printer));
  InitEx();
  if (factory_ != nullptr) RegisterPropertyControls(0);
  // False means the printer was not found; the setup above has run all the same, but without a
  // model unless one was already there.
  return info != nullptr;
}

void prtui::InitEx() {
  // Comes first because CreateExtConfig below is taken from m_deps. With no dependencies there is
  // no configuration, and without that no factory.
  CreatePrtConfigDependencies();
  // This and the later null tests let InitEx run again without replacing what already exists.
  if (model_ == nullptr) {
    if (const PrinterInfo* info = korvane::config::FindPrinter(printer_)) model_ = PrinterModel::Create(*info, 0);
  }
  if (config_ == nullptr && model_ != nullptr && m_deps != nullptr && m_deps->CreateExtConfig != nullptr)
    config_ = m_deps->CreateExtConfig(model_, nullptr);
  if (factory_ == nullptr && model_ != nullptr && config_ != nullptr)
    factory_ = new PrintPropertyControlFactory(this, model_, config_);
}

void prtui::CommitPrintTicketPrinterConfiguration(HWND) {}

int prtui::LoadOnlineConfiguration(HWND, int) { return 3; }

void prtui::RunPrintTicketMetadataQuery(Korvane::PrintTicketLib::XmlReader*, const Korvane::PrintTicketLib::XmlString&,
                                        Korvane::PrintTicketLib::XmlDocument* out) {
  // A caller may pass null when it does not want the document.
  if (out != nullptr) *out = Korvane::PrintTicketLib::XmlDocumentTools::CreateDefaultPrintTicketDocument();
}

bool prtui::IsPrintTicketStockAllowed(const Korvane::PrintTicketLib::PropertyBag&) { return true; }

long prtui::AddPages(long flags) {
  long added = 0;
  // The lowest bit asks for the general page: flags 1 and 3 add it, 2 does not. The result counts
  // only pages that were really added.
  if ((flags & 1) != 0 && AddPage(OString("PAGE_GENERAL"), GeneralPageProc)) ++added;
  return added;
}

void prtui::GetCacheParameters(CacheParameters& parameters) { parameters = CacheParameters{}; }

void prtui::FontDownload_GetParameters(FontDownloadParameters& parameters) { parameters.Enabled = false; }

bool prtui::FontDownload_ValidateParameters(FontDownloadParameters&) { return false; }

void prtui::InstallDownloadedFonts() {}

void prtui::OptionalFont_GetParameters(FontDownloadParameters& parameters) { parameters.Enabled = false; }

bool prtui::OptionalFont_ValidateParameters(FontDownloadParameters&) { return false; }

bool prtui::VerifyFonts(prtpage*) { return false; }

bool prtui::CanVerifyFonts() { return false; }

bool prtui::PrinterAction(prtpage*, printer_action) { return false; }

DWORD prtui::PrinterActionSupported(prtpage*, printer_action) { return 0; }

OString prtui::PrinterActionName(printer_action action) { return OString::Formatted("Printer action %d", action); }

bool prtui::IsExtensionModule() { return false; }

void prtui::ValidatePrinterResolutions(std::vector<int>& resolutions) {
  // The caller's list is discarded. The result holds two entries, horizontal then vertical, both 0
  // when there is no model.
  resolutions.clear();
  resolutions.push_back(model_ != nullptr ? model_->GetXResolution() : 0);
  resolutions.push_back(model_ != nullptr ? model_->GetYResolution() : 0);
}

// Does nothing here; InitEx calls it just before it reads m_deps.
void prtui::CreatePrtConfigDependencies() {}

void prtui::RegisterPropertyControls(int) {
  // Passes on the type stored by init, which calls this only once a factory exists.
  if (factory_ != nullptr) factory_->SetConfigurationType(configurationType_);
}

bool prtui::AddPage(const OString& key, DLGPROC proc) {
  // A page needs both a key and a procedure; a refused page is not counted by AddPages.
  if (key.IsEmpty() || proc == nullptr) return false;
  pages_.push_back({key, proc});
  return true;
}

StockList& prtui::GetStocks() {
  // Built on the first call and then kept, so a list made before the model exists stays without
  // one. Call init first.
  if (!stocks_) stocks_ = model_ != nullptr ? std::make_unique<StockList>(model_) : std::make_unique<StockList>();
  return *stocks_;
}

// Depends on the port type stored by init; only the exact text "TCP/IP" counts as readable.
bool prtui::IsPortReadable() const { return network_.GetPortType() == OString("TCP/IP"); }

bool prtui::ValidatePortReadable(prtpage* page, const OString& text) {
  if (IsPortReadable()) return true;
  // Empty text turns this into a silent test; otherwise the user is told, with the page's window
  // as owner if there is one.
  if (!text.IsEmpty()) MessageBoxW(page != nullptr ? page->GetHwnd() : nullptr, text.Wide(), u"", MB_ICONINFORMATION);
  return false;
}

// Stores just the pointer and replaces an earlier one under the same key. The caller keeps
// ownership, since neither replacing nor removing frees the data.
void prtui::SetUserData(const OString& key, void* data) { userData_[key] = data; }

void* prtui::GetUserData(const OString& key) const {
  auto it = userData_.find(key);
  // Null can mean a missing key or a stored null.
  return it == userData_.end() ? nullptr : it->second;
}

void prtui::RemoveUserData(const OString& key) { userData_.erase(key); }
