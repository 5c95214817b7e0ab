/*
 * Holds bodies that the families' extui overrides share, as free functions taking the extui by
 * reference. Calls written with prtui:: run the base version directly, so an override can call in
 * here without coming back to itself. Results are kept in the extui and the objects it reaches,
 * not in this code.
 */
#include "ExtUiCommon.h"

#include "ConfigModuleFamily.h"
#include "korvane/config_base/PrintPropertyControl.h"
#include "korvane/config_base/SpoolerInterface_UI.h"
#include "korvane/config_base/prtpage.h"
#include "korvane/config_base/prtui.h"
#include "korvane/driver_core/OResolution.h"
#include "korvane/driver_core/PrinterModel.h"
#include "korvane/driver_core/prtconfig.h"
#include "korvane/driver_core/prtstream.h"

using namespace Korvane::PrintTicketLib;

namespace ExtUiCommon {

void InitEx(prtui& ui, prtstream& stream) {
  ui.prtui::InitEx();
  ui.m_stream = &stream;
  // Deleting null is harmless, so the first call works as well as a repeated one. The stream
  // receives the same pointer the extui stores, so replacing the spooler must be followed by the
  // stream's Init, or the stream would keep the deleted one.
  delete ui.m_spooler;
  ui.m_spooler = new SpoolerInterface_UI(&ui);
  stream.Init(ui.m_spooler);
}

void RunPrintTicketMetadataQuery(prtui& ui, const XmlString& name, XmlDocument* out) {
  if (out == nullptr) return;
  *out = XmlDocumentTools::CreateDefaultPrintTicketDocument();
  // For other names the caller still gets the default document, already stored above.
  if (!(name == "StockDotSizes")) return;
  XmlWriter writer(out);
  // One property of a stock's option with its one value.
  auto property = [&writer](const char* name, const auto& value) {
    writer.AddProperty(XmlString(name), 3);
    writer.AddValue(value, 3);
    writer.CloseProperty(XmlString());
  };
  // The resolution is scaled by 100 before conversion, so 203 is passed to OResolution as 20300.
  auto dpi = [](long resolution) { return XmlString(OResolution(resolution * 100L).GetDPIDecimalString()); };
  writer.AddFeature(XmlString("StockDotSizes"), 3, 3);
  for (const auto& stock : ui.GetStocks().GetValidStocks()) {
    writer.AddOption(DriverTools::FormatStockNameForXml(DriverTools::OStringToXmlString(stock->GetName()), false), 3);
    property("Stock Dot Height", static_cast<long>(stock->GetDotsY()));
    property("Resolution X", dpi(stock->GetXResolution()));
    property("Resolution Y", dpi(stock->GetYResolution()));
    writer.CloseOption(XmlString());
  }
  writer.CloseFeature(XmlString());
}

long AddPages(prtui& ui, long flags, DLGPROC optionsPageProc) {
  long count = ui.prtui::AddPages(flags);
  // Tests one bit, not the whole value: flags 6 adds the options page, flags 4 does not.
  if ((flags & 2) != 0) {
    ui.AddPage(OString("PAGE_OPTIONS"), optionsPageProc);
    ++count;
  }
  return count;
}

void GetCacheParameters(CacheParameters& parameters) {
  parameters.CacheSize = 8192;
  parameters.Reserved1 = 0;
  parameters.MaxFonts = 999;
  parameters.Reserved2 = 0;
  parameters.MaxGlyphs = 999;
}

void FontDownload_GetParameters(FontDownloadParameters& parameters) {
  parameters.Enabled = true;
  parameters.MaxFonts = 64;
}

bool VerifyFonts(prtui& ui, prtpage* page) {
  if (!ui.ValidatePortReadable(page, OString())) return false;
  DownloadedFontManager& fonts = ui.GetDownloadedFontManager();
  fonts.Load(ui.GetModel());
  fonts.SetAllNotPresent();
  return true;
}

void ValidatePrinterResolutions(prtui& ui, std::vector<int>& resolutions) {
  // Cleared first, so the result is exactly two entries, X and then Y.
  resolutions.clear();
  DevMode devmode(ui.GetPrtConfigDependencies(), ui.GetDevMode());
  resolutions.push_back(devmode.GetXResolution());
  resolutions.push_back(devmode.GetYResolution());
}

void CreatePrtConfigDependencies(prtui& ui) {
  // An existing record is kept. The copy belongs to this extui, apart from the record the family
  // shares.
  if (ui.m_deps == nullptr) ui.m_deps = new PrtConfigDependencies(FamilyConfigDependencies());
}

PrintPropertyControlFactory* RegisterPropertyControls(prtui& ui, int type, ResetToDefaults resetToDefaults) {
  PrintPropertyControlFactory* factory = ui.GetControlFactory();
  if (factory == nullptr) return nullptr;
  factory->SetConfigurationType(ui.GetConfigurationType());
  // The reset comes before the media control is rebuilt below, so that control is reset against
  // the defaults.
  if (type == 2 && resetToDefaults != nullptr && factory->GetConfiguration() != nullptr)
    resetToDefaults(factory->GetConfiguration(), factory->GetModel());
  // The cast gives null when the property is missing or of another type, and the step is then
  // skipped.
  if (auto* media = dynamic_cast<PropertyControl_PageMediaSize*>(factory->GetProperty(OString("MediaSize")))) {
    media->SetCheckStocksBeforeAdd(true);
    media->ResetControl();
  }
  return factory;
}

DWORD PrinterActionSupported(prtui& ui, prtpage* page, int action, std::initializer_list<int> unsupported) {
  for (int off : unsupported)
    if (action == off) return 0;
  return ui.prtui::PrinterActionSupported(page, action);
}

bool OpenInformationDialog(prtpage* page, DLGPROC informationProc) {
  if (page == nullptr) return false;
  page->DialogModal(OString("*:^INFORMATION"), informationProc);
  return true;
}

}  // namespace ExtUiCommon
