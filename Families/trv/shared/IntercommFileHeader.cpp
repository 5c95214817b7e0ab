/*
 * Builds the small XML document that describes a file to the printer: a root element with storage
 * location, file name and content type as child texts, printed into a byte buffer. ReadFromXml
 * looks the children up by the same names, so both sides must change together.
 */
#include "IntercommFileHeader.h"

#include <tinyxml2.h>

#include <cstring>

namespace {

void AppendTextElement(tinyxml2::XMLDocument& document, tinyxml2::XMLElement* parent,
                       const char* name, const std::string& text) {
  // The document owns the nodes it creates, so nothing is freed here.
  tinyxml2::XMLElement* element = document.NewElement(name);
  element->InsertEndChild(document.NewText(text.c_str()));
  parent->InsertEndChild(element);
}

}  // namespace

void WriteIntercommFileHeader(const IntercommFileHeader& header, OBuffer<BYTE>& out) {
  tinyxml2::XMLDocument document;
  document.InsertEndChild(document.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\" "));
  tinyxml2::XMLElement* root = document.NewElement("intercomm_file_header");
  document.InsertEndChild(root);
  AppendTextElement(document, root, "storage_location", header.StorageLocation.ToUtf8());
  AppendTextElement(document, root, "file_name", header.FileName.ToUtf8());
  // std::to_string takes the BYTE as an int, so 5 is written as the digit "5".
  AppendTextElement(document, root, "content_type", std::to_string(header.ContentType));

  tinyxml2::XMLPrinter printer(nullptr, true);
  document.Accept(&printer);
  // CStrSize counts the terminating zero byte, which belongs to the header.
  const auto* text = reinterpret_cast<const BYTE*>(printer.CStr());
  out.Empty();
  out.Append(text, static_cast<std::size_t>(printer.CStrSize()));
}
