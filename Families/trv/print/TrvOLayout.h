// The label's layout: the printer's raster (regions with their properties), the channel with
// its region ids and segment, the segment's composite element and, inside that, the printed
// elements the fields add. Members carry the names of the child elements they write.
#pragma once
#include <memory>
#include <vector>

#include "TrvElement.h"

// "region": one raster region of the print head, written with its id "region_NN".
class TrvORegionId;
class TrvOProperty;

class TrvORegion : public TrvFieldContainer {
public:
  TrvORegion(TrvElementContext context, unsigned int height, unsigned int regionNumber);
  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override;

  // A region id that names this region.
  std::shared_ptr<TrvORegionId> MakeRegionId() const;
  void AddProperty(const std::shared_ptr<TrvOProperty>& property) { properties.push_back(property); }

  TrvRequiredField<OString> technologyType{*this, "technologyType"};
  TrvRequiredField<unsigned int> verticalResolution{*this, "verticalResolution", 1u};
  TrvRequiredField<unsigned int> height;

  unsigned int regionNumber;
  std::vector<std::shared_ptr<TrvOProperty>> properties;
};

// "regionId": the text "region_NN" naming a region.
class TrvORegionId : public TrvElementBaseInterface {
public:
  TrvORegionId(TrvElementContext context, unsigned int regionNumber)
      : context(context), regionNumber(regionNumber), elementName("regionId") {}
  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override;

  TrvElementContext context;
  unsigned int regionNumber;
  OString elementName;
};

// "property": a key and its value.
class TrvOProperty : public TrvFieldContainer {
public:
  TrvOProperty(TrvElementContext context, const OString& key, const OString& value);

  TrvRequiredField<OString> key;
  TrvRequiredField<OString> value;
};

// "compositeElement": the frame that holds the printed elements, ordered by z-order.
class TrvOCompositeElement : public TrvFieldContainer {
public:
  TrvOCompositeElement(TrvElementContext context, unsigned int width, unsigned int height);
  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override;

  void AddChild(const TrvElementHandle& element, int zOrder) { children.Add(element, zOrder); }

  TrvRequiredField<int> zOrder{*this, "z-order", 1};
  TrvRequiredField<unsigned int> xPosition{*this, "xPosition"};
  TrvRequiredField<unsigned int> yPosition{*this, "yPosition"};
  TrvRequiredField<unsigned int> width;
  TrvRequiredField<unsigned int> height;
  TrvRequiredField<int> rotation{*this, "rotation", 0};
  TrvRequiredField<bool> invert{*this, "invert", false};
  TrvRequiredField<bool> reverse{*this, "reverse", false};
  TrvRequiredField<bool> transparent{*this, "transparent", false};
  TrvValueColor background{*this, "background", 0u};

  TrvOrderedChildren children;
};

// "segment": written with its id "segment_NN"; carries the stroke pitch when one is set.
class TrvOSegment : public TrvFieldContainer {
public:
  explicit TrvOSegment(TrvElementContext context);
  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override;

  TrvRequiredField<int> offset{*this, "offset", 0};
  TrvRequiredField<unsigned int> encoderScalingFactor{*this, "encoderScalingFactor", 1u};
  TrvRequiredField<bool> invert{*this, "invert", false};
  TrvRequiredField<bool> reverse{*this, "reverse", false};
  TrvRequiredField<TrvYJustification> verticalOrigin{*this, "verticalOrigin", TrvYJustification::Top};

  unsigned int segmentNumber = 0;
  double strokePitch = 0.0;  // millimetres per stroke; below 0.001 none is written
  std::vector<std::shared_ptr<TrvOCompositeElement>> compositeElements;
};

// The text of a stroke pitch in millimetres as the "mm" element carries it, or an empty text
// when no stroke pitch is written (below 0.001 mm, or not a usable number).
OString TrvStrokePitchText(double millimetres);

// "channel": the region ids and segments of the print head's one channel.
class TrvOChannel : public TrvFieldContainer {
public:
  explicit TrvOChannel(TrvElementContext context);
  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override;

  void AddRegionId(const std::shared_ptr<TrvORegionId>& regionId) { regionIds.push_back(regionId); }
  void AddSegment(const std::shared_ptr<TrvOSegment>& segment) { segments.push_back(segment); }

  TrvRequiredField<bool> invert{*this, "invert", false};
  TrvRequiredField<bool> reverse{*this, "reverse", false};

  std::vector<std::shared_ptr<TrvORegionId>> regionIds;
  std::vector<std::shared_ptr<TrvOSegment>> segments;
};

// "layout": channels, then regions, then the layout's own values.
class TrvOLayout : public TrvFieldContainer {
public:
  explicit TrvOLayout(TrvElementContext context);
  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override;

  void AddRegion(const std::shared_ptr<TrvORegion>& region) { regions.push_back(region); }
  void AddChannel(const std::shared_ptr<TrvOChannel>& channel) { channels.push_back(channel); }

