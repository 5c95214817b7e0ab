// The LZR field data of texts and barcodes, and the laser project's "Counters" and "Clock"
// elements that carry a field's counter and clock parts. The marker fills them in itself: the
// object's text refers to them by name ("<CNT:Counter 0>", "<CLK_DD:Clock 0>").
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "LzrXml.h"

#include "korvane/print_base/FieldData.h"

class extstream;
class prtfield_text;

class ExtFieldSubString : public FieldSubString {
public:
  ~ExtFieldSubString() override;

  std::uint64_t Unused = 0;
  OString ClockName;  // set by WriteClockElement
};

class ExtFieldData : public FieldData {
public:
  ~ExtFieldData() override;
  OString GetData() const override;
  OString GetPrintData() const override;
  void ParseData() override;
  bool IsPCTData() const override;
  bool IsRTCData() const override;
  // A new ExtFieldSubString with the field data's flags and step; nothing for an empty text.
  void AddSubString(OString text) override;

  OString CounterName;  // set by WriteCounterElement
  bool MMyy = true;     // the model's month-year date form (barcodes set it)
};

// A clock format with its "%" codes replaced by the marker's placeholders (literal text
// escaped), and the number of characters it prints.
struct ClockTranslation {
  OString text;
  int width = 0;
};
ClockTranslation TranslateClockFormat(const ClockData& clock, const OString& clockName, bool dayOfWeekAsCode);

// The counter's value, width and mask rules (exposed for the tests).
struct CounterShape {
  OString value;      // V
  OString alphabet;   // empty: decimal
  bool lowerCase = false;
  int width = 1;
  bool blankLeading = false;
  OString rangeEnd;
};
CounterShape ShapeCounter(const FieldData& data, std::uint32_t serialCount);

// "Counters" with its "Counter"; names the counter ("Counter n") in the field data.
std::unique_ptr<LZRXml::XmlString> WriteCounterElement(ExtFieldData& data, extstream& stream, const OString& objectName);
// "Clock" of one clock part; names the clock ("Clock n") in the sub-string.
std::unique_ptr<LZRXml::XmlString> WriteClockElement(ExtFieldSubString& part, extstream& stream, const OString& objectName);
// One "Clock" per clock part of the field, in order.
std::vector<std::unique_ptr<LZRXml::XmlString>> WriteClockElements(ExtFieldData& data, extstream& stream,
                                                                   const OString& objectName);

// The number of characters a text prints with its clocks expanded; CJK fonts count ASCII
// characters and clock characters at the font's height-to-width ratio.
std::int32_t PrintedTextLength(const FieldData& data, const prtfield_text& field, bool dayOfWeekAsCode);

// The day-of-week choice of the device's job configuration.
bool DayOfWeekAsCode(const extstream& stream);
