// A barcode of the page, linear or two-dimensional: a "CObjBarcode" object in the laser project
// whose parameters name the symbology in the laser's own numbering, followed by the "Clock"
// and "Counters" elements of its clock and counter parts.
#pragma once
#include <cstdint>

#include "LzrFieldData.h"

#include "korvane/print_base/prtfield_barcode.h"

class extdev;
class extstream;
class field_barcode;

// Appends a symbology's elements to "CObjBarcode".
using SymbologyWriterFn = void (*)(field_barcode& field, LZRXml::XmlString& node);

class field_barcode : public prtfield_barcode {
public:
  // Geometry in map units (the device converts the drawing records).
  field_barcode(const BarcodeData1D& data, FieldCollection* collection, extdev* device);
  field_barcode(const BarcodeData2D& data, FieldCollection* collection, extdev* device);
  ~field_barcode() override;
  // -2: sub-strings, Code 128 and DataMatrix data; -1: the object and its elements.
  void Phase(int phase) override;

  extdev* Device() const { return device_; }

  SymbologyWriterFn SymbologyWriter = nullptr;
  ExtFieldData FieldData_;
  std::int32_t CheckDigitCount = 0;
  std::int32_t EcLevel = 0;
  std::int32_t PdfRows = 0;
  std::int32_t PdfColumns = 0;
  std::int32_t BarHeight = 0;
  std::int32_t BarExtension = 0;
  bool PdfVariant = false;
  bool IsUccEan = false;
  float WidthFactor = 1.0f;
  float OffsetFraction = 0.0f;
  bool CheckDigitRequested = false;
  std::uint16_t AztecSizeMode = 0;
  std::uint16_t AztecSize = 0;
  bool Inverse = false;
  bool DataMatrixStartMode = false;
  std::uint16_t CompositeType = 0;
  std::uint16_t ErrorCorrection = 0;
  std::uint16_t DataMatrixSize = 0;
  std::uint16_t HanXinVersion = 0;
  std::uint16_t Mask = 0;
  std::uint16_t DataMatrixFormat = 0;
  extstream* Stream = nullptr;

private:
  void Bind();
  void Choose1DWriter();
  void Choose2DWriter();

  extdev* device_;
};

void AppendBarcodeObject(field_barcode& field);
std::unique_ptr<LZRXml::XmlString> WriteBaseDataElement(field_barcode& field, const OString& name);
std::unique_ptr<LZRXml::XmlString> WriteCObjBarcode(field_barcode& field, const OString& text, bool escape);
void PrepareCode128Data(field_barcode& field);
void PrepareDataMatrixData(field_barcode& field);
void SplitCompositeData(field_barcode& field);
std::uint16_t DataMatrixSizeIndex(int rows, int columns);

void WriteEan8Parameters(field_barcode& field, LZRXml::XmlString& node);
void WriteEan13Parameters(field_barcode& field, LZRXml::XmlString& node);
void WriteUpcAParameters(field_barcode& field, LZRXml::XmlString& node);
void WriteUpcEParameters(field_barcode& field, LZRXml::XmlString& node);
void WriteUccEan128Parameters(field_barcode& field, LZRXml::XmlString& node);
void WriteCompositeAndCheckDigit(field_barcode& field, LZRXml::XmlString& node, int symbology);
void WriteShortBarLength(field_barcode& field, LZRXml::XmlString& node);
void WritePdf417Parameters(field_barcode& field, LZRXml::XmlString& node);
void WriteDataMatrixParameters(field_barcode& field, LZRXml::XmlString& node);
void WriteQrParameters(field_barcode& field, LZRXml::XmlString& node);
void WriteCodablockFParameters(field_barcode& field, LZRXml::XmlString& node);
void WriteAztecParameters(field_barcode& field, LZRXml::XmlString& node);
void WriteHanXinParameters(field_barcode& field, LZRXml::XmlString& node);
void WriteCompositeLinearParameters(field_barcode& field, LZRXml::XmlString& node);
