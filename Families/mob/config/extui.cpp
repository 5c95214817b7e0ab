/*
 * Fits the shared configuration user interface to MOB printers. Many extui methods hand the object
 * to ExtUiCommon and add only what is particular here, such as a dialog procedure, a reset
 * function or a list of actions. RegisterPropertyControls ties the slots in m_controls to their
 * Create functions once the shared step has supplied a factory. The free functions at the end let
 * the shared layer create the object and reach its parts.
 */
#include "extui.h"

#include "ConfigModuleFamily.h"
#include "ExtUiCommon.h"
#include "ExtUiFamily.h"
#include "MobPropertyControls.h"
#include "ppPrinterInformation.h"
#include "extconfig.h"
#include "korvane/config_base/PrintPropertyControl.h"
#include "korvane/driver_core/PrinterModel.h"

extui::extui() = default;

extui::~extui() = default;

// This is the same stream that PrinterAction later writes its dummy jobs to.
void extui::InitEx() { ExtUiCommon::InitEx(*this, m_extstream); }

void extui::RunPrintTicketMetadataQuery(Korvane::PrintTicketLib::XmlReader*,
                                        const Korvane::PrintTicketLib::XmlString& name,
                                        Korvane::PrintTicketLib::XmlDocument* out) {
  ExtUiCommon::RunPrintTicketMetadataQuery(*this, name, out);
}

bool extui::IsPrintTicketStockAllowed(const Korvane::PrintTicketLib::PropertyBag& bag) {
  // The factory and then the model may be missing; in either case the stock is allowed.
  const PrintPropertyControlFactory* factory = GetControlFactory();
  const PrinterModel* model = factory != nullptr ? factory->GetModel() : nullptr;
  // Only stock 256 is refused, and only when all three conditions hold. A bag without stockID
  // reads as 0 and is allowed.
  if (model != nullptr && model->IsCIJPrinter() && model->GetSpecialStockSetupUIName() == OString("CIJ-A"))
    return bag.GetInt(OString("stockID"), 0) != 256;
  return true;
}

long extui::AddPages(long flags) { return ExtUiCommon::AddPages(*this, flags, ppOptions_DialogProc); }

void extui::FontDownload_GetParameters(FontDownloadParameters& parameters) {
  ExtUiCommon::FontDownload_GetParameters(parameters);
}

// Accepts any parameters unseen.
bool extui::FontDownload_ValidateParameters(FontDownloadParameters&) { return true; }

void extui::InstallDownloadedFonts() {}

bool extui::VerifyFonts(prtpage* page) { return ExtUiCommon::VerifyFonts(*this, page); }

bool extui::CanVerifyFonts() { return true; }

bool extui::IsExtensionModule() { return true; }

void extui::ValidatePrinterResolutions(std::vector<int>& resolutions) {
  ExtUiCommon::ValidatePrinterResolutions(*this, resolutions);
}

void extui::CreatePrtConfigDependencies() { ExtUiCommon::CreatePrtConfigDependencies(*this); }

void ResetMobConfiguration(prtconfig* config, const PrinterModel* model) {
  if (config == nullptr) return;
  // The cast is unchecked, so the caller must pass a record that really is an extconfig. Reset
  // comes first so that Validate works on the cleared fields.
  auto* mob = static_cast<extconfig*>(config);
  mob->Reset(model);  // signature 0x04010430, every MOB field 0
  mob->Validate(model);  // base checks, then DownloadOption 0 unless 0 or 1
}

void extui::RegisterPropertyControls(int type) {
  // The reset function is passed as a callback. Without a factory the method ends before any MOB
  // control is registered.
  PrintPropertyControlFactory* factory = ExtUiCommon::RegisterPropertyControls(*this, type, ResetMobConfiguration);
  if (factory == nullptr) return;
  // Each call pairs one slot with the Create function of its own class. GetFamilyPropertyControls
  // hands out the same m_controls, so a new control needs both a slot there and a call here.
  PrintPropertyControlGroup_Bindings::RegisterControl(factory, &m_controls.m_printOption,
                                                      &PropertyControl_PrintOption::Create, false);
  PrintPropertyControlGroup_Bindings::RegisterControl(factory, &m_controls.m_forwardOffsetStrokes,
                                                      &PropertyControl_ForwardOffsetStrokes::Create, false);
  PrintPropertyControlGroup_Bindings::RegisterControl(factory, &m_controls.m_reverseOffsetStrokes,
                                                      &PropertyControl_ReverseOffsetStrokes::Create, false);
  PrintPropertyControlGroup_Bindings::RegisterControl(factory, &m_controls.m_reverseMode,
                                                      &PropertyControl_ReverseMode::Create, false);
  PrintPropertyControlGroup_Bindings::RegisterControl(factory, &m_controls.m_batchCountReset,
                                                      &PropertyControl_BatchCountReset::Create, false);
}

DWORD extui::PrinterActionSupported(prtpage* page, printer_action action) {
  if (action == 15) return 35;  // printer information, on every port
  // The listed actions are those for which PrinterAction has a dummy text, so the two must be
  // changed together.
  return ExtUiCommon::PrinterActionSupported(*this, page, action, {4, 7, 1004});
}

// Three ways out: 4, 7 and 1004 write a dummy job and answer false, 15 opens the information
// dialog, and any other action goes to the prtui base class.
bool extui::PrinterAction(prtpage* page, printer_action action) {
  const char* text = action == 4 ? "Dummy Feed..." : action == 7 ? "Dummy Reset..." : action == 1004 ? "Dummy Pause..." : nullptr;
  if (text != nullptr) {
    // A dummy job on the object's stream, named as the framework names the action.
    m_extstream.StartJob(PrinterActionName(action), 0);
    // The text has to lie between StartJob and EndJob to belong to the job; action 4, for example,
    // sends Dummy Feed... and a line end.
    m_extstream << text << endl;
    m_extstream.EndJob();
    return false;
  }
  if (action != 15) return prtui::PrinterAction(page, action);
  return ExtUiCommon::OpenInformationDialog(page, &ppPrinterInformation::DialogProc);
}

// The MOB module's part of the shared configuration layer.
prtui* NewFamilyUi() { return new extui; }

const PrtConfigDependencies& FamilyConfigDependencies() {
  return ExtUiFamily::ConfigDependencies<&FillMobConfigDependencies>();
}

void ApplyFamilyClamps(prtconfig* config, const PrinterModel*) {
  if (config == nullptr) return;
  auto* mob = static_cast<extconfig*>(config);
  // A stored 2 becomes 0, while 0 and 1 stay. No other field is touched, and the model is not
  // used.
  if (mob->DownloadOption != 0 && mob->DownloadOption != 1) mob->DownloadOption = 0;
}

// The template argument names the extui member to hand back, so ui is expected to be an object
// made by NewFamilyUi.
ExtPropertyControls* GetFamilyPropertyControls(prtui* ui) { return ExtUiFamily::PartOf<&extui::m_controls>(ui); }

PrintTicketDialogPage* GetFamilyPrintTicketDialogPage(prtui* ui) {
  return ExtUiFamily::PartOf<&extui::m_printTicketDialogPage>(ui);
}

// This family has no online configuration part, so callers must be ready for null.
ExtOnlineConfig* GetFamilyOnlineConfig(prtui*) { return nullptr; }
