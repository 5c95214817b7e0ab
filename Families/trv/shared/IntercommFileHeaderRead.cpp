/*
 * Parses the XML header text back into the three fields. They are cleared first, so each early
 * return leaves an empty header and no values from an earlier read.
 */
#include <tinyxml2.h>

#include <cstring>
#include <string>

#include "IntercommFileHeader.h"
#include "korvane/driver_core/TinyXml2Utility.h"

void IntercommFileHeader::ReadFromXml(const char* text, DWORD length) {
  ContentType = 0;
  StorageLocation.Empty();
  FileName.Empty();
  if (!text || length < 5 || std::memcmp(text, "<?xml", 5) != 0) return;

  const std::string copy(text, length);  // terminated; parsing stops at an embedded zero byte
  tinyxml2::XMLDocument document;
  if (document.Parse(copy.c_str()) != tinyxml2::XML_SUCCESS) return;
  const tinyxml2::XMLElement* root = document.FirstChildElement();
  if (!root) return;
  StorageLocation = TinyXml2Utility::GetChildElementText(root, "storage_location");
  FileName = TinyXml2Utility::GetChildElementText(root, "file_name");
  const OString type = TinyXml2Utility::GetChildElementText(root, "content_type");
  // Text that is no number gives 0, and only the low byte is kept: 261 would become 5.
  ContentType = static_cast<BYTE>(type.ToLong(0) & 0xFF);
}
