// The TRV field data and sub-strings, and the field-content builder: it turns one field's data
// into content elements during the output phase and reports to the field, through the device's
// content-id recorder, the content id that the field's printed element names. Fixed text becomes
// static contents, clock parts clock contents, and a field with a counter a "Counter" transform
// with its reset, update and data-route companions and a roll-over output element. Several
// contents of one field are joined by a "Concatenator" transform.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "TrvContent.h"
#include "korvane/print_base/FieldData.h"

class extdev;
class TrvOOutputElement;

using TrvContentIdRecorder = std::function<void(ContentIdNumber)>;
using TrvOutputElementInitializer = std::function<void(const std::shared_ptr<TrvOOutputElement>&)>;

class ExtFieldData : public FieldData {
public:
  ExtFieldData() = default;
  ~ExtFieldData() override;                    // slot 0
  OString GetData() const override;            // slot 1
  OString GetPrintData() const override;       // slot 2
  void ParseData() override;                   // slot 3
  bool IsPCTData() const override;             // slot 4: false
  bool IsRTCData() const override;             // slot 5
  void AddSubString(OString text) override;    // slot 6: an ExtFieldSubString; empty text adds nothing

  // The smallest number of digits of a numeric counter without leading zeros.
  std::uint32_t m_MinimumCounterWidth = 8;
  // Characters the field prints, summed over its sub-strings in phase 4.
  std::uint32_t m_PrintedLength = 0;
  // The content ids made for this field, in the order made.
  std::vector<std::uint32_t> m_ContentIds;
};

class ExtFieldSubString : public FieldSubString {
public:
  ExtFieldSubString() = default;
  ~ExtFieldSubString() override;

  ExtFieldData* m_Owner = nullptr;  // the field data that made it; not owned
};

// Per-phase sub-string work, for every sub-string in order: -2 Init, -1 its content, 4 its
// printed length; any other phase does nothing.
void ForEachSubString(ExtFieldData& data, extdev& device, int phase);
// Adds the sub-string's printed length to its owner's (a clock's converted length, otherwise
// the length of its source text); nothing without an owner.
void MeasureSubString(FieldSubString& substring);
// The content of one sub-string: a clock's contents, or a static content of its print text.
void BuildSubStringContent(FieldSubString& substring, extdev& device);

// The field-content builder. The device's content-id recorder and, for a field with a counter,
// its output-element initializer must be set.
void BuildFieldContent(ExtFieldData& data, extdev& device);
// The builder as a field runs it: the device's recorder and initializer are the given ones for
// the call and are emptied afterwards (the initializer first).
void BuildFieldContentWith(extdev& device, ExtFieldData& data, TrvContentIdRecorder recorder,
                           TrvOutputElementInitializer initializer);

// Joins the field's contents: with exactly one content id and without FIELD_FLAG_CONCATENATE
// the recorder gets that id and nothing is made; otherwise a new "Concatenator" whose inputs
// are the field's content ids, and the recorder gets its id.
std::shared_ptr<TrvOTransformContent> BuildConcatenator(ExtFieldData& data, extdev& device,
                                                        TrvContentIdRecorder recorder);

// The counter's roll-over output element, filled by the device's output-element initializer
// (calling it without one set throws std::bad_function_call).
std::shared_ptr<TrvOOutputElement> MakeRolloverOutput(extdev& device,
                                                      const std::shared_ptr<TrvOTransformContent>& counter);

// The fill character repeated in front of the text up to the width; a text as long as the width
// or longer comes back unchanged.
OString PadLeft(const OString& text, std::uint32_t width, char16_t fill);
