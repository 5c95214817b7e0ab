// Fuzz target: print-ticket values handed to the six LZR controls, and text typed into the
// parameter-set editor's fields, as drvhost's settings and "paramset" do. The first byte picks
// the control and the editor field; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ParameterSetLimits.h"
#include "extconfig.h"
#include "extmodel.h"
#include "extui.h"
#include "korvane/config_base.h"
#include "korvane/testkit/DialogDriver.h"
#include "ppParameterSetPages.h"

namespace {

const char* const kKeys[] = {"DownloadOption", "PrintDayOfWeekAsCode", "TextParameterSets",
                             "Barcode1DParameterSets", "Barcode2DParameterSets", "DrawingParameterSets"};
const int kFields[] = {1294, 1274, 1283, 1185, 1292, 1295, 1280, 1284};

HANDLE Printer() {
  static HANDLE printer = [] {
    if (!DriverFactory::IsRegistered("CONFIG_LZR:PrinterModel"))
      DriverFactory::Register("CONFIG_LZR:PrinterModel", &CreateExtModel);
    PrinterInfo info;
    PrinterInfo::LoadFromText(
        "[Printer]\nFamily=LZR\nManufacturer=Acme\nXResolution=300\nYResolution=300\n"
        "[Features]\n~LaserMarker=1\n~LaserMarker.LaserPower=1\n~LaserMarker.Period=1\n",
        info);
    return korvane::config::AddPrinter(info, OString("FILE"));
  }();
  return printer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietDebug quiet;
  fuzz::Input in(data, size);
  const std::uint8_t pick = in.Byte();
  const auto rest = in.Rest();
  const OString text = OString::FromUtf8(std::string(rest.begin(), rest.end()));

  extui ui;
  if (!ui.init(Printer(), nullptr, 0, 0)) return 0;
  PrintPropertyControlFactory& factory = *ui.GetControlFactory();
  auto& config = *static_cast<extconfig*>(ui.GetConfig());
  factory.ApplyPrintTicketValue(OString(kKeys[pick % 6]), text);
  ValidateExtConfig(&config, ui.GetModel());
  FUZZ_CHECK(config.DownloadOption == 0 || config.DownloadOption == 1);

  // The editor on a new set: whatever is typed, the set it keeps is within the model's limits.
  ParameterSetList sets;
  sets.SetModel(ui.GetModel());
  LoadParameterSets(sets);
  sets.GetScratchParameterSet();
  ui.SetUserData(OString(kParameterSetDataKey), &sets);
  {
    korvane::testkit::DialogDriver editor(OString("PARAMETER_SET"), &ppParameterSet::DialogProc, &ui);
    const int field = kFields[(pick >> 3) % 8];
    editor.Type(field, text);
    editor.Leave(field);
    if (auto* page = editor.PageAs<ppParameterSet>()) {
      const ParameterSet& work = page->WorkingCopy();
      FUZZ_CHECK(work.MarkSpeed >= GetLaserMarkerMarkSpeedMinimum(ui.GetModel()) &&
                 work.MarkSpeed <= GetLaserMarkerMarkSpeedMaximum(ui.GetModel()));
      FUZZ_CHECK(work.LaserPower >= 0 && work.LaserPower <= GetLaserMarkerLaserPowerMaximum(ui.GetModel()));
    }
    editor.Ok();
  }
  ui.RemoveUserData(OString(kParameterSetDataKey));
  for (const ParameterSet* set : sets) {
    OString why;
    FUZZ_CHECK(sets.IsParameterSetNameAllowed(set, &why));
  }
  return 0;
}
