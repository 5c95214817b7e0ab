/*
 * Builds the project's XML as a tree of nodes that own their children, and writes it out as UTF-16
 * text. Serialize copies names, attributes and text exactly as stored, so escaping has to happen
 * before a value enters a node. The element helpers create the common typed forms, and the format
 * helpers turn numbers into text without regard to locale. LineText prepares finished text for
 * output as a single UTF-8 line.
 */
#include "LzrXml.h"

#include <charconv>
#include <cmath>

namespace LZRXml {

namespace {

const OString kNoName("NoName");

// Widens each char directly, so it suits 7-bit text alone.
void Append(std::u16string& out, const char* ascii) {
  while (*ascii) out.push_back(static_cast<char16_t>(*ascii++));
}

}  // namespace

// An empty name would produce malformed tags, so a fixed name replaces it.
XmlString::XmlString(const OString& name) : Name(name.IsEmpty() ? kNoName : name) {}

XmlString::XmlString(const OString& name, const OString& text) : Name(name.IsEmpty() ? kNoName : name), Text(text) {}

XmlString::~XmlString() = default;

XmlString* XmlString::AddChild(const OString& name, const OString& text) {
  Children.push_back(std::make_unique<XmlString>(name, text));
  // The node belongs to Children. The pointer stays valid when the vector grows, because the nodes
  // themselves are on the heap.
  return Children.back().get();
}

XmlString* XmlString::AddChild(std::unique_ptr<XmlString> node) {
  // Lets callers pass an optional element without testing it first.
  if (!node) return nullptr;
  Children.push_back(std::move(node));
  return Children.back().get();
}

// Setting a name again replaces its value in place, so a tag never carries the same attribute
// twice. The two arrays run in parallel, and attributes are written in the order they were first
// set.
void XmlString::SetAttribute(const OString& name, const OString& value) {
  for (int i = 0; i < AttributeNames.GetSize(); ++i) {
    if (AttributeNames[i] == name) {
      AttributeValues[i] = value;
      return;
    }
  }
  AttributeNames.Add(name);
  AttributeValues.Add(value);
}

// Adds no line breaks of its own; indent is repeated once per level before a tag.
void XmlString::Serialize(std::u16string& out, const OString& indent, int depth) const {
  for (int i = 0; i < depth; ++i) out += indent.Str();
  out.push_back(u'<');
  out += Name.Str();
  for (int i = 0; i < AttributeNames.GetSize(); ++i) {
    out.push_back(u' ');
    out += AttributeNames[i].Str();
    out += u"=\"";
    out += AttributeValues[i].Str();
    out.push_back(u'"');
  }
  // A node without any content closes itself, as in <a type="x"/>.
  if (Text.IsEmpty() && Children.empty() && TrailingText.IsEmpty()) {
    out += u"/>";
    return;
  }
  out.push_back(u'>');
  // Text takes precedence: a node that has both text and children writes the text and leaves the
  // children out.
  if (!Text.IsEmpty()) {
    out += Text.Str();
  } else if (!Children.empty()) {
    for (const auto& child : Children) child->Serialize(out, indent, depth + 1);
    for (int i = 0; i < depth; ++i) out += indent.Str();
  }
  out += TrailingText.Str();
  out += u"</";
  out += Name.Str();
  out.push_back(u'>');
}

// Counts one character per indent level and two for a line end after each element, neither of
// which Serialize adds by itself. For an empty node named "a" at depth 0 this gives 6, while
// Serialize writes the 4 characters of <a/>.
std::size_t XmlString::GetSerializedLength(int depth) const {
  const std::size_t d = depth > 0 ? static_cast<std::size_t>(depth) : 0;
  const std::size_t n = static_cast<std::size_t>(Name.GetLength());
  std::size_t length = d + 1 + n;
  // The 4 stands for the space, the equals sign and the two quotes around each value.
  for (int i = 0; i < AttributeNames.GetSize(); ++i)
    length += static_cast<std::size_t>(AttributeNames[i].GetLength() + AttributeValues[i].GetLength()) + 4;
  if (Text.IsEmpty() && Children.empty() && TrailingText.IsEmpty()) return length + 4;
  length += 1;
  if (!Text.IsEmpty()) {
    length += static_cast<std::size_t>(Text.GetLength());
  } else if (!Children.empty()) {
    length += 2;
    for (const auto& child : Children) length += child->GetSerializedLength(depth + 1);
    length += d;
  }
  return length + static_cast<std::size_t>(TrailingText.GetLength()) + n + 5;
}

// Swapping with an empty vector frees its storage as well, which clear() need not do. Pointers
// returned by AddChild are invalid afterwards.
void XmlString::ClearChildren() { std::vector<std::unique_ptr<XmlString>>().swap(Children); }

// Pass escape as false when the value already holds entities, such as clock or counter
// placeholders; escaping those again would break them.
std::unique_ptr<XmlString> AddTypedElement(const OString& name, const OString& type, const OString& value, bool escape) {
  auto node = std::make_unique<XmlString>(name, escape ? EscapeXmlText(value) : value);
  node->SetAttribute("type", type);
  return node;
}

// The value goes into the attribute unescaped, so text with quotes or "&" must be escaped by the
// caller.
std::unique_ptr<XmlString> AddTypedValueElement(const OString& name, const OString& type, const OString& value) {
  auto node = std::make_unique<XmlString>(name);
  node->SetAttribute("type", type);
  node->SetAttribute("value", value);
  return node;
}

// With the number 1.5 the attributes read type="double" value="1.50" action="set".
std::unique_ptr<XmlString> AddDoubleElement(const OString& name, double number) {
  auto node = AddTypedValueElement(name, "double", FormatFixed(number, 2));
  node->SetAttribute("action", "set");
  return node;
}

// Every character is copied except these: " & ' > as entities, < as two escaped less-than
// signs (the marker reads one as a placeholder start), a backslash doubled, the pilcrow and
// CR and LF as character references.
OString EscapeXmlText(const OString& text) {
  const std::u16string& in = text.Str();
  std::u16string out;
  out.reserve(in.size() + in.size() / 8);
  // One pass over the input keeps the "&" of inserted entities from being escaped again. Escaping
  // a result a second time would turn &amp; into &amp;amp;.
  for (char16_t c : in) {
    switch (c) {
      case u'"': out += u"&quot;"; break;
      case u'&': out += u"&amp;"; break;
      case u'\'': out += u"&apos;"; break;
      case u'<': out += u"&lt;&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'\\': out += u"\\\\"; break;
      case u'\u00B6': out += u"&#182;"; break;
      case u'\r': out += u"&#13;"; break;
      case u'\n': out += u"&#10;"; break;
      default: out.push_back(c);
    }
  }
  return OString(std::move(out));
}

// Unlike EscapeXmlText, this writes "<" as one entity and leaves backslashes and line breaks as
// they are.
OString EscapeXmlAttribute(const OString& text) {
  std::u16string out;
  for (char16_t c : text.Str()) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&apos;"; break;
      default: out.push_back(c);
    }
  }
  return OString(std::move(out));
}

