/*
 * Builds the XML project of one page and sends it together with the command that saves it.
 * BuildProjectHeader starts the tree, the page's objects are added after it, and
 * WriteProjectDocument appends the marking field and the parameter sets, writes everything and
 * empties the tree. ComputePageSize has to run before that, since the field is taken from the page
 * size. The counters must still hold the page's totals then, because they decide which sets are
 * written.
 */
#include "extstream.h"

#include <string>

#include "extconfig.h"

#include "korvane/driver_core/PrinterModel.h"
#include "korvane/driver_core/Utility.h"

using LZRXml::AddDoubleElement;
using LZRXml::AddTypedElement;
using LZRXml::AddTypedValueElement;
using LZRXml::XmlString;

extstream::extstream() = default;

// The list deletes its sets first, then the root and its subtree go, then the base.
extstream::~extstream() = default;

// Numbers handed out by TakeNumber start at 0 again. WriteProjectDocument reads the same counters,
// so zeroing them before it runs would leave the parameter sets out.
void extstream::ZeroCounters() {
  for (std::int32_t& c : ObjectCounters) c = 0;
}

void extstream::ComputePageSize() {
  const PrinterModel* model = GetModel();
  const long map = model ? model->GetMapResolution() : 0;
  // Dots times map resolution over the stream's resolution on that axis: 600 dots at 300 with a
  // map resolution of 2540 give 5080 units. Without a model the map resolution is 0, and so is the
  // page size.
  PageWidth = static_cast<std::int32_t>(MathUtility::MulDivS(GetPageWidth(), map, GetXResolution()));
  PageHeight = static_cast<std::int32_t>(MathUtility::MulDivS(GetPageHeight(), map, GetYResolution()));
}

void BuildProjectHeader(extstream& stream, const OString& projectName) {
  XmlString& root = stream.ProjectRoot;
  // Whatever is still in the tree is dropped, so this has to run before the page's objects are
  // added.
  root.ClearChildren();
  root.SetAttribute("title", LZRXml::EscapeXmlAttribute(projectName));
  root.SetAttribute("version", "0.3");
  XmlString* header = root.AddChild("OfflineEditorData");
  header->AddChild(AddTypedElement("MachineSetup", "string", OString(), true));
  header->AddChild(AddTypedElement("EditorType", "string", OString(), true));
  header->AddChild(AddTypedElement("EditorVersion", "string", "0.0.0.0", true));
}

void WriteOverrideElement(extstream& stream) {
  // A hundred map units make one unit of the document, held as a double to keep the fraction: 5080
  // gives a width of 50.8 and a centre of 25.4. The scanner field and the usable field both cover
  // the whole page.
  const double w = static_cast<double>(stream.PageWidth) / 100.0;
  const double h = static_cast<double>(stream.PageHeight) / 100.0;
  XmlString* o = stream.ProjectRoot.AddChild("Override");
  o->AddChild(AddDoubleElement("ScannerFieldCenterX", w * 0.5));
  o->AddChild(AddDoubleElement("ScannerFieldCenterY", h * 0.5));
  o->AddChild(AddDoubleElement("ScannerFieldHeight", h));
  o->AddChild(AddDoubleElement("ScannerFieldWidth", w));
  o->AddChild(AddDoubleElement("UsableFieldCenterX", w * 0.5));
  o->AddChild(AddDoubleElement("UsableFieldCenterY", h * 0.5));
  o->AddChild(AddDoubleElement("UsableFieldHeight", h));
  o->AddChild(AddDoubleElement("UsableFieldWidth", w));
}

ParameterSet* FindParameterSet(extstream& stream, std::uint32_t id) { return stream.ParameterSets.Find(id); }

OString ParameterSetNameById(extstream& stream, std::uint32_t id) {
  const ParameterSet* set = FindParameterSet(stream, id);
  // WriteParameterSetElement writes nothing in these same two cases, so the name returned here is
  // either "Default" or the one that element carries.
  if (!set || set->IsDefault) return "Default";
  return set->GetName();
}

namespace {

OString Int(std::int64_t v) { return LZRXml::FormatInt(v); }

// 1000000 / frequency: the frequency in single precision, the quotient in double precision
// rounded to single precision.
OString PeriodText(std::int32_t frequency) {
  // Zero has a text of its own because it cannot be divided by. Rounding of the frequency shows in
  // the result: a period of 30 makes a frequency of 33333, which comes back as 30.00030.
  if (frequency == 0) return "0.00000";
  const float f = static_cast<float>(frequency);
  const float period = static_cast<float>(1000000.0 / static_cast<double>(f));
  return LZRXml::FormatFixed(static_cast<double>(period), 5);
}

}  // namespace

