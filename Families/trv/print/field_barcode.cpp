/*
 * Turns a barcode drawing into a label element and the contents that feed it. The constructors
 * translate the drawing's symbology into a code type and its options, and Phase does the rest: -2
 * prepares the substrings, 1 reports the rows the field covers and -1 builds the element. Extent
 * and element both use GetY and GetHeight, so the room for human readable text counts the same in
 * both. The device supplies the shared contents, the running numbers and the list that the
 * finished element joins.
 */
#include "field_barcode.h"

#include "TrvContent.h"
#include "TrvFieldPosition.h"
#include "TrvOLayout.h"
#include "TrvOMrc.h"
#include "TrvObjectSingletons.h"
#include "extdev.h"
#include "korvane/print_base/DriverLayer_Win32.h"

const char* const TrvInvalidBarRatioWarning = "field_barcode::field_barcode: Invalid bar ratio";
const char* const TrvInvalidSpaceRatioWarning = "field_barcode::field_barcode: Invalid space ratio";

namespace {

// wide / narrow in whole numbers; 0 when the narrow width is 0 (no ratio at all).
std::int64_t Ratio(LONG wide, LONG narrow) {
  // Whole-number division drops the remainder, so 5 to 2 counts as ratio 2. The 64-bit dividend
  // keeps the smallest LONG divided by -1 from overflowing.
  return narrow != 0 ? std::int64_t{wide} / narrow : 0;
}

OString Decimal(std::int64_t v) { return OString::Formatted("%lld", static_cast<long long>(v)); }

void CheckRatio(const std::shared_ptr<OEventLog>& log, std::int64_t ratio, const char* warning) {
  // Ratios other than 2 and 3 are only logged; the constructor goes on with the value as computed.
  if (ratio == 2 || ratio == 3) return;
  if (log && log->IsLogEnabled(OEventLog::LevelWarning)) log->LogWarningEvent(OString(warning));
}

}  // namespace

field_barcode::field_barcode(const BarcodeData1D& data, FieldCollection* collection, extdev* device)
    : prtfield_barcode(data, collection), m_Device(device) {
  m_FieldData.Set(this);
  m_Name = OString::Formatted("Barcode %u", device->GetNameCounters().barcode);
  device->GetNameCounters().barcode += 1;

  const std::int64_t b = Ratio(GetWideBar(), GetNarrowBar());
  const std::int64_t s = Ratio(GetWideSpace(), GetNarrowSpace());
  const std::shared_ptr<OEventLog> log = device->GetEventLog();
  // Runs ahead of the switch, so the ratios are checked for symbologies with a fixed ratio string
  // as well.
  CheckRatio(log, b, TrvInvalidBarRatioWarning);
  CheckRatio(log, s, TrvInvalidSpaceRatioWarning);

  // Read only by symbologies 5, 39 and 41, where it chooses check digit method 2 or 0. The other
  // cases set their own method.
  const bool flag = data.GetBarcode().checkDigit != 0;
  const OString fixed("1:2:3:4:1:2:3:4");
  switch (data.GetBarcode().symbology) {
    case 1:
      m_CodeType = 8;
      m_CheckDigitMethod = 0;
      // Bars of 6 and 2 dots with spaces of 4 and 2 give "1:3:1:2".
      m_Ratio = "1:" + Decimal(b) + ":1:" + Decimal(s);
      break;
    case 2:
      m_CodeType = 25;
      m_CheckDigitMethod = 4;
      m_Ratio = fixed;
      break;
    case 3:
      m_CodeType = 20;
      m_CheckDigitMethod = 18;
      m_Ratio = fixed;
      break;
    case 5:
      m_CodeType = 3;
      m_CheckDigitMethod = flag ? 2 : 0;
      m_Ratio = "1:" + Decimal(b) + ":1:" + Decimal(s);
      break;
    case 7:
      m_CodeType = 34;
      m_CheckDigitMethod = 15;
      m_Ratio = fixed;
      break;
    case 9:
      m_CodeType = 13;
      m_CheckDigitMethod = 14;
      m_Ratio = fixed;
      break;
    case 10:
      m_CodeType = 10;
      m_CheckDigitMethod = 18;
      m_Ratio = fixed;
      break;
    case 13:
      // The postal flag makes BuildBarcodeElements choose the real code type, once the print data
      // is known. The ratio is not set here, so it adds none of its own.
      m_CodeType = -1;
      m_CheckDigitMethod = 9;
      m_PostalFlag = true;
      break;
    case 39:
      m_CodeType = 7;
      m_CheckDigitMethod = flag ? 2 : 0;
      m_Ratio = "1:" + Decimal(b) + ":1";
      break;
    case 41:
      m_CodeType = 2;
      m_CheckDigitMethod = flag ? 2 : 0;
      m_Ratio = OString("1:3:4.5:1:3");
      break;
    default:
      break;
  }
}

