// Field data of a text or barcode drawing call: the field's text split into sub-strings (plain
// text, a counter or serial part, clock parts), the field's flag word and step, and the
// serialisation record of its counter. A drawing record carries a FieldDataDescription; FieldData::Set
// turns it into sub-strings through the module's AddSubString (slot 6).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "korvane/win32.h"
#include "korvane/driver_core/OString.h"

// Bits of the flag words of FieldData and FieldSubString.
constexpr DWORD FIELD_FLAG_COUNTER = 0x0004;     // a counter or serial part
constexpr DWORD FIELD_FLAG_CLOCK = 0x0008;       // a clock part (sub-strings only)
constexpr DWORD FIELD_FLAG_CONCATENATE = 0x2000; // contents always joined, even a single one

// Alphabet kinds of a counter (the 16-bit kind word of the serialisation record).
constexpr WORD SERIAL_ALPHABET_DECIMAL = 0;
constexpr WORD SERIAL_ALPHABET_LETTERS = 1;
constexpr WORD SERIAL_ALPHABET_ALPHANUMERIC = 2;
constexpr WORD SERIAL_ALPHABET_HEXADECIMAL = 3;
constexpr WORD SERIAL_ALPHABET_OWN = 4;

// A clock part: the format ("%" + optional flag "#" or "1" + letter codes, and literal text)
// and an offset from the current time.
class ClockData {
public:
  OString Format;
  LONG Years = 0;
  LONG Months = 0;
  LONG Days = 0;
  LONG Hours = 0;
  LONG Minutes = 0;
  LONG Seconds = 0;

  // True when any of the six offsets is not zero.
  bool IsOffset() const;
};

// One part of a field's description, as a drawing record carries it.
struct FieldPartDescription {
  enum class Kind { Text, Counter, Clock };

  Kind kind = Kind::Text;
  // Text: the text. Counter: its start value. Clock: its format.
  OString text;
  // The part's text comes from outside the job (a prompt or a data source).
  bool external = false;

  // Counter parts.
  LONG step = 1;
  WORD alphabet = SERIAL_ALPHABET_DECIMAL;
  OString ownAlphabet;   // the letters of SERIAL_ALPHABET_OWN
  bool leadingZeros = false;
  OString endValue;      // empty: no end value

  // Clock parts: offsets from the current time.
  LONG years = 0, months = 0, days = 0, hours = 0, minutes = 0, seconds = 0;

  static FieldPartDescription Text(OString text) {
    FieldPartDescription p;
    p.text = std::move(text);
    return p;
  }
  static FieldPartDescription Counter(OString start, LONG step = 1, WORD alphabet = SERIAL_ALPHABET_DECIMAL,
                               bool leadingZeros = false) {
    FieldPartDescription p;
    p.kind = Kind::Counter;
    p.text = std::move(start);
    p.step = step;
    p.alphabet = alphabet;
    p.leadingZeros = leadingZeros;
    return p;
  }
  static FieldPartDescription Clock(OString format) {
    FieldPartDescription p;
    p.kind = Kind::Clock;
    p.text = std::move(format);
    return p;
  }
};

// The description of a field's data.
struct FieldDataDescription {
  std::vector<FieldPartDescription> parts;
  DWORD flags = 0;        // further field flags, e.g. FIELD_FLAG_CONCATENATE
  bool prompted = false;  // the operator is asked for the data at print time

  // A description of one plain text part (nothing for an empty text).
  static FieldDataDescription PlainText(const OString& text) {
    FieldDataDescription s;
    if (!text.IsEmpty()) s.parts.push_back(FieldPartDescription::Text(text));
    return s;
  }
};

// The serialisation record of a counter, laid out as bytes:
//   0 u16 record size, 2 u16 alphabet kind, 4 u8 flags (bit 0 leading zeros / fixed width,
//   bit 1 end value given), 5 u8 0, 6 u16 position of the own alphabet's text, 8 u16 position of
//   the end value's text (0 = absent); the texts follow as zero-terminated UTF-16 units.
class SerializationParameters {
public:
  static constexpr BYTE FLAG_LEADING_ZEROS = 0x01;
  static constexpr BYTE FLAG_END_VALUE = 0x02;

  SerializationParameters(WORD kind, bool leadingZeros, const OString& ownAlphabet, const OString& endValue);

  WORD GetKind() const { return GetWord(2); }
  BYTE GetFlags() const { return GetByte(4); }
  bool LeadingZeros() const { return (GetFlags() & FLAG_LEADING_ZEROS) != 0; }
  bool HasEndValue() const { return (GetFlags() & FLAG_END_VALUE) != 0; }
  OString GetOwnAlphabet() const { return TextAt(GetWord(6)); }
  OString GetEndValue() const { return TextAt(GetWord(8)); }

