// The MOB field data and sub-strings, and the sub-string writer the text and barcode items
// share: a plain part becomes a text field, a clock part the printer's clock elements.
#pragma once
#include "korvane/print_base/FieldData.h"

class SwimDocument;

class ExtFieldData : public FieldData {
public:
  ExtFieldData() = default;
  ~ExtFieldData() override;                  // 0
  OString GetData() const override;          // 1
  OString GetPrintData() const override;     // 2
  void ParseData() override;                 // 3
  bool IsPCTData() const override;           // 4: false
  bool IsRTCData() const override;           // 5
  // An ExtFieldSubString with the field data's flags and step; an empty text adds nothing.
  void AddSubString(OString text) override;  // 6

  // True when a sub-string is a clock part.
  bool HasClockPart() const;
};

class ExtFieldSubString : public FieldSubString {
public:
  ExtFieldSubString() = default;
  ~ExtFieldSubString() override;
};

// Pass -2: FieldSubString::Init. Pass -1: a text field with the print text, or for a clock part
// the expansion of its format. Other passes do nothing.
void WriteSubString(FieldSubString& substring, SwimDocument& document, int pass);
