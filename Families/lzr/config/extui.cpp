/*
 * Connects the LZR module to the configuration framework: its pages, print-ticket controls,
 * printer actions and font file names. Many overrides pass straight on to ExtUiCommon with this
 * object as an argument. RegisterPropertyControls ties the pointers in m_controls to their
 * creators, and the option pages later work through those pointers. The free functions at the end
 * give the shared layer this family's ui object, its dependencies, its clamps and addresses of its
 * members.
 */
#include "extui.h"

#include "ConfigModuleFamily.h"
#include "ExtUiCommon.h"
#include "ExtUiFamily.h"
#include "LzrPropertyControls.h"
#include "ParameterSetLimits.h"
#include "extconfig.h"
#include "korvane/config_base/PrintPropertyControl.h"
#include "korvane/driver_core/PrinterModel.h"
#include "ppOptions.h"
#include "ppParameterSetPages.h"
#include "ppPrinterInformation.h"

extui::extui() = default;

extui::~extui() = default;

void extui::InitEx() { ExtUiCommon::InitEx(*this, m_extstream); }

bool extui::IsPrintTicketStockAllowed(const Korvane::PrintTicketLib::PropertyBag& bag) {
  const PrintPropertyControlFactory* factory = GetControlFactory();
  const PrinterModel* model = factory != nullptr ? factory->GetModel() : nullptr;
  // Stock is refused in one case only: a CIJ printer with the "CIJ-V" stock setup and stockID 256.
  // A missing stockID reads as 0 and is allowed, as is everything when there is no factory or
  // model.
  if (model != nullptr && model->IsCIJPrinter() && model->GetSpecialStockSetupUIName() == OString("CIJ-V"))
    return bag.GetInt(OString("stockID"), 0) != 256;
  return true;
}

long extui::AddPages(long flags) {
  long count = prtui::AddPages(flags);
  // Both pages depend on the bit of value 2: flags 3 adds them and raises the count by 2, flags 1
  // leaves the base pages alone. The count must match the number of AddPage calls.
  if ((flags & 2) != 0) {
    AddPage(OString("PAGE_OPTIONS"), &ppOptions::DialogProc);
    AddPage(OString("LASER_MARKER_OPTIONS"), &ppOptionsParameterSet::DialogProc);
    count += 2;
  }
  return count;
}

void extui::GetCacheParameters(CacheParameters& parameters) { ExtUiCommon::GetCacheParameters(parameters); }

void extui::FontDownload_GetParameters(FontDownloadParameters& parameters) {
  ExtUiCommon::FontDownload_GetParameters(parameters);
}

// The marker takes TrueType files: a name that does not say so gets ".TTF".
bool extui::FontDownload_ValidateParameters(FontDownloadParameters& parameters) {
  // The name is completed rather than refused, so the result is true in either case: "Arial"
  // becomes "Arial.TTF", "arial.ttf" stays.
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
  // The order matters: validating after the reset means that the values left in config have passed
  // the check for this model.
  ResetExtConfig(config, model);
  ValidateExtConfig(config, model);
}

}  // namespace

void extui::RegisterPropertyControls(int type) {
  PrintPropertyControlFactory* factory = ExtUiCommon::RegisterPropertyControls(*this, type, ResetLzrConfiguration);
  // Without a factory nothing is registered and the pointers in m_controls stay as they are.
  if (factory == nullptr) return;
  PrintPropertyControlGroup_Bindings::RegisterControl(factory, &m_controls.m_printOption,
                                                      &PropertyControl_PrintOption::Create, false);
  PrintPropertyControlGroup_Bindings::RegisterControl(factory, &m_controls.m_printDayOfWeekAsCode,
                                                      &PropertyControl_PrintDayOfWeekAsCode::Create, false);
  // For a model without a laser marker the four parameter-set controls are never registered. Their
  // pointers stay null, and the laser options page then shows empty, disabled lists.
  if (!HasLaserMarker(factory->GetModel())) return;
  PrintPropertyControlGroup_Bindings::RegisterControl(factory, &m_controls.m_textParameterSets,
                                                      &PropertyControl_TextParameterSets::Create, false);
  PrintPropertyControlGroup_Bindings::RegisterControl(factory, &m_controls.m_barcode1DParameterSets,
                                                      &PropertyControl_Barcode1DParameterSets::Create, false);
  PrintPropertyControlGroup_Bindings::RegisterControl(factory, &m_controls.m_barcode2DParameterSets,
                                                      &PropertyControl_Barcode2DParameterSets::Create, false);
  PrintPropertyControlGroup_Bindings::RegisterControl(factory, &m_controls.m_drawingParameterSets,
                                                      &PropertyControl_DrawingParameterSets::Create, false);
}

DWORD extui::PrinterActionSupported(prtpage* page, printer_action action) {
  // PrinterAction opens the dialog for this same number, so the two methods must change together.
  // Other actions get the shared answer, with this family's list of numbers passed along.
  if (action == 15) return 3;  // printer information
  return ExtUiCommon::PrinterActionSupported(*this, page, action, {4, 7, 1004});
}

bool extui::PrinterAction(prtpage* page, printer_action action) {
  if (action != 15) return prtui::PrinterAction(page, action);
  return ExtUiCommon::OpenInformationDialog(page, &ppPrinterInformation::DialogProc);
}

// The LZR module's part of the shared configuration layer.
prtui* NewFamilyUi() { return new extui; }

const PrtConfigDependencies& FamilyConfigDependencies() {
  return ExtUiFamily::ConfigDependencies<&FillLzrConfigDependencies>();
}

// DownloadOption other than 0 or 1 and the two choice bytes other than 0, 1 or 2 become 0.
void ApplyFamilyClamps(prtconfig* config, const PrinterModel*) {
  if (config == nullptr) return;
  // The cast is unchecked, so config must really be an extconfig.
  auto* lzr = static_cast<extconfig*>(config);
  if (lzr->DownloadOption != 0 && lzr->DownloadOption != 1) lzr->DownloadOption = 0;
  // A choice of 2 stays, while 3 becomes 0 and is not cut down to 2.
  if (lzr->ReservedChoiceA > 2) lzr->ReservedChoiceA = 0;
  if (lzr->ReservedChoiceB > 2) lzr->ReservedChoiceB = 0;
}

// The result points into ui itself and is valid only as long as ui lives.
ExtPropertyControls* GetFamilyPropertyControls(prtui* ui) { return ExtUiFamily::PartOf<&extui::m_controls>(ui); }

PrintTicketDialogPage* GetFamilyPrintTicketDialogPage(prtui* ui) {
  return ExtUiFamily::PartOf<&extui::m_printTicketDialogPage>(ui);
}

// This family has no online configuration object, so callers must be ready for null.
ExtOnlineConfig* GetFamilyOnlineConfig(prtui*) { return nullptr; }
