// "mrc" (a barcode's machine-readable code) and "hrc" (its human-readable text) elements of the
// label's composite element; the barcode field fills them.
#pragma once
#include <memory>

#include "TrvElement.h"

// Holds only typed values and is written through the barcode that carries it in humanReadable.
// Values declared without a third argument have no default here; only the justification and the
// placement start with one.
class TrvOHrc : public TrvFieldContainer {
public:
  explicit TrvOHrc(TrvElementContext context);

  TrvRequiredField<unsigned int> bold{*this, "bold"};
  TrvRequiredField<unsigned int> typeface{*this, "typeface"};
  TrvRequiredField<bool> underline{*this, "underline"};
  TrvRequiredField<bool> italic{*this, "italic"};
  TrvRequiredField<unsigned int> characterAspect{*this, "characterAspect"};
  TrvRequiredField<unsigned int> interCharacterGap{*this, "interCharacterGap"};
  TrvRequiredField<unsigned int> verticalOffset{*this, "verticalOffset"};
  TrvRequiredField<TrvXJustification> xJustification{*this, "xJustification", TrvXJustification::Centre};
  TrvRequiredField<TrvYJustification> verticalPlacement{*this, "verticalPlacement", TrvYJustification::Bottom};
  TrvRequiredField<unsigned int> mmHeight{*this, "mmHeight"};
};

// The values from zOrder to background carry the names that CopyPrintedElementProperties reads, so
// a barcode can be copied into an output element; renaming one of them breaks that template for
// this type.
class TrvOMrc : public TrvFieldContainer {
public:
  TrvOMrc(TrvElementContext context, unsigned int width, unsigned int height);

  // The typed values, then the human-readable element when there is one.
  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override;

  TrvRequiredField<OString> name{*this, "name"};
  // This is the value written to the label. The z-order used for placing the barcode in a
  // composite is a separate argument of AddChild, so a caller has to keep the two in step.
  TrvRequiredField<int> zOrder{*this, "z-order", 1};
  TrvRequiredField<unsigned int> xPosition{*this, "xPosition"};
  TrvRequiredField<unsigned int> yPosition{*this, "yPosition"};
  // Has no initializer here because the constructor supplies the value, as it does for height.
  TrvRequiredField<unsigned int> width;
  TrvRequiredField<unsigned int> height;
  TrvRequiredField<int> rotation{*this, "rotation", 0};
  TrvRequiredField<bool> invert{*this, "invert", false};
  TrvRequiredField<bool> reverse{*this, "reverse", false};
  TrvRequiredField<bool> transparent{*this, "transparent", false};
  TrvValueColor background{*this, "background", 0u};
  // Holds the id of a content, not a flag, as printable does; neither has a default.
  TrvRequiredField<ContentIdNumber> visible{*this, "visible"};
  TrvRequiredField<ContentIdNumber> printable{*this, "printable"};
  TrvRequiredField<unsigned int> xModuleSize{*this, "xModuleSize"};
  TrvRequiredField<unsigned int> yModuleSize{*this, "yModuleSize"};
  TrvRequiredField<bool> keepAspectRatio{*this, "keepAspectRatio", true};
  TrvRequiredField<unsigned int> bearerBars{*this, "bearerBars", 0u};
  TrvRequiredField<bool> bearerBox{*this, "bearerBox"};
  TrvRequiredField<OString> xScalingOption{*this, "xScalingOption"};
  TrvRequiredField<OString> yScalingOption{*this, "yScalingOption"};
  TrvValueColor foregroundColour{*this, "foregroundColour", 0xFFFFFFFFu};
  TrvRequiredField<TrvXJustification> xJustification{*this, "xJustification", TrvXJustification::Left};
  TrvRequiredField<TrvYJustification> yJustification{*this, "yJustification", TrvYJustification::Top};
  // Takes neither an element name nor a default, unlike the other typed values.
  TrvValueContentId contentId{*this};

  // Empty, or the barcode's hrc.
  TrvElementHandle humanReadable;
};

// The new barcode belongs to no composite and has no human-readable element yet; the caller adds
// both.
std::shared_ptr<TrvOMrc> MakeMrc(TrvElementContext context, unsigned int width, unsigned int height);
