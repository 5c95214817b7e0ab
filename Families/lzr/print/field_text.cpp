/*
 * Places a text of the page in two steps that must run in order. Phase -2 initialises the
 * sub-strings and computes position, width, spacing and printed length; phase -1 uses those values
 * to build the text object. Counters and clocks appear in the content as placeholders, and their
 * own elements follow the text object in the project.
 */
#include "field_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "extdev.h"

#include "korvane/driver_core/PrinterModel.h"
#include "korvane/driver_core/Utility.h"

using LZRXml::AddTypedElement;
using LZRXml::AddTypedValueElement;
using LZRXml::EscapeXmlText;
using LZRXml::FormatFixed;
using LZRXml::XmlString;

namespace {

std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

std::int32_t MulDiv(std::int64_t v, long num, long den) { return Clamp32(MathUtility::MulDivS(static_cast<long>(v), num, den)); }

}  // namespace

// Rounds the size to hundredths of a point before scaling. A 12-point font is 3072, which gives s
// = 1200 and a scale of about 3.11.
float TextScaleY(std::int32_t fontSize) {
  const std::int64_t s = (std::int64_t{fontSize} * 100 + 128) / 256;
  return static_cast<float>(static_cast<double>(static_cast<float>(s)) * 24.8 * 0.753 / 7200.0);
}

// A width factor of 65536 stands for 1.0 and keeps the height scale; 32768 halves it.
float TextScaleX(float scaleY, std::uint32_t widthFactor) {
  const float product = static_cast<float>(widthFactor) * scaleY;
  return static_cast<float>(static_cast<double>(product) * (1.0 / 65536.0));
}

// Shrinks the characters so that they and the gaps between them share the given width. With scaleX
// 3, spacing 0.5, 11 characters and width 3000, w is 30, the divisor is 3 * 0.5 * 10 + 30 = 45 and
// the result is 2. A single character has no gap and keeps its scale, and so does a divisor of
// zero or a non-finite one.
float NarrowFixedPitch(float scaleX, float spacing, std::int64_t characters, std::int32_t width) {
  const float w = static_cast<float>(static_cast<double>(width) / 100.0);
  const float divisor = scaleX * spacing * static_cast<float>(characters - 1) + w;
  if (divisor == 0.0f || !std::isfinite(divisor)) return scaleX;
  return scaleX * w / divisor;
}

// The rotation is in tenths of a degree, so 900 gives about -1.571. Negating it as an integer
// keeps 0 free of a minus sign, which FormatFixed would otherwise print.
double TextRadiant(std::uint16_t rotation) {
  return static_cast<double>(-static_cast<int>(rotation)) / 10.0 * 0.01745329238474369;
}

field_text::field_text(const TextData& data, FieldCollection* collection, extdev* device)
    : prtfield_text(data, collection), device_(device) {
  data_.Set(this);
}

field_text::~field_text() = default;

void field_text::Phase(int phase) {
  if (phase == -2) {
    // The sub-strings are initialised first because the geometry of a clock text is measured from
    // them.
    for (FieldSubString* part : data_.GetSubStrings()) part->Init();
    ComputeGeometry();
  } else if (phase == -1) {
    WriteObject();
  }
}

void field_text::ComputeGeometry() {
  const PrinterModel* model = device_ ? device_->GetModel() : nullptr;
  const long xres = model ? model->GetXResolution() : 0;
  const long yres = model ? model->GetYResolution() : 0;
  const long map = model ? model->GetMapResolution() : 0;
  // These unconverted values remain in use when there is no map resolution.
  x_ = Clamp32(m_X);
  y_ = Clamp32(m_Y);
  width_ = Clamp32(m_Width);
  height_ = Clamp32(m_Height);
  spacing_ = static_cast<float>(GetTextProportionalSpacePct(model)) / 100.0f;
  const extstream* stream = device_ ? &device_->GetStream() : nullptr;
  if (map != 0) {
    x_ = MulDiv(m_X, map, xres);
    y_ = MulDiv(m_Y, map, yres);
    // The text is kept within the page. A nonzero map resolution implies a device, so stream is
    // set here.
    width_ = std::min(MulDiv(m_Width, map, xres), stream ? stream->PageWidth - 2 : 0);
    height_ = std::min(MulDiv(m_Height, map, yres), stream ? stream->PageHeight : 0);
  }
  // The width of a clock text is estimated from its printed length instead of taken from the
  // field, and it replaces the value limited above.
  if (data_.IsRTCData()) {
    printedLength_ = PrintedTextLength(data_, *this, stream && DayOfWeekAsCode(*stream));
    const double c = std::round(static_cast<double>(m_FontHeight) * 0.8);
    // Limited while still a double, because casting an out-of-range double to an integer is
    // undefined.
    charWidth_ = Clamp32(static_cast<std::int64_t>(std::clamp(c, -2147483648.0, 2147483647.0)));
    if (map != 0) {
      // Rounds the rotation to the nearest quarter turn: 440 gives 0, 900 gives 1 and 3150 wraps
      // to 0. At quarters 1 and 3 the text runs along y, so the y resolution applies.
      const int quadrant = ((static_cast<int>(m_Rotation) + 450) / 900) % 4;
      charWidth_ = MulDiv(charWidth_, map, quadrant == 1 || quadrant == 3 ? yres : xres);
    }
    width_ = Clamp32(std::int64_t{charWidth_} * printedLength_);
  }
}

