#include "extui.h"

#include "ConfigModuleFamily.h"
#include "ExtPrintTicketDialogPage.h"
#include "ExtUiCommon.h"
#include "extconfig.h"

extui::extui() = default;

extui::~extui() = default;

void extui::InitEx() { ExtUiCommon::InitEx(*this, m_extstream); }

void extui::RunPrintTicketMetadataQuery(Korvane::PrintTicketLib::XmlReader*,
                                        const Korvane::PrintTicketLib::XmlString& name,
                                        Korvane::PrintTicketLib::XmlDocument* out) {
  ExtUiCommon::RunPrintTicketMetadataQuery(*this, name, out);
}

long extui::AddPages(long flags) { return ExtUiCommon::AddPages(*this, flags, ppOptions_DialogProc); }

void extui::GetCacheParameters(CacheParameters& parameters) { ExtUiCommon::GetCacheParameters(parameters); }

void extui::FontDownload_GetParameters(FontDownloadParameters& parameters) {
  ExtUiCommon::FontDownload_GetParameters(parameters);
}

bool extui::FontDownload_ValidateParameters(FontDownloadParameters&) { return true; }

bool extui::VerifyFonts(prtpage* page) { return ExtUiCommon::VerifyFonts(*this, page); }

bool extui::CanVerifyFonts() { return true; }

bool extui::IsExtensionModule() { return true; }

void extui::ValidatePrinterResolutions(std::vector<int>& resolutions) {
  ExtUiCommon::ValidatePrinterResolutions(*this, resolutions);
}

void extui::CreatePrtConfigDependencies() { ExtUiCommon::CreatePrtConfigDependencies(*this); }

namespace {

// The TRV defaults of a configuration brought back to them.
void ResetTrvConfiguration(prtconfig* config, const PrinterModel* model) {
  auto* trv = static_cast<extconfig*>(config);
  trv->Reset(model);
  trv->Validate(model);
}

}  // namespace

void extui::RegisterPropertyControls(int type) {
  ExtUiCommon::RegisterPropertyControls(*this, type, ResetTrvConfiguration);
}

namespace {

// The options page; its controls are bound by the TRV pages.
class ppOptions : public ExtPrintTicketDialogPage {
public:
  OString HelpTopic() override { return OString("/trv/Options.html"); }
};

}  // namespace

INT_PTR ppOptions_DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) prtpage::Create(window, new ppOptions);
  return prtpage::WinProc(window, message, wParam, lParam);
}

// The TRV module's part of the shared configuration layer.
namespace {

PrtConfigDependencies MakeTrvDependencies() {
  PrtConfigDependencies deps;
  FillTrvConfigDependencies(deps);
  return deps;
}

}  // namespace

prtui* NewFamilyUi() { return new extui; }

const PrtConfigDependencies& FamilyConfigDependencies() {
  static const PrtConfigDependencies deps = MakeTrvDependencies();
  return deps;
}

void ApplyFamilyClamps(prtconfig* config, const PrinterModel* model) {
  if (config == nullptr) return;
  auto* trv = static_cast<extconfig*>(config);
  ClampScalingMillimetersPerStroke(*trv, model);
  if (trv->DownloadOption != 0 && trv->DownloadOption != 1) trv->DownloadOption = 0;
}

ExtPropertyControls* GetFamilyPropertyControls(prtui* ui) {
  auto* trv = dynamic_cast<extui*>(ui);
  return trv != nullptr ? &trv->m_controls : nullptr;
}

PrintTicketDialogPage* GetFamilyPrintTicketDialogPage(prtui* ui) {
  auto* trv = dynamic_cast<extui*>(ui);
  return trv != nullptr ? &trv->m_printTicketDialogPage : nullptr;
}

ExtOnlineConfig* GetFamilyOnlineConfig(prtui*) { return nullptr; }