  // Raw access; out-of-range reads give 0.
  WORD GetWord(std::size_t offset) const;
  BYTE GetByte(std::size_t offset) const;
  const BYTE* GetBytes() const { return bytes_.data(); }
  std::size_t GetSize() const { return bytes_.size(); }

private:
  OString TextAt(std::size_t offset) const;
  std::vector<BYTE> bytes_;
};

// One sub-string of a field. The module derives its own class and makes them in AddSubString.
class FieldSubString {
public:
  FieldSubString() = default;
  virtual ~FieldSubString();  // slot 0
  FieldSubString(const FieldSubString&) = delete;
  FieldSubString& operator=(const FieldSubString&) = delete;

  // Run in phase -2: the print text becomes the source text; a clock part prints the current
  // local time, shifted by its offset, in its format.
  void Init();
  bool IsExternalSource() const { return m_External; }
  ClockData* GetClock() const { return m_Clock.get(); }

  DWORD m_Flags = 0;
  LONG m_Step = 0;
  OString m_Text;       // the source text given to AddSubString
  OString m_PrintText;  // the current text; Set starts it as the source text
  std::unique_ptr<ClockData> m_Clock;  // clock parts only
  bool m_External = false;
};

// The owning array of a field's sub-strings.
class FieldSubStringArray {
public:
  int GetSize() const { return static_cast<int>(items_.size()); }
  int GetCount() const { return GetSize(); }
  FieldSubString* GetAt(int index) const {
    return index >= 0 && index < GetSize() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
  }
  FieldSubString* operator[](int index) const { return GetAt(index); }
  // Takes ownership.
  void Add(FieldSubString* item) { items_.emplace_back(item); }
  void RemoveAll() { items_.clear(); }

  class iterator {
  public:
    explicit iterator(std::vector<std::unique_ptr<FieldSubString>>::const_iterator it) : it_(it) {}
    FieldSubString* operator*() const { return it_->get(); }
    iterator& operator++() { ++it_; return *this; }
    bool operator!=(const iterator& o) const { return it_ != o.it_; }
    bool operator==(const iterator& o) const { return it_ == o.it_; }
  private:
    std::vector<std::unique_ptr<FieldSubString>>::const_iterator it_;
  };
  iterator begin() const { return iterator(items_.begin()); }
  iterator end() const { return iterator(items_.end()); }

private:
  std::vector<std::unique_ptr<FieldSubString>> items_;
};

class FieldData {
public:
  FieldData() = default;
  virtual ~FieldData();                          // slot 0
  virtual OString GetData() const;               // slot 1
  virtual OString GetPrintData() const;          // slot 2
  virtual void ParseData();                      // slot 3
  virtual bool IsPCTData() const;                // slot 4
  virtual bool IsRTCData() const;                // slot 5
  virtual void AddSubString(OString text);       // slot 6

  FieldData(const FieldData&) = delete;
  FieldData& operator=(const FieldData&) = delete;

  // Builds the sub-strings from the description: the flag word takes the description's flags
  // and the step that of its first counter part; every part's text goes through AddSubString,
  // and a part that was added then gets its kind bit, its clock and its external mark. Bit 4 is
  // set on the field data after all parts are added, when a counter part was among them.
  void Set(const FieldDataDescription& description);
  // Binds to a field that carries a description (its drawing record's field data).
  template <class Field>
    requires requires(const Field* f) { f->GetFieldDataDescription(); }
  void Set(const Field* field) {
    if (field) Set(field->GetFieldDataDescription());
    else Set(FieldDataDescription{});
  }

  FieldSubStringArray& GetSubStrings() { return m_SubStrings; }
  const FieldSubStringArray& GetSubStrings() const { return m_SubStrings; }
  bool HasExternalSource() const;
  // The counter part's text (its start value); empty without a counter.
  OString GetSerializablePart() const;
  // The field's fixed text: its plain text parts joined in order.
  OString GetNonSerializablePart() const;
  // The counter's record; empty without a counter part.
  std::shared_ptr<SerializationParameters> GetSerializationParameters() const { return m_Serialization; }
  // Replaces the field's data; GetData and GetPrintData return it until the next Set.
  void SetData(const OString& text);

  DWORD m_Flags = 0;
  LONG m_Step = 0;
  FieldSubStringArray m_SubStrings;

protected:
  // The framework's own behaviour of slots 1 to 5.
  OString NewGetData() const;       // the sub-strings' source texts joined
  OString NewGetPrintData() const;  // the sub-strings' print texts joined
  void NewParseData();              // builds the sub-strings again from the description
  bool NewIsPCTData() const;        // the description is prompted
  bool NewIsRTCData() const;        // a sub-string is a clock part

private:
  FieldDataDescription description_;
  std::shared_ptr<SerializationParameters> m_Serialization;
  OString m_SetData;
  bool m_HasSetData = false;
};
