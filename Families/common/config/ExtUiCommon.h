// The operations of extui that every family (or the families named at each one) runs with the
// same body. A family's extui override calls the one it uses.
#pragma once
#include <initializer_list>
#include <vector>

#include "korvane/config_base/PrintTicketLib.h"
#include "korvane/config_base/Window.h"

class prtui;
class prtpage;
class prtstream;
class prtconfig;
class PrinterModel;
class PrintPropertyControlFactory;
struct CacheParameters;
struct FontDownloadParameters;

namespace ExtUiCommon {

// prtui::InitEx, then the base's stream is the family's stream, and a new spooler interface
// (the previous one deleted) is stored in the base and handed to the stream.
void InitEx(prtui& ui, prtstream& stream);

// The default print-ticket document; for "StockDotSizes" a feature with one option per valid
// stock carrying its dot height and resolutions.
void RunPrintTicketMetadataQuery(prtui& ui, const Korvane::PrintTicketLib::XmlString& name,
                                 Korvane::PrintTicketLib::XmlDocument* out);

// prtui::AddPages; with flags bit value 2 also the family's "PAGE_OPTIONS" page.
long AddPages(prtui& ui, long flags, DLGPROC optionsPageProc);

void GetCacheParameters(CacheParameters& parameters);
void FontDownload_GetParameters(FontDownloadParameters& parameters);

// False when the port cannot be read; otherwise the downloaded fonts are loaded from the model
// and all marked not present (nothing is asked of the printer).
bool VerifyFonts(prtui& ui, prtpage* page);

// The resolutions of the object's DEVMODE through the family's callbacks.
void ValidatePrinterResolutions(prtui& ui, std::vector<int>& resolutions);

// Once: a dependency record with the family's five callbacks in the base.
void CreatePrtConfigDependencies(prtui& ui);

// The common steps of RegisterPropertyControls: the factory's configuration type; with type 2
// the factory's configuration brought to the family's defaults (resetToDefaults: reset with the
// factory's model, the family's defaults, validation and clamps); the "MediaSize" control set to
// check stocks and reset. Answers the factory for the family's registrations, or null when the
// object has none.
using ResetToDefaults = void (*)(prtconfig* config, const PrinterModel* model);
PrintPropertyControlFactory* RegisterPropertyControls(prtui& ui, int type, ResetToDefaults resetToDefaults);

// prtui::PrinterActionSupported, except 0 for each action in unsupported.
DWORD PrinterActionSupported(prtui& ui, prtpage* page, int action, std::initializer_list<int> unsupported);

// The printer-information action: the family's information dialog ("*:^INFORMATION"), opened
// modally from page. False without a page, since the dialog is owned by one.
bool OpenInformationDialog(prtpage* page, DLGPROC informationProc);

}  // namespace ExtUiCommon