void WriteParameterSetElement(extstream& stream, std::uint32_t id) {
  const ParameterSet* s = FindParameterSet(stream, id);
  if (!s || s->IsDefault) return;
  const PrinterModel* model = stream.GetModel();
  XmlString* d = stream.ProjectRoot.AddChild("Parameter-Set")->AddChild("CParamDelays");
  d->AddChild(AddTypedElement("Name", "string", s->GetName(), true));
  d->AddChild(AddTypedElement("LaserType", "string", s->LaserType, true));
  d->AddChild(AddTypedValueElement("StepPeriod", "integer", Int(s->StepPeriod)));
  d->AddChild(AddTypedValueElement("JumpDelay", "integer", Int(s->JumpDelay)));
  d->AddChild(AddTypedValueElement("MarkDelay", "integer", Int(s->MarkDelay)));
  d->AddChild(AddTypedValueElement("PolygonDelay", "integer", Int(s->PolygonDelay)));
  d->AddChild(AddTypedValueElement("LaserOnDelay", "integer", Int(s->LaserOnDelay)));
  d->AddChild(AddTypedValueElement("LaserOffDelay", "integer", Int(s->LaserOffDelay)));
  // A tenth of the stored value is taken as hundredths: 250 becomes 25 hundredths, that is 0.25.
  // The multipass length limit below is scaled the same way.
  d->AddChild(AddTypedValueElement("MaxVectorLength", "float", LZRXml::FormatHundredths(s->MaxVector / 10)));
  d->AddChild(AddTypedValueElement("JumpSpeed", "integer", Int(s->JumpSpeed)));
  d->AddChild(AddTypedValueElement("MarkSpeed", "integer", Int(s->MarkSpeed)));
  // These three depend on model properties, so the number of children differs between models.
  if (GetLaserMarkerHasLaserPower(model)) d->AddChild(AddTypedValueElement("LaserPower", "float", Int(s->LaserPower)));
  if (GetLaserMarkerHasWaveform(model)) d->AddChild(AddTypedValueElement("Waveform", "integer", Int(s->Waveform)));
  if (GetLaserMarkerHasPeriod(model)) d->AddChild(AddTypedValueElement("Period", "float", PeriodText(s->Frequency)));
  d->AddChild(AddTypedValueElement("Multipass", "bool", s->MultiPass ? "true" : "false"));
  if (s->MultiPass) {
    d->AddChild(AddTypedValueElement("MultipassCount", "integer", Int(s->MultiPassCount)));
    d->AddChild(AddTypedValueElement("MultipassLengthLimit", "float", LZRXml::FormatHundredths(s->MultiPassLengthLimit / 10)));
    d->AddChild(AddTypedValueElement("Multipass", "bool", s->MultiPassAlternate ? "true" : "false"));
  }
}

void WriteProjectDocument(extstream& stream, const OString& projectName, const extconfig& config) {
  WriteOverrideElement(stream);

  // Each set once, and only for the kinds of object the page holds.
  const ParameterSet* t = FindParameterSet(stream, config.TextParameterSets);
  // The sets are compared by pointer below, so two ids that find the same set count as one. Two
  // ids that find nothing are equal as well, which changes nothing because no element is written
  // for them.
  const ParameterSet* b1 = FindParameterSet(stream, config.Barcode1DParameterSets);
  const ParameterSet* b2 = FindParameterSet(stream, config.Barcode2DParameterSets);
  const ParameterSet* d = FindParameterSet(stream, config.DrawingParameterSets);
  const bool texts = stream.Count(extstream::Texts) > 0;
  const bool codes1 = stream.Count(extstream::Barcodes1D) > 0;
  const bool codes2 = stream.Count(extstream::Barcodes2D) > 0;
  const bool drawings = stream.Count(extstream::Lines) > 0 || stream.Count(extstream::Rectangles) > 0 ||
                        stream.Count(extstream::Ellipses) > 0 || stream.Count(extstream::Images) > 0;
  if (texts) WriteParameterSetElement(stream, config.TextParameterSets);
  // An earlier set counts as written only if its kind of object is on the page. When texts and
  // barcodes share a set, the texts write it if there are any, otherwise the barcodes do.
  if (codes1 && !(texts && b1 == t)) WriteParameterSetElement(stream, config.Barcode1DParameterSets);
  if (codes2 && !((texts && b2 == t) || (codes1 && b2 == b1))) WriteParameterSetElement(stream, config.Barcode2DParameterSets);
  if (drawings && !((texts && d == t) || (codes1 && d == b1) || (codes2 && d == b2)))
    WriteParameterSetElement(stream, config.DrawingParameterSets);

  std::u16string text;
  // Measured first so that the string need not grow while the tree is written into it.
  text.reserve(stream.ProjectRoot.GetSerializedLength(0) + 1);
  stream.ProjectRoot.Serialize(text, OString(), 0);
  static const char kHead[] = "SETXML <?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  stream.write(kHead, sizeof kHead - 1);
  const std::string body = LZRXml::LineText(text);
  stream.write(body.data(), body.size());
  stream.write_endl();
  const std::string name = projectName.ToUtf8();
  static const char kSave[] = "SAVEPROJECT \"store:/";
  stream.write(kSave, sizeof kSave - 1);
  stream.write(name.data(), name.size());
  stream.write("\"", 1);
  stream.write_endl();
  // The objects of this page must not go out again with the next one. The counters keep their
  // values until ZeroCounters.
  stream.ProjectRoot.ClearChildren();
}

