/*
 * Builds, parses and prints print ticket XML on top of tinyxml2, with helpers for number text,
 * element names and keyed properties. CreateDefaultPrintTicketDocument makes the root with its
 * namespaces, and an XmlWriter then adds features, options, properties and values below it. The
 * writer keeps a stack of open elements, so the order of the add and close calls decides the
 * nesting. XmlDocument owns the tree, and the writer only points into it.
 */
#include "korvane/config_base/PrintTicketLib.h"

#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace Korvane::PrintTicketLib {

namespace {

constexpr const char* kFrameworkNamespace = "http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
constexpr const char* kKeywordNamespace = "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
constexpr const char* kPrivateNamespace = "http://example.com/korvane/printing/driver";

// Puts the prefix for nameScope before the name: "MediaSize" with scope 1 becomes "psk:MediaSize",
// and an unlisted scope leaves it bare. The prefixes must match those declared on the root by
// CreateDefaultPrintTicketDocument.
std::string ScopedName(const XmlString& name, int nameScope) {
  std::string text = name.GetText().ToUtf8();
  // A name that already carries a prefix keeps it.
  if (text.find(':') != std::string::npos) return text;
  switch (nameScope) {
    case 1: return "psk:" + text;
    case 2: return "psf:" + text;
    case 3: return "ns0000:" + text;
    default: return text;
  }
}

bool IsNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c == u'-' || c == u'.';
}

}  // namespace

