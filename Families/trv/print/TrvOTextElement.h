// "textElement": a printed text in the label's composite element; the text field fills it.
#pragma once
#include "TrvElement.h"

// A set of named fields, each bound to this element through *this. A further argument is the
// starting value; name, xPosition, yPosition, typeface, characterAspect and characterHeight have
// none here, so their values have to come from the code that fills the element.
class TrvOTextElement : public TrvFieldContainer {
public:
  TrvOTextElement(TrvElementContext context, unsigned int width, unsigned int height);

  TrvRequiredField<OString> name{*this, "name"};
  TrvRequiredField<int> zOrder{*this, "z-order", 1};
  TrvRequiredField<unsigned int> xPosition{*this, "xPosition"};
  TrvRequiredField<unsigned int> yPosition{*this, "yPosition"};
  // Width and height have no initializer here because the constructor sets them. They are still
  // built in declaration order, after yPosition and before rotation.
  TrvRequiredField<unsigned int> width;
  TrvRequiredField<unsigned int> height;
  TrvRequiredField<int> rotation{*this, "rotation", 0};
  TrvRequiredField<bool> invert{*this, "invert", false};
  TrvRequiredField<bool> reverse{*this, "reverse", false};
  TrvRequiredField<bool> transparent{*this, "transparent", false};
  TrvValueColor background{*this, "background", 0u};
  TrvRequiredField<unsigned int> bold{*this, "bold", 0u};
  TrvRequiredField<unsigned int> typeface{*this, "typeface"};
  TrvRequiredField<bool> underline{*this, "underline", false};
  TrvRequiredField<bool> italic{*this, "italic", false};
  TrvRequiredField<bool> strikeout{*this, "strikeout", false};
  TrvRequiredField<unsigned int> characterAspect{*this, "characterAspect"};
  TrvRequiredField<unsigned int> characterHeight{*this, "characterHeight"};
  TrvRequiredField<unsigned int> characterRotation{*this, "characterRotation", 0u};
  TrvRequiredField<unsigned int> interCharacterGap{*this, "interCharacterGap", 0u};
  TrvRequiredField<TrvXJustification> xJustification{*this, "xJustification", TrvXJustification::Left};
  TrvRequiredField<TrvYJustification> yJustification{*this, "yJustification", TrvYJustification::Top};
  TrvValueContentId contentId{*this};
  // Starts with all 32 bits set, while background starts at 0.
  TrvValueColor foregroundColour{*this, "foregroundColour", 0xFFFFFFFFu};
};
