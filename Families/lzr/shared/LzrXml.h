// The laser project document's nodes: a tree of elements held as UTF-16 text, serialised on
// one line without indentation, and the element makers, text escaping and number texts every
// object writer uses. Numbers are always written in the C locale.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "korvane/driver_core/OString.h"

namespace LZRXml {

class XmlString {
public:
  // An empty name becomes "NoName".
  explicit XmlString(const OString& name);
  XmlString(const OString& name, const OString& text);
  XmlString(const XmlString&) = delete;
  XmlString& operator=(const XmlString&) = delete;
  ~XmlString();

  // A new child made from name and text, appended and returned.
  XmlString* AddChild(const OString& name, const OString& text = OString());
  // Appends a node made elsewhere; this node owns it from now on. Null is ignored.
  XmlString* AddChild(std::unique_ptr<XmlString> node);
  // Replaces the value of the first attribute of that name in place, or appends the attribute.
  // Values are kept as given (not escaped).
  void SetAttribute(const OString& name, const OString& value);
  // Appends the element to out: indent depth times, start tag with attributes, the text (or the
  // children at depth + 1), the trailing text and the end tag; "/>" for an empty element.
  void Serialize(std::u16string& out, const OString& indent, int depth) const;
  // An upper bound of what Serialize appends with an indent of at most one character.
  std::size_t GetSerializedLength(int depth) const;
  void ClearChildren();

  OString Name;
  OString Text;
  OString TrailingText;
  OStringArray AttributeNames;
  OStringArray AttributeValues;
  std::vector<std::unique_ptr<XmlString>> Children;
};

// <name type="TYPE">value</name>, the value escaped when escape is set.
std::unique_ptr<XmlString> AddTypedElement(const OString& name, const OString& type, const OString& value, bool escape);
// <name type="TYPE" value="VALUE"/>, the value as given.
std::unique_ptr<XmlString> AddTypedValueElement(const OString& name, const OString& type, const OString& value);
// <name type="double" value="N.NN" action="set"/>.
std::unique_ptr<XmlString> AddDoubleElement(const OString& name, double number);

// The marker's escaping of a text value (see LzrXml.cpp); CR and LF become character references
// so that no text can break the command line that carries the document.
OString EscapeXmlText(const OString& text);
// The title's escaping: & < > " ' as the five entities.
OString EscapeXmlAttribute(const OString& text);
// A number of hundredths as a decimal: 250 "2.50", 25 "0.25", 300 "3", -5 "-0.05".
OString FormatHundredths(std::int32_t value);
// Fixed notation with that many decimals in the C locale; a value that is not finite is
// written as 0.
OString FormatFixed(double value, int decimals);
OString FormatInt(std::int64_t value);

// The document text as the command line carries it: UTF-8, with any CR or LF left in it (an
// attribute value, a name) written as a character reference.
std::string LineText(const std::u16string& text);

}  // namespace LZRXml