void field_text::WriteObject() {
  if (!device_) return;
  extstream& stream = device_->GetStream();
  const OString name = "Text " + LZRXml::FormatInt(stream.TakeNumber(extstream::Texts));
  // Clock and counter elements are built before the content that refers to them by name, but they
  // join the project after the text object.
  std::vector<std::unique_ptr<XmlString>> clocks = WriteClockElements(data_, stream, name);

  std::unique_ptr<XmlString> counter;
  OString content;
  bool escape = false;
  std::int64_t characters = 0;  // the content before its static parts are escaped
  if (m_Serialized) {
    counter = WriteCounterElement(data_, stream, name);
    const OString fixed = data_.GetNonSerializablePart();
    const OString placeholder = "&lt;CNT:" + data_.CounterName + "&gt;";
    // Just the fixed part is escaped. The placeholder is already in entity form, and escape stays
    // false so that its "&" is not escaped again. With "A&B" and a counter named "C1" the count is
    // 3 + 14 = 17.
    content = EscapeXmlText(fixed) + placeholder;
    characters = fixed.GetLength() + placeholder.GetLength();
  } else if (!data_.IsRTCData()) {
    content = data_.GetData();
    // Plain text has no placeholders, so AddTypedElement can escape it as a whole.
    escape = true;
    characters = content.GetLength();
  } else {
    for (const FieldSubString* part : data_.GetSubStrings()) {
      const auto* ext = dynamic_cast<const ExtFieldSubString*>(part);
      // A single escaped "<" opens a placeholder, whereas a literal "<" in the text is doubled by
      // EscapeXmlText. A part flagged as a clock but of another type is written as its text.
      if ((part->m_Flags & FIELD_FLAG_CLOCK) && ext) content += "&lt;CLK:" + ext->ClockName + "&gt;";
      else content += EscapeXmlText(part->m_Text);
    }
    characters = printedLength_;
  }

  const float scaleY = TextScaleY(Clamp32(m_FontSize));
  float scaleX = TextScaleX(scaleY, m_WidthFactor);
  if (m_FixedPitch) scaleX = NarrowFixedPitch(scaleX, spacing_, characters, width_);

  BaseDataValues v;
  v.objName = name;
  v.paramDelaysName = ParameterSetNameById(stream, device_->GetConfig().TextParameterSets);
  v.invers = m_Inverse != 0;
  v.offset = FormatFixed(x_ / 100.0, 2) + " " + FormatFixed(y_ / 100.0, 2);
  v.scaleX = FormatFixed(scaleX, 2);
  v.scaleY = FormatFixed(scaleY, 2);
  // Radians get three decimals, as two would make the angle visibly coarser.
  v.radiantX = FormatFixed(TextRadiant(m_Rotation), 3);
  v.radiantY = v.radiantX;

  OStringArray fontParts;
  // The font selection is a comma-separated list whose first entry is the font name; an empty list
  // gives an empty name.
  fontParts.Split(GetFontSelect(), ",");
  const OString fontName = fontParts.GetSize() > 0 ? fontParts[0] : OString();

  auto object = MakeObjectFrame("CObjText");
  object->AddChild(MakeBaseDataElement(v, BaseDataOrder::Text));
  XmlString* t = object->AddChild("CObjText");
  auto value = [&](const char* child, const char* type, const OString& text) { t->AddChild(AddTypedValueElement(child, type, text)); };
  t->AddChild(AddTypedElement("Text", "string", content, escape));
  t->AddChild(AddTypedElement("FontName", "string", fontName, true));
  value("Spatio", "float", m_FixedPitch ? FormatFixed(spacing_, 2) : OString("0.00"));
  value("Proportional", "bool", m_FixedPitch ? "false" : "true");
  value("LineCenterMode", "CenterMode", "min");
  value("CharAngleX", "float", "0.00");
  value("CharAngleY", "float", "0.00");
  value("LineFeed", "float", "1.5");
  value("Radius", "float", "0.10");
  value("CharRotationMode", "CharRotationMode", "none");
  value("InverseLineFlow", "bool", "false");
  value("AlternatingLineFlow", "bool", "false");

  XmlString& root = stream.ProjectRoot;
  root.AddChild(std::move(object));
  for (auto& clock : clocks) root.AddChild(std::move(clock));
  // counter is null unless the text is serialized, and AddChild ignores a null node.
  root.AddChild(std::move(counter));
}
