/*
 * Plugs the TRV types into the shared configuration user interface. Most extui methods pass the
 * object itself to ExtUiCommon, which does the work; decided here are which property controls
 * exist, which stock is refused, and how the printer-information action behaves. The free
 * functions at the end are how the shared layer obtains the TRV object, its parts and its limits
 * on configuration values.
 */
#include "extui.h"

#include "ConfigModuleFamily.h"
#include "ExtPrintTicketDialogPage.h"
#include "ExtUiCommon.h"
#include "ExtUiFamily.h"
#include "TrvPropertyControls.h"
#include "extconfig.h"
#include "korvane/config_base/PrintPropertyControl.h"
#include "korvane/driver_core/PrinterModel.h"
#include "ppPrinterInformation.h"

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
  // The cast is unchecked, so the configuration must be an extconfig and not null.
  auto* trv = static_cast<extconfig*>(config);
  trv->Reset(model);
  // Validate comes second so that it works on the defaults Reset has just set for this model.
  trv->Validate(model);
}

}  // namespace

void extui::RegisterPropertyControls(int type) {
  PrintPropertyControlFactory* factory = ExtUiCommon::RegisterPropertyControls(*this, type, ResetTrvConfiguration);
  // Without a factory there is nothing to register with.
  if (factory == nullptr) return;
  // Each call pairs a field of m_controls with the function that creates its control. The two
  // scaling controls look each other up through fields of these names, so a control left out here
  // would leave its partner with a null pointer.
  PrintPropertyControlGroup_Bindings::RegisterControl(factory, &m_controls.m_printOption,
                                                      &PropertyControl_PrintOption::Create, false);
  PrintPropertyControlGroup_Bindings::RegisterControl(factory, &m_controls.m_batchCountReset,
                                                      &PropertyControl_BatchCountReset::Create, false);
  PrintPropertyControlGroup_Bindings::RegisterControl(factory, &m_controls.m_useDefaultScaling,
                                                      &PropertyControl_UseDefaultScaling::Create, false);
  PrintPropertyControlGroup_Bindings::RegisterControl(factory, &m_controls.m_scalingMillimetersPerStroke,
                                                      &PropertyControl_ScalingMillimetersPerStroke::Create, false);
}

bool extui::IsPrintTicketStockAllowed(const Korvane::PrintTicketLib::PropertyBag& bag) {
  const PrintPropertyControlFactory* factory = GetControlFactory();
  // A missing factory or model does not restrict anything: the stock is then allowed.
  const PrinterModel* model = factory != nullptr ? factory->GetModel() : nullptr;
  // Stock 256 is refused only when the model is a CIJ printer and its special stock setup is named
  // "CIJ-Ax". A bag without a stockID yields 0 and passes.
  if (model != nullptr && model->IsCIJPrinter() && model->GetSpecialStockSetupUIName() == OString("CIJ-Ax"))
    return bag.GetInt(OString("stockID"), 0) != 256;
  return true;
}

DWORD extui::PrinterActionSupported(prtpage* page, printer_action action) {
  // The answer for action 15 depends on the port alone; page is not consulted.
  if (action == 15) return IsPortReadable() ? 35 : 0;  // printer information, read over the network only
  return ExtUiCommon::PrinterActionSupported(*this, page, action, {2, 4, 16, 1004, 1007, 1035, 1038});
}

bool extui::PrinterAction(prtpage* page, printer_action action) {
  // Action 15 must match the number tested in PrinterActionSupported, or the dialog would be
  // offered under one action and opened by another. Other actions go to the base class.
  if (action != 15) return prtui::PrinterAction(page, action);
  return ExtUiCommon::OpenInformationDialog(page, &ppPrinterInformation::DialogProc);
}

// The TRV module's part of the shared configuration layer.
prtui* NewFamilyUi() { return new extui; }

const PrtConfigDependencies& FamilyConfigDependencies() {
  return ExtUiFamily::ConfigDependencies<&FillTrvConfigDependencies>();
}

// Forces configuration values into the range the TRV printer accepts. Null is tolerated, but
// anything else must be an extconfig, as the cast does not check.
void ApplyFamilyClamps(prtconfig* config, const PrinterModel* model) {
  if (config == nullptr) return;
  auto* trv = static_cast<extconfig*>(config);
  ClampScalingMillimetersPerStroke(*trv, model);
  // Only 0 and 1 have a meaning; a value such as 3 falls back to 0, store and select.
  if (trv->DownloadOption != 0 && trv->DownloadOption != 1) trv->DownloadOption = 0;
}

// The member pointer given as template argument chooses which part of the extui object is handed
// out; the dialog page below works the same way.
ExtPropertyControls* GetFamilyPropertyControls(prtui* ui) { return ExtUiFamily::PartOf<&extui::m_controls>(ui); }

PrintTicketDialogPage* GetFamilyPrintTicketDialogPage(prtui* ui) {
  return ExtUiFamily::PartOf<&extui::m_printTicketDialogPage>(ui);
}

// TRV supplies no online configuration, so callers must be ready for null.
ExtOnlineConfig* GetFamilyOnlineConfig(prtui*) { return nullptr; }
