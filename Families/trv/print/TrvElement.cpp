/*
 * Turns typed label values into text and label elements into tinyxml2 nodes. An element writes its
 * attribute pairs first and then asks each registered value for a child node, which ends in
 * TrvSerializeTextElement with the value's UTF-8 text. Every node is created unlinked in the
 * document that is passed down, and the level above links it in. TrvOrderedChildren sorts child
 * elements by one combined key and empties itself once they are written.
 */
#include "TrvElement.h"

#include <tinyxml2.h>

#include <charconv>
#include <string>
#include <string_view>

namespace {

// Decimal digits of a number, zero-padded to width, without the formatting machinery.
template <typename T>
std::string DecimalDigits(T value, int width = 0) {
  // std::to_chars writes no terminator, so the length comes from the returned end pointer. The
  // longest int, "-2147483648", takes 11 characters, so the conversion cannot run out of room.
  char buffer[24];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  const int length = static_cast<int>(end - buffer);
  // Width is a minimum: 42 with width 8 gets six zeros and becomes "00000042", while a number with
  // more digits than width is kept whole.
  std::string text(length < width ? static_cast<std::size_t>(width - length) : 0, '0');
  text.append(buffer, end);
  return text;
}

template <typename T>
OString DecimalText(T value, int width = 0) {
  return OString(DecimalDigits(value, width));
}

}  // namespace

OString TrvValueText(unsigned int value) { return DecimalText(value); }

OString TrvValueText(int value) { return DecimalText(value); }

OString TrvValueText(bool value) { return OString(value ? "true" : "false"); }

std::string TrvValueUtf8(unsigned int value) { return DecimalDigits(value); }

std::string TrvValueUtf8(int value) { return DecimalDigits(value); }

std::string TrvValueUtf8(bool value) { return value ? "true" : "false"; }

OString TrvValueText(const OString& value) { return value; }

OString TrvValueText(ContentIdNumber value) { return DecimalText(static_cast<unsigned int>(value.value), 8); }

std::string TrvValueUtf8(ContentIdNumber value) { return DecimalDigits(static_cast<unsigned int>(value.value), 8); }

std::string TrvValueUtf8(TrvXJustification value) {
  switch (value) {
    case TrvXJustification::Left: return "left";
    case TrvXJustification::Right: return "right";
    case TrvXJustification::Centre: return "centre";
  }
  // Reached only when the value is none of the three enumerators, for example after a cast from an
  // integer.
  return "invalid";
}

std::string TrvValueUtf8(TrvYJustification value) {
  switch (value) {
    case TrvYJustification::Top: return "top";
    case TrvYJustification::Bottom: return "bottom";
    case TrvYJustification::Middle: return "middle";
  }
  return "invalid";
}

OString TrvValueText(TrvXJustification value) { return OString(TrvValueUtf8(value)); }

OString TrvValueText(TrvYJustification value) { return OString(TrvValueUtf8(value)); }

tinyxml2::XMLElement* TrvSerializeTextElement(tinyxml2::XMLDocument* document, const OString& name,
                                              const OString& text) {
  return TrvSerializeTextElement(document, name, text.ToUtf8().c_str());
}

tinyxml2::XMLElement* TrvSerializeTextElement(tinyxml2::XMLDocument* document, const OString& name,
                                              const char* utf8Text) {
  return TrvSerializeTextElement(document, name.ToUtf8().c_str(), utf8Text);
}

tinyxml2::XMLElement* TrvSerializeTextElement(tinyxml2::XMLDocument* document, const char* utf8Name,
                                              const char* utf8Text) {
  // tinyxml2 copies the name and the text into the document, so callers may pass pointers into
  // temporary strings.
  tinyxml2::XMLElement* element = document->NewElement(utf8Name);
  // An empty text still gets its text child, so the element prints as an open and a close tag.
  element->InsertEndChild(document->NewText(utf8Text));
  return element;
}

TrvFieldContainer::TrvFieldContainer(TrvElementContext context, const char* elementName)
    : context_(context), elementName_(elementName) {}

TrvFieldContainer::~TrvFieldContainer() = default;

// A matching pair keeps its place and the spelling of its first use: setting "Width" and then
// "width" leaves one pair named "Width" with the second value.
void TrvFieldContainer::SetAttribute(const OString& name, const OString& value) {
  bool matched = false;
  for (const auto& pair : attributes_) {
    if (pair->name.CompareNoCase(name) == 0) {
      pair->value = value;
      matched = true;
    }
  }
  if (!matched) attributes_.push_back(std::make_shared<AttributePair>(AttributePair{name, value}));
}

tinyxml2::XMLElement* TrvFieldContainer::Serialize(tinyxml2::XMLDocument* document) {
  tinyxml2::XMLElement* element = document->NewElement(elementName_);
  SerializeMembers(element, document);
  return element;
}

void TrvFieldContainer::SerializeMembers(tinyxml2::XMLElement* element,
                                         tinyxml2::XMLDocument* document) {
  for (const auto& pair : attributes_)
    element->SetAttribute(pair->name.ToUtf8().c_str(), pair->value.ToUtf8().c_str());
  // These are plain pointers to values that registered themselves, so they must live as long as
  // the container. A value that returns null adds no child.
  for (TrvElementBaseInterface* field : fields_) {
    if (tinyxml2::XMLElement* child = field->Serialize(document)) element->InsertEndChild(child);
  }
}

tinyxml2::XMLElement* TrvValueColor::Serialize(tinyxml2::XMLDocument* document) {
  static constexpr char digits[] = "0123456789ABCDEF";
  char text[11] = {'0', 'x'};
  // Takes four bits at a time from the top, with shifts 28, 24 and so on down to 0, so leading
  // zeros stay: 0xFF00A1 becomes "0x00FF00A1".
  for (int i = 0; i < 8; ++i) text[2 + i] = digits[(value_ >> (28 - 4 * i)) & 0xFu];
  text[10] = '\0';
  return TrvSerializeTextElement(document, name_, text);
}

tinyxml2::XMLElement* TrvValueContentId::Serialize(tinyxml2::XMLDocument* document) {
  return TrvSerializeTextElement(document, name_, TrvValueUtf8(value_).c_str());
}

void TrvOrderedChildren::Add(const TrvElementHandle& element, int zOrder) {
  // Restarting is harmless only while the list is empty; with children present, a repeated
  // sequence number could give an existing key, and emplace would then drop the new child.
  if (children_.empty()) sequence_ = 0;
  // z-order in the high 32 bits, the signed insertion sequence below it; computed without
  // signed overflow.
  const std::uint64_t high = static_cast<std::uint64_t>(static_cast<std::int64_t>(zOrder)) << 32;
  const std::uint64_t low =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(sequence_)));
  // The first child at z-order 1 gets key 0x100000000 and the second 0x100000001. A first child at
  // z-order -1 gets -0x100000000, so it sorts ahead of z-order 0.
  const auto key = static_cast<std::int64_t>(high + low);
  ++sequence_;
  children_.emplace(key, element);
}

void TrvOrderedChildren::SerializeInto(tinyxml2::XMLElement* parent,
                                       tinyxml2::XMLDocument* document) {
  for (const auto& [key, element] : children_) {
    if (!element) continue;
    if (tinyxml2::XMLElement* child = element->Serialize(document)) parent->InsertEndChild(child);
  }
  // Releases the handles, so a second call writes nothing until children are added again.
  children_.clear();
}
