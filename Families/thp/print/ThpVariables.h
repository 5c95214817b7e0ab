// THP variables: the field data and sub-strings of text and barcode fields, and the variable
// definitions a page's variables section carries: a prompted value (",VarPrompt="), a serial
// number (",VarSeq=") and a clock (",VarRtc="). Items refer to a variable as "{VarField" + n +
// "}"; n comes from the stream's VariableCounter, which runs over the whole job.
#pragma once
#include <cstdint>

#include "korvane/driver_core/OString.h"
#include "korvane/print_base/FieldData.h"

class extdev;
class extstream;

class ExtFieldData : public FieldData {
public:
  ExtFieldData() = default;
  ~ExtFieldData() override;                    // slot 0
  OString GetData() const override;            // slot 1
  OString GetPrintData() const override;       // slot 2
  void ParseData() override;                   // slot 3
  bool IsPCTData() const override;             // slot 4: prompted data
  bool IsRTCData() const override;             // slot 5: clock data
  void AddSubString(OString text) override;    // slot 6: an ExtFieldSubString; empty text adds nothing

  // The sub-string pass of that number over the sub-strings in order: -2 numbers the clocks and
  // builds their definitions, 2 writes the definitions, 3 sums the printed length; other passes
  // do nothing.
  void RunSubStringPass(extdev& device, int pass);

  // Printed characters summed by pass 3 (64 bits: the sum of many long texts stays exact).
  std::int64_t PrintedLength = 0;
};

class ExtFieldSubString : public FieldSubString {
public:
  ExtFieldSubString() = default;
  ~ExtFieldSubString() override;

  OString Definition;              // the ",VarRtc=" definition of a clock sub-string
  ExtFieldData* Owner = nullptr;   // the field data that made it; not owned
};

// "VarField" + n.
OString VarFieldName(std::uint32_t n);

// A clock format in the printer's tokens and the width it prints.
struct RtcFormat {
  OString format;
  std::int32_t width = 0;
};
RtcFormat ConvertRtcFormat(const ClockData& clock);

// The clock offset a definition carries: the first of years (unit 0), months (1), days (3),
// hours (4), minutes (5) that is not 0, else unit 5 with amount 0.
struct RtcOffset {
  int unit = 5;
  std::int32_t amount = 0;
};
RtcOffset SelectRtcOffset(const ClockData& clock);

// Builds the sub-string's ",VarRtc=" definition for variable n.
void WriteVarRtc(ExtFieldSubString& substring, std::uint32_t n);

// The start value of a serial number: the text's leading decimal number in the C locale
// (leading white space and one sign allowed, as the standard conversion takes them), 0 when it
// does not begin with one. A number outside 32 bits gives 0 and sets overflow.
std::int32_t SerialStartValue(const OString& text, bool& overflow);

// The ",VarSeq=" definition of a serialized text (textField) or barcode field, variable n.
void WriteVarSeq(extdev& device, const FieldData& data, bool textField, std::uint32_t n, const char* itemKind,
                 std::uint32_t itemNumber);

// The ",VarPrompt=" definition of a prompted field, variable n.
void WritePromptDefinition(extdev& device, const FieldData& data, std::uint32_t n, const char* itemKind,
                           std::uint32_t itemNumber);
