/*
 * Builds the label's layout as a tree of shared elements and turns that tree into XML. BuildLayout
 * creates two regions of equal height, a channel that refers to them by number, and a segment
 * holding the composite element it returns, to which printed elements are added. Serialize then
 * walks down from the layout: each element makes its node in the caller's document, and the order
 * of its values and children is fixed per type. Building and serializing are separate steps, so
 * values changed in between still reach the output.
 */
#include "TrvOLayout.h"

#include <tinyxml2.h>

#include <cmath>
#include <climits>

#include "TrvRaster.h"
#include "korvane/driver_core/Measurement.h"

namespace {

// Appends every element of the list that is there, in order.
template <typename Elements>
void AppendEach(tinyxml2::XMLElement* parent, tinyxml2::XMLDocument* document, const Elements& elements) {
  // Empty handles are skipped, so a list may hold them without leaving a gap or a blank node in
  // the output.
  for (const auto& element : elements)
    if (element) parent->InsertEndChild(element->Serialize(document));
}

}  // namespace

// The height field needs its value from the caller, so it is built here, while the other typed
// values take the initializers in the class.
TrvORegion::TrvORegion(TrvElementContext context, unsigned int height, unsigned int regionNumber)
    : TrvFieldContainer(context, "region"), height(*this, "height", height), regionNumber(regionNumber) {}

// The number is padded to at least two digits: region 1 gives "region_01" and region 100 gives
// "region_100". TrvORegionId::Serialize uses the same format, and the two must stay alike or a
// channel's region id would no longer match its region.
tinyxml2::XMLElement* TrvORegion::Serialize(tinyxml2::XMLDocument* document) {
  tinyxml2::XMLElement* element = document->NewElement(elementName_);
  element->SetAttribute("id", OString::Formatted("region_%02u", regionNumber).ToUtf8().c_str());
  SerializeMembers(element, document);
  AppendEach(element, document, properties);
  return element;
}

// The id takes a copy of the number, so changing regionNumber afterwards leaves ids already made
// naming the old region.
std::shared_ptr<TrvORegionId> TrvORegion::MakeRegionId() const {
  return std::make_shared<TrvORegionId>(context_, regionNumber);
}

tinyxml2::XMLElement* TrvORegionId::Serialize(tinyxml2::XMLDocument* document) {
  return TrvSerializeTextElement(document, elementName, OString::Formatted("region_%02u", regionNumber));
}

TrvOProperty::TrvOProperty(TrvElementContext context, const OString& key, const OString& value)
    : TrvFieldContainer(context, "property"), key(*this, "key", key), value(*this, "value", value) {}

TrvOCompositeElement::TrvOCompositeElement(TrvElementContext context, unsigned int width,
                                           unsigned int height)
    : TrvFieldContainer(context, "compositeElement"), width(*this, "width", width),
      height(*this, "height", height) {}

// The base call writes the typed values first, so the printed elements always follow the frame's
// own position and size.
tinyxml2::XMLElement* TrvOCompositeElement::Serialize(tinyxml2::XMLDocument* document) {
  tinyxml2::XMLElement* element = TrvFieldContainer::Serialize(document);
  children.SerializeInto(element, document);
  return element;
}

// Works in whole microns, and an empty result tells the caller to write no pitch. For example,
// 0.0625 mm becomes 62.5 microns and is cut, not rounded, to 62 before it is formatted.
OString TrvStrokePitchText(double millimetres) {
  // The negated form also turns away NaN.
  if (!(millimetres >= 0.001)) return OString();
  // The upper bound is tested before the cast because converting a double that does not fit the
  // integer type is undefined; infinity is turned away here too.
  const double microns = millimetres * 1000.0;
  // A pitch that microns cannot hold is not a stroke pitch the printer can use.
  if (!(microns < static_cast<double>(INT_MAX))) return OString();
  // The template's unit and the three characters cut below belong together: a template with a
  // longer or shorter unit needs a different count.
  OString text = Measurement::FromMicrons(static_cast<long>(microns)).Text("0.2 mm");
  // The template's unit stands in the last three characters (" mm").
  return text.Left(text.GetLength() - 3);
}

TrvOSegment::TrvOSegment(TrvElementContext context) : TrvFieldContainer(context, "segment") {}

tinyxml2::XMLElement* TrvOSegment::Serialize(tinyxml2::XMLDocument* document) {
  tinyxml2::XMLElement* element = document->NewElement(elementName_);
  element->SetAttribute("id", OString::Formatted("segment_%02u", segmentNumber).ToUtf8().c_str());
  SerializeMembers(element, document);
  // The pitch is not a typed member because its value sits in a nested "mm" element. The default
  // of 0.0 yields an empty text, so an untouched segment writes no "strokePitch".
  const OString pitch = TrvStrokePitchText(strokePitch);
  if (!pitch.IsEmpty()) {
    tinyxml2::XMLElement* strokePitchElement = document->NewElement("strokePitch");
    strokePitchElement->InsertEndChild(TrvSerializeTextElement(document, "mm", pitch));
    element->InsertEndChild(strokePitchElement);
  }
  AppendEach(element, document, compositeElements);
  return element;
}

TrvOChannel::TrvOChannel(TrvElementContext context) : TrvFieldContainer(context, "channel") {}

