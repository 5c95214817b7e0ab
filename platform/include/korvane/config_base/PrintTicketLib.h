// The print-ticket library: wide XML text, print-ticket documents with a small writer and reader,
// named values of a print-ticket request, and the value ranges and measurements of the controls.
#pragma once
#include <map>
#include <memory>
#include <variant>
#include <vector>

#include "korvane/driver_core/OString.h"

// Framework classes are shared by every module in the process.
#pragma GCC visibility push(default)

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace Korvane::PrintTicketLib {

// Text of a print ticket (names, values).
class XmlString {
public:
  XmlString() = default;
  XmlString(const OString& text) : text_(text) {}
  XmlString(const char* text) : text_(text) {}
  XmlString(const char16_t* text) : text_(text) {}

  const OString& GetText() const { return text_; }
  void SetText(const OString& text) { text_ = text; }
  bool IsEmpty() const { return text_.IsEmpty(); }
  // The value in the C locale; fixed: exactly `decimals` decimals, otherwise trailing zeros dropped.
  XmlString& SetDouble(double value, int decimals, bool fixed);
  XmlString& SetInt(long value);
  // The leading number of the text (C locale); the fallback when there is none.
  double GetDouble(double fallback = 0.0) const;

  friend bool operator==(const XmlString& a, const XmlString& b) { return a.text_ == b.text_; }
  friend bool operator==(const XmlString& a, const char* b) { return a.text_ == OString(b); }

private:
  OString text_;
};

// A print-ticket or capabilities document (copying copies the whole tree).
class XmlDocument {
public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument& other);
  XmlDocument& operator=(const XmlDocument& other);
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;

  // False when the text is not well-formed XML (the document is then empty).
  bool Parse(const OString& xml);
  // The document as UTF-8 XML text; pretty: one element a line, indented.
  std::string ToXml(bool pretty = false) const;
  bool IsEmpty() const;

  tinyxml2::XMLDocument& Doc() { return *doc_; }
  const tinyxml2::XMLDocument& Doc() const { return *doc_; }

private:
  std::unique_ptr<tinyxml2::XMLDocument> doc_;
};

// Reads a request document (the framework hands it to metadata queries).
class XmlReader {
public:
  explicit XmlReader(const XmlDocument* document) : document_(document) {}
  const XmlDocument* GetDocument() const { return document_; }

private:
  const XmlDocument* document_;
};

// Name scope of a written name: 1 print-schema keyword ("psk:"), 2 framework ("psf:"), 3 the
// driver's private namespace ("ns0000:"). Node target: 1 capabilities, 2 ticket, 3 both; kept as a
// "target" attribute on features.
class XmlWriter {
public:
  explicit XmlWriter(XmlDocument* out);

  void AddFeature(const XmlString& name, int nameScope, int nodeTarget);
  void AddOption(const XmlString& name, int nameScope);
  void AddProperty(const XmlString& name, int nameScope);
  void AddValue(long value, int nameScope);
  void AddValue(const XmlString& value, int nameScope);
  // Each closes the innermost open element of its kind; an empty name closes whatever name it has.
  void CloseProperty(const XmlString& name);
  void CloseOption(const XmlString& name);
  void CloseFeature(const XmlString& name);

private:
  tinyxml2::XMLElement* Open(const char* element, const XmlString& name, int nameScope);
  void Close(const char* element, const XmlString& name);

  XmlDocument* out_;
  std::vector<tinyxml2::XMLElement*> open_;
};

class XmlDocumentTools {
public:
  // An empty print ticket: the root element with the print-schema namespaces, version 1.
  static XmlDocument CreateDefaultPrintTicketDocument();
};

class DriverTools {
public:
  static XmlString OStringToXmlString(const OString& text) { return XmlString(text); }
  // A stock name as an XML name: letters, digits, '_', '-' and '.' stay, every other character
  // becomes '_', a leading digit, '-' or '.' gets a '_' before it, an empty name becomes "_";
  // withScope puts the private prefix "ns0000:" in front.
  static XmlString FormatStockNameForXml(const XmlString& name, bool withScope);
};

// Named values of a print-ticket request.
class PropertyBag {
public:
  void SetInt(const OString& key, long value) { values_[key] = value; }
  void SetString(const OString& key, const OString& value) { values_[key] = value; }
  bool Has(const OString& key) const { return values_.count(key) != 0; }
  // The integer under the key (a text is read as a decimal number); the fallback otherwise.
  long GetInt(const OString& key, long fallback) const;
  OString GetString(const OString& key, const OString& fallback) const;

private:
  std::map<OString, std::variant<long, OString>> values_;
};

// A value with limits, a step and a default, as range controls keep it.
template <typename T>
class PrintTicketRange_Base {
public:
  void SetMinValue(T v) { min_ = v; }
  void SetMaxValue(T v) { max_ = v; }
  void SetStepValue(T v) { step_ = v; }
  void SetDefaultValue(T v) { default_ = v; }
  void SetCurrentValue(T v) { current_ = v; }
  T GetMinValue() const { return min_; }
  T GetMaxValue() const { return max_; }
  T GetStepValue() const { return step_; }
  T GetDefaultValue() const { return default_; }
  T GetCurrentValue() const { return current_; }
  bool IsInRange(T v) const { return !(v < min_) && !(max_ < v); }
  T Clamp(T v) const { return v < min_ ? min_ : (max_ < v ? max_ : v); }

private:
  T min_{};
  T max_{};
  T step_{};
  T default_{};
  T current_{};
};

// A length value of a measurement control, kept in microns, shown in the internal unit. Type 4
// keeps a plain number in the setting's own units instead (Value, ValueRange; no microns, no unit
// text), shown with one decimal and taken as a number.
class PrintTicketMeasurement {
public:
  static constexpr int PlainNumberType = 4;
  void SetInternalMeasurementType(int type) { type_ = type; }
  int GetInternalMeasurementType() const { return type_; }
  bool IsPlainNumber() const { return type_ == PlainNumberType; }
  void SetValue(double value) { value_ = value; }
  double GetValue() const { return value_; }
  PrintTicketRange_Base<double>& ValueRange() { return valueRange_; }
  const PrintTicketRange_Base<double>& ValueRange() const { return valueRange_; }
  void SetMicrons(long microns) { microns_ = microns; }
  long GetMicrons() const { return microns_; }
  PrintTicketRange_Base<long>& Range() { return range_; }
  const PrintTicketRange_Base<long>& Range() const { return range_; }

private:
  int type_ = 0;
  long microns_ = 0;
  PrintTicketRange_Base<long> range_;
  double value_ = 0;
  PrintTicketRange_Base<double> valueRange_;
};

}  // namespace Korvane::PrintTicketLib

#pragma GCC visibility pop
