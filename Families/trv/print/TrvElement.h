// The common machinery of the label tree: the element interface, the generic element with its
// attribute pairs and typed value members, the typed values and their text forms, and the
// z-ordered child list. The tree is turned into the label XML only when the page is written.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "korvane/driver_core/OString.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

class DriverLayer_Win32;

// Every label element keeps the address of the device's driver-layer member as its context.
using TrvElementContext = DriverLayer_Win32**;

// A content id as the label writes it ("%08u").
struct ContentIdNumber {
  std::uint32_t value = 0;
  constexpr ContentIdNumber() = default;
  constexpr ContentIdNumber(std::uint32_t v) : value(v) {}
  friend constexpr bool operator==(ContentIdNumber a, ContentIdNumber b) { return a.value == b.value; }
};

enum class TrvXJustification : std::int32_t { Left = 0, Right = 1, Centre = 2 };
enum class TrvYJustification : std::int32_t { Top = 0, Bottom = 1, Middle = 2 };

// Text forms of the typed values.
OString TrvValueText(unsigned int value);
OString TrvValueText(int value);
OString TrvValueText(bool value);
OString TrvValueText(const OString& value);
OString TrvValueText(ContentIdNumber value);
OString TrvValueText(TrvXJustification value);
OString TrvValueText(TrvYJustification value);

class TrvElementBaseInterface {
public:
  virtual ~TrvElementBaseInterface() = default;
  // Creates a new element in the document, fills it and returns it unlinked; the caller appends
  // it as the last child of its parent.
  virtual tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) = 0;
};

using TrvElementHandle = std::shared_ptr<TrvElementBaseInterface>;

// The generic element: a name, attribute pairs in insertion order, and the typed value members
// in construction order. The value members register their own addresses, so an element is
// neither copied nor moved.
class TrvFieldContainer : public TrvElementBaseInterface {
public:
  struct AttributePair {
    OString name;
    OString value;
  };

  // The element name is an ASCII literal, kept as it is and written without conversion.
  TrvFieldContainer(TrvElementContext context, const char* elementName);
  TrvFieldContainer(const TrvFieldContainer&) = delete;
  TrvFieldContainer& operator=(const TrvFieldContainer&) = delete;
  ~TrvFieldContainer() override;

  // Every pair whose name matches ignoring letter case takes the value; without a match a new
  // pair is appended.
  void SetAttribute(const OString& name, const OString& value);

  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override;
  // Sets the attribute pairs on the element, then appends every typed value in order.
  void SerializeMembers(tinyxml2::XMLElement* element, tinyxml2::XMLDocument* document);

  // Called by a typed value member when it is constructed.
  void RegisterField(TrvElementBaseInterface* value) { fields_.push_back(value); }

  TrvElementContext GetContext() const { return context_; }
  OString GetElementName() const { return OString(elementName_); }
  const std::vector<std::shared_ptr<AttributePair>>& GetAttributes() const { return attributes_; }

protected:
  TrvElementContext context_;
  std::vector<TrvElementBaseInterface*> fields_;
  std::vector<std::shared_ptr<AttributePair>> attributes_;
  const char* elementName_;
};

// A typed value member of an element, always written as a child element with the value's text.
// Assigning a value raises the set marker; a value constructed without an initial value starts
// unset. Serialisation writes the value whether it is set or not.
template <typename T>
class TrvRequiredFieldBase : public TrvElementBaseInterface {
public:
  // The name is an ASCII literal: it is kept as it is and written without conversion.
  TrvRequiredFieldBase(TrvFieldContainer& owner, const char* name)
      : context_(owner.GetContext()), value_(), set_(false), name_(name) {
    owner.RegisterField(this);
  }
  TrvRequiredFieldBase(TrvFieldContainer& owner, const char* name, const T& initial)
      : context_(owner.GetContext()), value_(initial), set_(true), name_(name) {
    owner.RegisterField(this);
  }
  TrvRequiredFieldBase(const TrvRequiredFieldBase&) = delete;
  TrvRequiredFieldBase& operator=(const TrvRequiredFieldBase&) = delete;

  TrvRequiredFieldBase& operator=(const T& value) {
    Set(value);
    return *this;
  }
  void Set(const T& value) {
    value_ = value;
    set_ = true;
  }
  const T& Get() const { return value_; }
  bool IsSet() const { return set_; }
  OString GetName() const { return OString(name_); }

  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override = 0;

protected:
  // A child element named by the value's name, holding one text child.
  tinyxml2::XMLElement* SerializeText(tinyxml2::XMLDocument* document, const OString& text) const;

  TrvElementContext context_;
  T value_;
  bool set_;
  const char* name_;
};

// Shared by every typed value: the element with its one text child.
tinyxml2::XMLElement* TrvSerializeTextElement(tinyxml2::XMLDocument* document, const OString& name,
                                              const OString& text);
tinyxml2::XMLElement* TrvSerializeTextElement(tinyxml2::XMLDocument* document, const OString& name,
                                              const char* utf8Text);
tinyxml2::XMLElement* TrvSerializeTextElement(tinyxml2::XMLDocument* document, const char* utf8Name,
                                              const char* utf8Text);

// A value's text as UTF-8. Numbers and flags are written straight from their digits: a label
// holds thousands of them.
std::string TrvValueUtf8(unsigned int value);
std::string TrvValueUtf8(int value);
std::string TrvValueUtf8(bool value);
std::string TrvValueUtf8(ContentIdNumber value);
std::string TrvValueUtf8(TrvXJustification value);
std::string TrvValueUtf8(TrvYJustification value);
template <typename T>
std::string TrvValueUtf8(const T& value) {
  return TrvValueText(value).ToUtf8();
}

template <typename T>
tinyxml2::XMLElement* TrvRequiredFieldBase<T>::SerializeText(tinyxml2::XMLDocument* document,
                                                             const OString& text) const {
  return TrvSerializeTextElement(document, name_, text.ToUtf8().c_str());
}

template <typename T>
class TrvRequiredField : public TrvRequiredFieldBase<T> {
public:
  using TrvRequiredFieldBase<T>::TrvRequiredFieldBase;
  using TrvRequiredFieldBase<T>::operator=;

  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override {
    return TrvSerializeTextElement(document, this->name_, TrvValueUtf8(this->value_).c_str());
  }
};

// A colour: "0x" and eight upper-case hexadecimal digits.
class TrvValueColor : public TrvRequiredFieldBase<unsigned int> {
public:
  using TrvRequiredFieldBase<unsigned int>::TrvRequiredFieldBase;
  using TrvRequiredFieldBase<unsigned int>::operator=;
  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override;
};

// The content id that a printed element shows: always named "contentId", 0 and unset at first.
class TrvValueContentId : public TrvRequiredFieldBase<ContentIdNumber> {
public:
  explicit TrvValueContentId(TrvFieldContainer& owner)
      : TrvRequiredFieldBase<ContentIdNumber>(owner, "contentId") {}
  using TrvRequiredFieldBase<ContentIdNumber>::operator=;
  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override;
};

// Children ordered by z-order first and by insertion order within one z-order. Serialisation
// consumes the list.
class TrvOrderedChildren {
public:
  void Add(const TrvElementHandle& element, int zOrder);
  void SerializeInto(tinyxml2::XMLElement* parent, tinyxml2::XMLDocument* document);
  std::size_t GetCount() const { return children_.size(); }
  bool IsEmpty() const { return children_.empty(); }

private:
  std::map<std::int64_t, TrvElementHandle> children_;
  std::uint32_t sequence_ = 0;
};