std::unique_ptr<XmlString> MakeObjectFrame(const char* type) {
  auto frame = std::make_unique<XmlString>("Marking-Object");
  frame->SetAttribute("type", type);
  return frame;
}

std::unique_ptr<XmlString> MakeBaseDataElement(const BaseDataValues& v, BaseDataOrder order) {
  auto b = std::make_unique<XmlString>("CObjBaseData");
  b->SetAttribute("template-version", "0.3");
  auto value = [&](const char* name, const char* type, const OString& text) {
    b->AddChild(AddTypedValueElement(name, type, text));
  };
  auto flag = [](bool on) { return OString(on ? "true" : "false"); };
  b->AddChild(AddTypedElement("ObjName", "string", v.objName, true));
  // Links the object to its laser settings by name; ParameterSetNameById gives the text that
  // matches the Name of a written set.
  b->AddChild(AddTypedElement("ParamDelaysName", "string", v.paramDelaysName, true));
  value("Invers", "bool", flag(v.invers));
  value("Mark", "MarkEnableMode", "true");
  value("Offset", "CPoint", v.offset);
  value("ScaleX", "float", v.scaleX);
  value("ScaleY", "float", v.scaleY);
  value("RadiantX", "float", v.radiantX);
  value("RadiantY", "float", v.radiantY);
  // Both branches write the same fifteen children with the same values and differ only in their
  // order, so a child added to one belongs in the other too.
  if (order == BaseDataOrder::Text) {
    value("XCenterMode", "CenterMode", v.xCenterMode);
    value("YCenterMode", "CenterMode", v.yCenterMode);
    value("MirrorX", "bool", flag(v.mirrorX));
    value("MirrorY", "bool", flag(v.mirrorY));
    value("Hatching", "Hatching", "none");
    value("ConditionValue", "integer", "0");
    value("ConditionMask", "integer", "0");
    value("SerialConditionValue", "integer", "0");
    value("SerialConditionRegister", "integer", "0");
    value("Locked", "bool", "false");
    value("EmptyAllowed", "bool", "true");
    value("LaserNr", "integer", "0");
    value("MinVectorLength", "float", "0");
    value("RegisterConditionMask", "integer", "0");
    value("RegisterConditionValue", "integer", "0");
  } else {
    value("MirrorX", "bool", flag(v.mirrorX));
    value("MirrorY", "bool", flag(v.mirrorY));
    value("Hatching", "Hatching", "none");
    value("LaserNr", "integer", "0");
    value("MinVectorLength", "float", "0");
    value("XCenterMode", "CenterMode", v.xCenterMode);
    value("YCenterMode", "CenterMode", v.yCenterMode);
    value("Locked", "bool", "false");
    value("EmptyAllowed", "bool", "true");
    value("ConditionValue", "integer", "0");
    value("ConditionMask", "integer", "0");
    value("RegisterConditionMask", "integer", "0");
    value("RegisterConditionValue", "integer", "0");
    value("SerialConditionRegister", "integer", "0");
    value("SerialConditionValue", "integer", "0");
  }
  return b;
}
