/*
 * Constructs the barcode elements and writes the human-readable text as the last child of its
 * barcode.
 */
#include "TrvOMrc.h"

#include <tinyxml2.h>

TrvOHrc::TrvOHrc(TrvElementContext context) : TrvFieldContainer(context, "hrc") {}

// The base is constructed first, so the typed values can attach to a finished container.
TrvOMrc::TrvOMrc(TrvElementContext context, unsigned int w, unsigned int h)
    : TrvFieldContainer(context, "mrc"), width(*this, "width", w), height(*this, "height", h) {}

tinyxml2::XMLElement* TrvOMrc::Serialize(tinyxml2::XMLDocument* document) {
  tinyxml2::XMLElement* element = TrvFieldContainer::Serialize(document);
  if (humanReadable) element->InsertEndChild(humanReadable->Serialize(document));
  return element;
}

std::shared_ptr<TrvOMrc> MakeMrc(TrvElementContext context, unsigned int width, unsigned int height) {
  return std::make_shared<TrvOMrc>(context, width, height);
}