XmlString& XmlString::SetDouble(double value, int decimals, bool fixed) {
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // A value too long for the buffer gives empty text rather than a cut-off number.
  std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
  // Without fixed, trailing zeros and then a bare point are dropped: 2.50 becomes 2.5 and 3.00
  // becomes 3.
  if (!fixed && text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  // No negative zero: "-0.00" is written "0.00".
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
  text_ = OString(text);
  return *this;
}

XmlString& XmlString::SetInt(long value) {
  text_ = OString(std::to_string(value));
  return *this;
}

double XmlString::GetDouble(double fallback) const {
  std::string text = text_.ToUtf8();
  std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return fallback;
  double value = 0;
  const char* first = text.data() + start;
  // from_chars accepts a minus but no plus, so the plus is stepped over by hand.
  if (*first == '+') ++first;
  auto result = std::from_chars(first, text.data() + text.size(), value);
  if (result.ec != std::errc()) return fallback;
  // Text after the number is ignored, so " 12.5 mm" gives 12.5.
  return value;
}

XmlDocument::XmlDocument() : doc_(std::make_unique<tinyxml2::XMLDocument>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

XmlDocument::XmlDocument(const XmlDocument& other) : doc_(std::make_unique<tinyxml2::XMLDocument>()) {
  // Nodes belong to their tinyxml2 document and cannot be shared, so the whole tree is copied.
  other.doc_->DeepCopy(doc_.get());
}

XmlDocument& XmlDocument::operator=(const XmlDocument& other) {
  if (this != &other) {
    // A moved-from document has no doc_ and needs a new one before it can receive a copy.
    if (!doc_) doc_ = std::make_unique<tinyxml2::XMLDocument>();
    other.doc_->DeepCopy(doc_.get());
  }
  return *this;
}

bool XmlDocument::Parse(const OString& xml) {
  std::string text = xml.ToUtf8();
  if (doc_->Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
    // Leaves an empty document instead of part of a tree, so IsEmpty is true after a failed parse.
    doc_->Clear();
    return false;
  }
  return true;
}

std::string XmlDocument::ToXml(bool pretty) const {
  tinyxml2::XMLPrinter printer(nullptr, !pretty);
  doc_->Print(&printer);
  // CStrSize counts the closing null, which must not end up in the string.
  return std::string(printer.CStr(), printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
}

bool XmlDocument::IsEmpty() const { return doc_->FirstChild() == nullptr; }

// The document is not owned and must outlive the writer. With a null pointer the add calls do
// nothing.
XmlWriter::XmlWriter(XmlDocument* out) : out_(out) {}

// Hangs a new element under the innermost open one and makes it the innermost. With none open it
// goes under the root, or becomes the root of a document that has none.
tinyxml2::XMLElement* XmlWriter::Open(const char* element, const XmlString& name, int nameScope) {
  if (out_ == nullptr) return nullptr;
  tinyxml2::XMLDocument& doc = out_->Doc();
  tinyxml2::XMLNode* parent = open_.empty() ? static_cast<tinyxml2::XMLNode*>(doc.RootElement()) : open_.back();
  if (parent == nullptr) parent = &doc;
  tinyxml2::XMLElement* node = doc.NewElement(element);
  if (!name.IsEmpty()) node->SetAttribute("name", ScopedName(name, nameScope).c_str());
  parent->InsertEndChild(node);
  open_.push_back(node);
  return node;
}

// Searches from the innermost element outwards and closes the match with everything still open
// inside it, so closing a feature also ends its open option. An empty name matches by element
// alone; without a match nothing changes.
void XmlWriter::Close(const char* element, const XmlString& name) {
  std::string wanted = name.GetText().ToUtf8();
  for (std::size_t i = open_.size(); i-- > 0;) {
    if (std::string(open_[i]->Name()) != element) continue;
    if (!wanted.empty()) {
      const char* have = open_[i]->Attribute("name");
      std::string haveText = have != nullptr ? have : "";
      std::size_t colon = haveText.find(':');
      // Open may have added a prefix, so the wanted name "ISOA4" also matches "psk:ISOA4".
      if (haveText != wanted && (colon == std::string::npos || haveText.substr(colon + 1) != wanted)) continue;
    }
    open_.resize(i);
    return;
  }
}

void XmlWriter::AddFeature(const XmlString& name, int nameScope, int nodeTarget) {
  if (tinyxml2::XMLElement* node = Open("psf:Feature", name, nameScope)) node->SetAttribute("target", nodeTarget);
}

void XmlWriter::AddOption(const XmlString& name, int nameScope) { Open("psf:Option", name, nameScope); }

void XmlWriter::AddProperty(const XmlString& name, int nameScope) { Open("psf:ScoredProperty", name, nameScope); }

void XmlWriter::AddValue(long value, int) {
  // A value needs an open element to sit in. It is not pushed on open_ itself, so it has no close
  // call.
  if (open_.empty() || out_ == nullptr) return;
  tinyxml2::XMLElement* node = out_->Doc().NewElement("psf:Value");
  node->SetAttribute("xsi:type", "xsd:integer");
  node->SetText(std::to_string(value).c_str());
  open_.back()->InsertEndChild(node);
}

void XmlWriter::AddValue(const XmlString& value, int) {
  if (open_.empty() || out_ == nullptr) return;
  tinyxml2::XMLElement* node = out_->Doc().NewElement("psf:Value");
  node->SetAttribute("xsi:type", "xsd:string");
  node->SetText(value.GetText().ToUtf8().c_str());
  open_.back()->InsertEndChild(node);
}

void XmlWriter::CloseProperty(const XmlString& name) { Close("psf:ScoredProperty", name); }
void XmlWriter::CloseOption(const XmlString& name) { Close("psf:Option", name); }
void XmlWriter::CloseFeature(const XmlString& name) { Close("psf:Feature", name); }

XmlDocument XmlDocumentTools::CreateDefaultPrintTicketDocument() {
  XmlDocument document;
  tinyxml2::XMLDocument& doc = document.Doc();
  // XML allows the declaration only at the very start, so it goes in before the root.
  doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
  tinyxml2::XMLElement* root = doc.NewElement("psf:PrintTicket");
  root->SetAttribute("xmlns:psf", kFrameworkNamespace);
  root->SetAttribute("xmlns:psk", kKeywordNamespace);
  root->SetAttribute("xmlns:ns0000", kPrivateNamespace);
  // The type attributes written by AddValue use the xsi and xsd prefixes, so both must be declared
  // here.
  root->SetAttribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
  root->SetAttribute("xmlns:xsd", "http://www.w3.org/2001/XMLSchema");
  root->SetAttribute("version", 1);
  doc.InsertEndChild(root);
  return document;
}

// Turns a stock name into a valid XML name: "4x6 Label" becomes "4x6_Label", then "_4x6_Label"
// because a name may not start with a digit, and "ns0000:_4x6_Label" with scope. Different names
// can give the same result, as "A/B" and "A B" do.
XmlString DriverTools::FormatStockNameForXml(const XmlString& name, bool withScope) {
  OString out;
  const OString& text = name.GetText();
  for (int i = 0; i < text.GetLength(); ++i) {
    char16_t c = text.GetAt(i);
    out += IsNameChar(c) ? c : u'_';
  }
  if (out.IsEmpty()) {
    out = OString("_");
  } else {
    char16_t first = out.GetAt(0);
    if ((first >= u'0' && first <= u'9') || first == u'-' || first == u'.') out = OString("_") + out;
  }
  if (withScope) out = OString("ns0000:") + out;
  return XmlString(out);
}

long PropertyBag::GetInt(const OString& key, long fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const long* value = std::get_if<long>(&it->second)) return *value;
  std::string text = std::get<OString>(it->second).ToUtf8();
  long value = 0;
  // Stored text counts up to the end of its leading number, so "210mm" gives 210; text without one
  // gives the fallback.
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() ? value : fallback;
}

OString PropertyBag::GetString(const OString& key, const OString& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const OString* value = std::get_if<OString>(&it->second)) return *value;
  return OString(std::to_string(std::get<long>(it->second)));
}

}  // namespace Korvane::PrintTicketLib