// Unlike a region or segment, a channel writes its children before its own values.
tinyxml2::XMLElement* TrvOChannel::Serialize(tinyxml2::XMLDocument* document) {
  tinyxml2::XMLElement* element = document->NewElement(elementName_);
  AppendEach(element, document, regionIds);
  AppendEach(element, document, segments);
  SerializeMembers(element, document);
  return element;
}

TrvOLayout::TrvOLayout(TrvElementContext context) : TrvFieldContainer(context, "layout") {}

tinyxml2::XMLElement* TrvOLayout::Serialize(tinyxml2::XMLDocument* document) {
  tinyxml2::XMLElement* element = document->NewElement(elementName_);
  AppendEach(element, document, channels);
  AppendEach(element, document, regions);
  SerializeMembers(element, document);
  return element;
}

// Members are constructed in declaration order whatever this list says, so width and height come
// between yPosition and rotation.
TrvOBitPatternElement::TrvOBitPatternElement(TrvElementContext context, unsigned int width,
                                             unsigned int height)
    : TrvFieldContainer(context, "bitPatternElement"), width(*this, "width", width),
      height(*this, "height", height) {}

TrvOOutputElement::TrvOOutputElement(TrvElementContext context, unsigned int width,
                                     unsigned int height)
    : TrvFieldContainer(context, "outputElement"), width(*this, "width", width),
      height(*this, "height", height) {}

std::shared_ptr<TrvOCompositeElement> MakeCompositeElement(TrvElementContext context,
                                                           unsigned int width, unsigned int height) {
  return std::make_shared<TrvOCompositeElement>(context, width, height);
}

std::shared_ptr<TrvOBitPatternElement> MakeBitPatternElement(TrvElementContext context,
                                                             unsigned int width, unsigned int height) {
  return std::make_shared<TrvOBitPatternElement>(context, width, height);
}

std::shared_ptr<TrvOChannel> MakeChannel(TrvElementContext context) {
  return std::make_shared<TrvOChannel>(context);
}

std::shared_ptr<TrvORegion> MakeRegion(TrvElementContext context, unsigned int height,
                                       unsigned int regionNumber) {
  return std::make_shared<TrvORegion>(context, height, regionNumber);
}

std::shared_ptr<TrvOSegment> MakeSegment(TrvElementContext context) {
  return std::make_shared<TrvOSegment>(context);
}

std::shared_ptr<TrvOProperty> MakeProperty(TrvElementContext context, const OString& key,
                                           const OString& value) {
  return std::make_shared<TrvOProperty>(context, key, value);
}

// Expects a layout without regions or channels: everything is appended, so a second call on the
// same layout would add another "region_01" and "region_02". A page 1200 wide on a raster of 300
// dots gives a largest field and a composite of 1200 by 300 each.
std::shared_ptr<TrvOCompositeElement> BuildLayout(TrvOLayout& layout, const OString& rasterName,
                                                  unsigned int pageWidth, bool useDefaultScaling,
                                                  double millimetresPerStroke) {
  TrvElementContext context = layout.GetContext();
  layout.bold = 0u;
  layout.interCharacterGap = 0u;
  layout.minFieldWidth = 1u;

  const auto raster = MakeRaster(rasterName);
  // An unparsable raster name leaves the dot count at 0.
  const unsigned int dots = raster->dotCount > 0 ? static_cast<unsigned int>(raster->dotCount) : 0u;

  layout.maxFieldWidth = pageWidth;
  layout.minFieldHeight = 1u;
  layout.maxFieldHeight = dots;
  layout.forwardOffset = 0u;
  layout.reverseOffset = 0u;
  layout.rotation = 0;
  layout.invert = false;
  layout.reverse = false;
  layout.xJustification = TrvXJustification::Left;
  layout.yJustification = TrvYJustification::Top;

  // Both regions span the full dot height and differ in technology type. Their numbers must be
  // distinct, since the ids the channel refers to are made from them.
  const auto serializerRegion = MakeRegion(context, dots, 1);
  serializerRegion->technologyType = OString("CIREN_X30Serializer");
  serializerRegion->AddProperty(MakeProperty(context, "CIREN_RHRasterName", rasterName));
  layout.AddRegion(serializerRegion);

  const auto bitmapRegion = MakeRegion(context, dots, 2);
  bitmapRegion->technologyType = OString("Bitmap");
  layout.AddRegion(bitmapRegion);

  const auto channel = MakeChannel(context);
  // The layout shares ownership of the channel, so what is added to it below still becomes part of
  // the layout.
  layout.AddChannel(channel);
  channel->AddRegionId(serializerRegion->MakeRegionId());
  channel->AddRegionId(bitmapRegion->MakeRegionId());

  const auto segment = MakeSegment(context);
  segment->segmentNumber = 1;
  // With default scaling the pitch keeps its initial 0.0, which leaves the "strokePitch" element
  // out.
  if (!useDefaultScaling) segment->strokePitch = millimetresPerStroke;
  channel->AddSegment(segment);

  const auto composite = MakeCompositeElement(context, pageWidth, dots);
  composite->xPosition = 0u;
  composite->yPosition = 0u;
  // The segment and the caller hold the same composite, so children added through the returned
  // pointer are written with the layout.
  segment->compositeElements.push_back(composite);
  return composite;
}
