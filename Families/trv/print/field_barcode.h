// The TRV barcode field, for 1D and 2D barcode drawing calls. A barcode becomes an "mrc"
// element (with an "hrc" for its human-readable text) and a "MrcCreator" transform that tells
// the printer how to encode the field's data: code type, check-digit method, bar ratio,
// error-correction level and quiet zones.
#pragma once
#include <cstdint>

#include "TrvFieldData.h"
#include "korvane/print_base/FormatCode128.h"
#include "korvane/print_base/prtfield_barcode.h"

class extdev;
class extstream;
class TrvOMrc;
class TrvOOutputElement;

class field_barcode : public prtfield_barcode {
public:
  // A 1D barcode: the printer's code type, check-digit method and ratio from the symbology;
  // implausible bar and space ratios are reported to the device's event log.
  field_barcode(const BarcodeData1D& data, FieldCollection* collection, extdev* device);
  // A 2D barcode: the code type and error-correction level of the symbology.
  field_barcode(const BarcodeData2D& data, FieldCollection* collection, extdev* device);
  ~field_barcode() override;                // 0
  void Phase(int phase) override;           // 1
  LONG GetY() const override;               // 9: 6 dots higher for a half-turned barcode with text
  LONG GetHeight() const override;          // 10: 6 dots taller with text
  // The device that made the field (not owned); the field reaches it only through its getters.
  extdev* Device() const { return m_Device; }

  ExtFieldData m_FieldData;
  FormatCode128 m_Encoder;
  OString m_Name;
  OString m_Ratio;              // written only when not empty
  int m_CodeType = -1;
  int m_CheckDigitMethod = 0;   // 1D only
  bool m_PostalFlag = false;    // the code type follows the data length at output
  bool m_OptionFlag = false;
  int m_EccReference = -1;
  int m_EccLevel = -1;          // 2D only

  // The extra size of the human-readable text, in dots.
  static constexpr int HumanReadableDots = 6;

private:
  extdev* m_Device;
};

// The warnings the 1D constructor logs for implausible ratios.
extern const char* const TrvInvalidBarRatioWarning;    // "field_barcode::field_barcode: Invalid bar ratio"
extern const char* const TrvInvalidSpaceRatioWarning;  // "field_barcode::field_barcode: Invalid space ratio"

// Phase -2 for Code 128: every sub-string that is not from an external source gets the
// printer's Code 128 text with its start, switch and function-code markers.
void PrepareCode128(field_barcode& field);
// Phase -1: the mrc element, its hrc, the MrcCreator and the field's contents.
void BuildBarcodeElements(field_barcode& field, extstream& stream);
// Copies position, size, rotation and appearance of the mrc into an output element.
void CopyBarcodeProperties(TrvOOutputElement& output, const TrvOMrc& mrc);