  TrvRequiredField<unsigned int> bold{*this, "bold", 0u};
  TrvRequiredField<bool> inverse{*this, "inverse", false};
  TrvRequiredField<unsigned int> interCharacterGap{*this, "interCharacterGap", 0u};
  TrvRequiredField<unsigned int> minFieldWidth{*this, "minFieldWidth", 1u};
  TrvRequiredField<unsigned int> maxFieldWidth{*this, "maxFieldWidth"};
  TrvRequiredField<unsigned int> minFieldHeight{*this, "minFieldHeight", 1u};
  TrvRequiredField<unsigned int> maxFieldHeight{*this, "maxFieldHeight"};
  TrvRequiredField<unsigned int> forwardOffset{*this, "forwardOffset", 0u};
  TrvRequiredField<unsigned int> reverseOffset{*this, "reverseOffset", 0u};
  TrvRequiredField<int> rotation{*this, "rotation", 0};
  TrvRequiredField<bool> invert{*this, "invert", false};
  TrvRequiredField<bool> reverse{*this, "reverse", false};
  TrvRequiredField<TrvXJustification> xJustification{*this, "xJustification", TrvXJustification::Left};
  TrvRequiredField<TrvYJustification> yJustification{*this, "yJustification", TrvYJustification::Top};

  std::vector<std::shared_ptr<TrvORegion>> regions;
  std::vector<std::shared_ptr<TrvOChannel>> channels;
};

// "bitPatternElement": a printed image; the image field fills it.
class TrvOBitPatternElement : public TrvFieldContainer {
public:
  TrvOBitPatternElement(TrvElementContext context, unsigned int width, unsigned int height);

  TrvRequiredField<OString> name{*this, "name"};
  TrvRequiredField<int> zOrder{*this, "z-order", 1};
  TrvRequiredField<unsigned int> xPosition{*this, "xPosition"};
  TrvRequiredField<unsigned int> yPosition{*this, "yPosition"};
  TrvRequiredField<unsigned int> width;
  TrvRequiredField<unsigned int> height;
  TrvRequiredField<int> rotation{*this, "rotation", 0};
  TrvRequiredField<bool> invert{*this, "invert", false};
  TrvRequiredField<bool> reverse{*this, "reverse", false};
  TrvRequiredField<bool> transparent{*this, "transparent", false};
  TrvValueColor background{*this, "background", 0u};
  TrvRequiredField<bool> keepAspectRatio{*this, "keepAspectRatio", true};
  TrvRequiredField<unsigned int> xPixelSize{*this, "xPixelSize", 1u};
  TrvRequiredField<unsigned int> yPixelSize{*this, "yPixelSize", 1u};
  TrvValueColor foregroundColour{*this, "foregroundColour", 0xFFFFFFFFu};
  TrvRequiredField<OString> scalingOption{*this, "scalingOption", OString("eSpecified")};
  TrvRequiredField<TrvXJustification> xJustification{*this, "xJustification", TrvXJustification::Left};
  TrvRequiredField<TrvYJustification> yJustification{*this, "yJustification", TrvYJustification::Top};
  TrvValueContentId contentId{*this};
};

// "outputElement": a printed element whose visibility and printability name contents; the
// field-content builder and the field handlers fill it.
class TrvOOutputElement : public TrvFieldContainer {
public:
  TrvOOutputElement(TrvElementContext context, unsigned int width, unsigned int height);

  TrvRequiredField<int> zOrder{*this, "z-order", 1};
  TrvRequiredField<unsigned int> xPosition{*this, "xPosition"};
  TrvRequiredField<unsigned int> yPosition{*this, "yPosition"};
  TrvRequiredField<unsigned int> width;
  TrvRequiredField<unsigned int> height;
  TrvRequiredField<int> rotation{*this, "rotation", 0};
  TrvRequiredField<bool> invert{*this, "invert", false};
  TrvRequiredField<bool> reverse{*this, "reverse", false};
  TrvRequiredField<bool> transparent{*this, "transparent", false};
  TrvValueColor background{*this, "background", 0u};
  TrvRequiredField<ContentIdNumber> visible{*this, "visible"};
  TrvRequiredField<ContentIdNumber> printable{*this, "printable"};
  TrvRequiredField<OString> pinId{*this, "pinId"};
};

// Copies what every printed element places and shows ("z-order" to "background") from a
// printed element into an output element, marking each as set.
template <typename PrintedElement>
void CopyPrintedElementProperties(TrvOOutputElement& output, const PrintedElement& from) {
  output.zOrder = from.zOrder.Get();
  output.xPosition = from.xPosition.Get();
  output.yPosition = from.yPosition.Get();
  output.width = from.width.Get();
  output.height = from.height.Get();
  output.rotation = from.rotation.Get();
  output.invert = from.invert.Get();
  output.reverse = from.reverse.Get();
  output.transparent = from.transparent.Get();
  output.background = from.background.Get();
}

// Makers: each returns a new element on the given context (the device passes the address of
// its driver-layer member).
std::shared_ptr<TrvOCompositeElement> MakeCompositeElement(TrvElementContext context,
                                                           unsigned int width, unsigned int height);
std::shared_ptr<TrvOBitPatternElement> MakeBitPatternElement(TrvElementContext context,
                                                             unsigned int width, unsigned int height);
std::shared_ptr<TrvOChannel> MakeChannel(TrvElementContext context);
std::shared_ptr<TrvORegion> MakeRegion(TrvElementContext context, unsigned int height,
                                       unsigned int regionNumber);
std::shared_ptr<TrvOSegment> MakeSegment(TrvElementContext context);
std::shared_ptr<TrvOProperty> MakeProperty(TrvElementContext context, const OString& key,
                                           const OString& value);

// Fills an empty layout for a stock with the given raster name and a page of the given width in
// dots: the two regions, the channel, segment 1 (with the stroke pitch unless the default
// scaling is used) and its composite element, which is returned.
std::shared_ptr<TrvOCompositeElement> BuildLayout(TrvOLayout& layout, const OString& rasterName,
                                                  unsigned int pageWidth, bool useDefaultScaling,
                                                  double millimetresPerStroke);