field_barcode::field_barcode(const BarcodeData2D& data, FieldCollection* collection, extdev* device)
    : prtfield_barcode(data, collection), m_Device(device) {
  m_FieldData.Set(this);
  // This call also takes the next barcode number, so it is made once per field.
  Trv2DBarcodeSettings settings = device->Make2DBarcodeSettings(data);
  m_Name = settings.name;
  m_CodeType = settings.codeType;
  m_OptionFlag = settings.optionFlag;
  m_EccLevel = settings.eccLevel;
}

field_barcode::~field_barcode() = default;

LONG field_barcode::GetY() const {
  const LONG y = prtfield_barcode::GetY();
  // At rotation 2, which is 180 degrees, the text room lies above the bars, so the top moves up by
  // HumanReadableDots. GetHeight grows by the same amount, which leaves the bottom edge where it
  // was.
  return HRVisible() && GetRotation() == 2 ? TrvClampToInt32(std::int64_t{y} - HumanReadableDots) : y;
}

LONG field_barcode::GetHeight() const {
  const LONG h = prtfield_barcode::GetHeight();
  return HRVisible() ? TrvClampToInt32(std::int64_t{h} + HumanReadableDots) : h;
}

void field_barcode::Phase(int phase) {
  extstream* stream = dynamic_cast<extstream*>(GetStream());
  // With another kind of stream or no device, a phase does nothing.
  if (stream == nullptr || m_Device == nullptr) return;
  switch (phase) {
    // These two phases stop here; the default branch would pass them on to the substrings.
    case -22:
    case -21:
      break;
    case -2:
      ForEachSubString(m_FieldData, *m_Device, -2);
      // Encoding follows the substrings' own phase -2 because it rewrites their print text.
      if (IsCode128()) PrepareCode128(*this);
      break;
    case 1: {
      const std::int64_t top = GetY();
      // The last row is inclusive: top 100 with height 50 gives 149. The sum is 64-bit because top
      // is, so it cannot overflow.
      TrvWidenPageExtent(stream->PageMinY, stream->PageMaxY, top, top - 1 + GetHeight());
      break;
    }
    case -1:
      BuildBarcodeElements(*this, *stream);
      break;
    default:
      ForEachSubString(m_FieldData, *m_Device, phase);
      break;
  }
}

// Replaces the print text of the substrings with its Code 128 encoding, in which codeset changes
// and function codes appear as backslash sequences. A second run would encode those sequences as
// data, so it has to run once per field.
void PrepareCode128(field_barcode& field) {
  FormatCode128 encoder;
  encoder.SwitchA(OString("\\<A>"));
  encoder.StartA(OString("\\<A>"));
  encoder.SwitchB(OString("\\<B>"));
  encoder.StartB(OString("\\<B>"));
  encoder.SwitchC(OString("\\<C>"));
  encoder.StartC(OString("\\<C>"));
  encoder.FNC1(OString("\\F"));
  encoder.FNC2(OString("\\211"));
  // Externally sourced text is not encoded in the loop below, so the starting codeset is taken
  // from the field's mode here. Modes other than 3, 4 and 5 leave the encoder's own choice.
  if (field.m_FieldData.HasExternalSource()) {
    switch (field.Code128_GetMode()) {
      case 3: encoder.SetStartingCodeset(FormatCode128::CodesetA); break;
      case 4: encoder.SetStartingCodeset(FormatCode128::CodesetB); break;
      case 5: encoder.SetStartingCodeset(FormatCode128::CodesetC); break;
      default: break;
    }
  }
  for (FieldSubString* sub : field.m_FieldData.GetSubStrings()) {
    if (!sub->IsExternalSource()) sub->m_PrintText = encoder.Encode(sub->m_PrintText);
  }
}

