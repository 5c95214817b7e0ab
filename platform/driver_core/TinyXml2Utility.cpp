/*
 * Reads the first child element of the given name as UTF-8; null arguments, a missing child or no
 * text give an empty string.
 */
#include "korvane/driver_core/TinyXml2Utility.h"

#include <tinyxml2.h>

OString TinyXml2Utility::GetChildElementText(const tinyxml2::XMLElement* element, const char* name) {
  if (!element || !name) return OString();
  const tinyxml2::XMLElement* child = element->FirstChildElement(name);
  if (!child) return OString();
  const char* text = child->GetText();
  return text ? OString::FromUtf8(text) : OString();
}
