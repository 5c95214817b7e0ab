#include "extui.h"

#include "ConfigModuleFamily.h"
#include "ExtUiCommon.h"
#include "extconfig.h"
#include "korvane/config_base/PrintPropertyControl.h"
#include "korvane/driver_core/PrinterModel.h"
#include "ppPrinterInformation.h"

extui::extui() = default;

extui::~extui() = default;

void extui::InitEx() { ExtUiCommon::InitEx(*this, m_extstream); }

bool extui::IsPrintTicketStockAllowed(const Korvane::PrintTicketLib::PropertyBag& bag) {
  const PrintPropertyControlFactory* factory = GetControlFactory();
  const PrinterModel* model = factory != nullptr ? factory->GetModel() : nullptr;
  if (model != nullptr && model->IsCIJPrinter() && model->GetSpecialStockSetupUIName() == OString("CIJ-V"))
    return bag.GetInt(OString("stockID"), 0) != 256;
  return true;
}

long extui::AddPages(long flags) { return prtui::AddPages(flags); }

void extui::GetCacheParameters(CacheParameters& parameters) { ExtUiCommon::GetCacheParameters(parameters); }

void extui::FontDownload_GetParameters(FontDownloadParameters& parameters) {
  ExtUiCommon::FontDownload_GetParameters(parameters);
}

// The marker takes TrueType files: a name that does not say so gets ".TTF".
bool extui::FontDownload_ValidateParameters(FontDownloadParameters& parameters) {
  if (parameters.FileName.Find(OString(".ttf")) < 0 && parameters.FileName.Find(OString(".TTF")) < 0)
    parameters.FileName += ".TTF";
  return true;
}

bool extui::VerifyFonts(prtpage* page) { return ExtUiCommon::VerifyFonts(*this, page); }

bool extui::CanVerifyFonts() { return true; }

bool extui::IsExtensionModule() { return true; }

void extui::CreatePrtConfigDependencies() { ExtUiCommon::CreatePrtConfigDependencies(*this); }

namespace {

void ResetLzrConfiguration(prtconfig* config, const PrinterModel* model) {
  ResetExtConfig(config, model);
  ValidateExtConfig(config, model);
}

}  // namespace

void extui::RegisterPropertyControls(int type) {
  ExtUiCommon::RegisterPropertyControls(*this, type, ResetLzrConfiguration);
}

DWORD extui::PrinterActionSupported(prtpage* page, printer_action action) {
  switch (action) {
    case 15:  // printer information
      return 3;
    case 4:
    case 7:
    case 1004:
      return 0;
    default:
      return prtui::PrinterActionSupported(page, action);
  }
}

bool extui::PrinterAction(prtpage* page, printer_action action) {
  if (action != 15) return prtui::PrinterAction(page, action);
  // The information dialog is owned by a page; without one there is nothing to open it from.
  if (page == nullptr) return false;
  page->DialogModal(OString("*:^INFORMATION"), &ppPrinterInformation::DialogProc);
  return true;
}

// The LZR module's part of the shared configuration layer.
namespace {

PrtConfigDependencies MakeLzrDependencies() {
  PrtConfigDependencies deps;
  FillLzrConfigDependencies(deps);
  return deps;
}

}  // namespace

prtui* NewFamilyUi() { return new extui; }

const PrtConfigDependencies& FamilyConfigDependencies() {
  static const PrtConfigDependencies deps = MakeLzrDependencies();
  return deps;
}

// DownloadOption other than 0 or 1 and the two choice bytes other than 0, 1 or 2 become 0.
void ApplyFamilyClamps(prtconfig* config, const PrinterModel*) {
  if (config == nullptr) return;
  auto* lzr = static_cast<extconfig*>(config);
  if (lzr->DownloadOption != 0 && lzr->DownloadOption != 1) lzr->DownloadOption = 0;
  if (lzr->ReservedChoiceA > 2) lzr->ReservedChoiceA = 0;
  if (lzr->ReservedChoiceB > 2) lzr->ReservedChoiceB = 0;
}

ExtPropertyControls* GetFamilyPropertyControls(prtui* ui) {
  auto* lzr = dynamic_cast<extui*>(ui);
  return lzr != nullptr ? &lzr->m_controls : nullptr;
}

PrintTicketDialogPage* GetFamilyPrintTicketDialogPage(prtui* ui) {
  auto* lzr = dynamic_cast<extui*>(ui);
  return lzr != nullptr ? &lzr->m_printTicketDialogPage : nullptr;
}

ExtOnlineConfig* GetFamilyOnlineConfig(prtui*) { return nullptr; }