// Builds the barcode element and the transform content that generates its symbol, then links them
// by content id. The stream's VerticalOffset must be final by now, because it goes into the y
// position.
void BuildBarcodeElements(field_barcode& field, extstream& stream) {
  extdev* device = field.Device();
  if (device == nullptr) return;
  std::shared_ptr<TrvObjectSingletons> singletons = device->GetObjectSingletons();
  if (!singletons) return;

  std::shared_ptr<TrvOStaticContent> shown = singletons->GetBoolContent(true);
  std::shared_ptr<TrvOTransformContent> creator = MakeTransformContent(*device);
  creator->SetFunctionName(OString("MrcCreator"));
  // Print data of 8 characters gives 40 and of 9 gives 42. This has to precede the code type
  // parameter, which reads the result.
  if (field.m_PostalFlag) field.m_CodeType = field.m_FieldData.GetPrintData().GetLength() < 9 ? 40 : 42;

  creator->AddParameter(MakeCodeTypeParameter(field.m_CodeType));
  creator->AddParameter(MakeHRCEnabledParameter(field.HRVisible()));
  // PrepareCode128 writes backslash sequences into the text, so escape handling has to be on.
  creator->AddParameter(MakeEnableEscSeqParameter(true));
  if (!field.Is2D()) {
    creator->AddParameter(MakeCheckDigitMethodParameter(field.m_CheckDigitMethod));
    if (!field.m_Ratio.IsEmpty()) creator->AddParameter(MakeRatioParameter(field.m_Ratio));
  } else {
    // The ECC level is passed on only when it differs from the field's reference value.
    if (field.m_EccLevel != field.m_EccReference) creator->AddParameter(MakeECCLevelParameter(field.m_EccLevel));
    creator->AddParameter(Make2DSizeParameter(0));
  }
  creator->AddParameter(MakeQuietZoneLeftParameter(0));
  creator->AddParameter(MakeQuietZoneRightParameter(0));
  creator->AddParameter(MakeQuietZoneTopParameter(0));
  creator->AddParameter(MakeQuietZoneBottomParameter(0));

  std::shared_ptr<TrvOMrc> mrc =
      MakeMrc(device->GetElementContext(), TrvLabelUnsigned(field.GetWidth()), TrvLabelUnsigned(field.GetHeight()));
  mrc->name = field.m_Name;
  mrc->xPosition = TrvLabelUnsigned(field.GetX());
  // Widened to 64 bits before the addition, so a y near the limit of LONG cannot overflow.
  mrc->yPosition = TrvLabelUnsigned(std::int64_t{field.GetY()} + stream.VerticalOffset);
  // The field counts quarter turns and the element takes degrees, so 3 becomes 270.
  mrc->rotation = field.GetRotation() * 90;
  // Visible and printable both point to the shared true content, so its id must also reach the
  // contents list, which AddBoolContent sees to below.
  mrc->visible = ContentIdNumber(shown->GetContentId());
  mrc->printable = ContentIdNumber(shown->GetContentId());
  mrc->xModuleSize = TrvLabelUnsigned(field.GetNarrowBar());
  mrc->yModuleSize = TrvLabelUnsigned(field.GetHeight());
  mrc->keepAspectRatio = false;
  mrc->bearerBars = 0u;
  mrc->bearerBox = false;
  mrc->xScalingOption = OString("eSpecified");
  mrc->yScalingOption = OString("eSpecified");
  mrc->xJustification = TrvXJustification::Left;
  mrc->yJustification = TrvYJustification::Middle;
  mrc->contentId = ContentIdNumber(creator->GetContentId());
  if (field.m_OptionFlag) {
    mrc->background = 0u;
    mrc->foregroundColour = 0xFFFFFFFFu;
  }

  if (field.HRVisible()) {
    auto hrc = std::make_shared<TrvOHrc>(device->GetElementContext());
    hrc->bold = 0u;
    hrc->typeface = 56663u;
    hrc->mmHeight = 5u;
    hrc->underline = false;
    hrc->italic = false;
    hrc->characterAspect = 1u;
    hrc->interCharacterGap = 1u;
    hrc->verticalOffset = 1u;
    hrc->xJustification = TrvXJustification::Centre;
    hrc->verticalPlacement = field.HRAbove() ? TrvYJustification::Top : TrvYJustification::Bottom;
    mrc->humanReadable = hrc;
  }
  device->AddLabelElement(mrc, 0);

  // Comes after mrc is filled in, because the second callback copies its properties to an output
  // element. The first callback registers a content id as an input of the creator.
  BuildFieldContentWith(
      *device, field.m_FieldData, [creator](ContentIdNumber id) { creator->AddInput(id.value); },
      [mrc](const std::shared_ptr<TrvOOutputElement>& output) { CopyBarcodeProperties(*output, *mrc); });

  singletons->AddBoolContent(shown);
  // The element refers to the creator by id alone, so the creator has to be in the contents list
  // as well.
  device->AddContent(creator);
}

void CopyBarcodeProperties(TrvOOutputElement& output, const TrvOMrc& mrc) {
  CopyPrintedElementProperties(output, mrc);
}
