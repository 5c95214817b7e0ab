// Small helpers over tinyxml2 elements.
#pragma once
#include "korvane/driver_core/OString.h"

namespace tinyxml2 {
class XMLElement;
}

class TinyXml2Utility {
public:
  // The text of the first child element named name (read as UTF-8); empty when the element, the
  // child or its text is missing.
  static OString GetChildElementText(const tinyxml2::XMLElement* element, const char* name);
};