OString FormatInt(std::int64_t value) {
  // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
  // of room.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return OString(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

OString FormatHundredths(std::int32_t value) {
  std::int64_t v = value;  // -INT32_MIN fits in 64 bits
  std::u16string out;
  if (v < 0) {
    out.push_back(u'-');
    v = -v;
  }
  out += FormatInt(v / 100).Str();
  // Whole values get no decimals and others get two: 1200 gives "12", 1205 gives "12.05" and -5
  // gives "-0.05". The sign is written beforehand, because -5 / 100 is 0 and would lose it.
  const std::int64_t r = v % 100;
  if (r != 0) {
    out.push_back(u'.');
    if (r < 10) out.push_back(u'0');
    out += FormatInt(r).Str();
  }
  return OString(std::move(out));
}

OString FormatFixed(double value, int decimals) {
  // Infinity and NaN have no valid number form in the output, so they are written as zero.
  if (!std::isfinite(value)) value = 0.0;
  // The largest double has 309 digits before the point, so this holds any value with a few
  // decimals. If the buffer is still too small, the result is "0".
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return OString("0");
  return OString(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

std::string LineText(const std::u16string& text) {
  std::u16string safe;
  const std::u16string* source = &text;
  // A raw CR or LF would split the line, so both become character references. Text without them is
  // converted directly, which spares a copy.
  if (text.find_first_of(u"\r\n") != std::u16string::npos) {
    safe.reserve(text.size() + 16);
    for (char16_t c : text) {
      if (c == u'\r') Append(safe, "&#13;");
      else if (c == u'\n') Append(safe, "&#10;");
      else safe.push_back(c);
    }
    source = &safe;
  }
  return OString(std::u16string_view(*source)).ToUtf8();
}

}  // namespace LZRXml
