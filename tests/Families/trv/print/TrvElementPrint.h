// Prints one label element alone, as the label document writes it.
#pragma once
#include <tinyxml2.h>

#include <string>

#include "TrvElement.h"

inline std::string Print(TrvElementBaseInterface& element) {
  tinyxml2::XMLDocument document;
  document.InsertEndChild(element.Serialize(&document));
  tinyxml2::XMLPrinter printer;
  document.Accept(&printer);
  return printer.CStr();
}
