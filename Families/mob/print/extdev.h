// The MOB rendering device. The framework drives it through prtdev's virtual operations for
// every print job; it turns drawing calls into fields and, at the end of the first page of the
// job, lets every field append its items to one message document, which it writes to its stream
// in one piece. Pages after the first produce no output.
#pragma once
#include <cstdint>

#include "SwimDocument.h"
#include "extconfig.h"
#include "extstream.h"

#include "korvane/print_base/prtdev.h"

class extdev : public prtdev {
public:
  // The pass the fields append their items in (the framework runs -2 before the page end).
  static constexpr int PassItems = -1;

  explicit extdev(PrinterModel* model);
  ~extdev() override;                                                    // 0

  void* GetExtensionData() override;                                     // 1
  void CreatePrtConfigDependencies() override;                           // 3
  void DeleteThis() override;                                            // 4
  void InitJob() override;                                               // 8
  void StartJob() override;                                              // 10
  void StartPage() override;                                             // 11
  void PreparePage() override;                                           // 12
  void EndPage() override;                                               // 13
  void EndJob() override;                                                // 14
  void Draw(SBITMAP& bitmap) override;                                   // 19
  void Draw(const TextData& text) override;                              // 20
  void Draw(const BarcodeData2D& barcode) override;                      // 23
  void Draw(const BarcodeData1D& barcode) override;                      // 24
  long VerifyOptimizations(long value) override;                         // 30
  void ClearOptimizations() override;                                    // 32
  void DownloadFont(const UTDownloadedFontInfo& info) override;          // 37
  void DownloadFontData(const void* data, unsigned long size) override;  // 38

  // For the fields.
  SwimDocument& GetDocument() { return MessageDocument; }
  extstream& GetStream() { return stream; }
  // The job configuration with its MOB fields.
  extconfig& GetConfig();
  // The next barcode number, 1 to 4 and round again; taken by linear barcodes and DataMatrix.
  std::uint8_t TakeBarcodeNumber();
  std::uint8_t GetBarcodeCounter() const { return BarcodeCounter; }
  std::int32_t GetPageCounter() const { return PageCounter; }

  // The message name of a document name: the name cut before its last "." unless that "." is
  // its first character.
  static OString MessageNameFromDocument(const OString& documentName);

private:
  extstream stream;
  std::uint8_t BarcodeCounter = 4;  // so that a document's first barcode gets 1
  SwimDocument MessageDocument;
  std::int32_t PageCounter = 1;
  std::uint32_t ExtensionWord = 0;
};
