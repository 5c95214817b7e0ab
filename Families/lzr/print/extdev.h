// The LZR rendering device. The framework drives it through prtdev's virtual operations; it
// turns drawing calls into fields and, at the end of the first printable page of the job,
// writes three units: the page's image uploads, the project lines ("SETXML " with the laser
// project document, "SAVEPROJECT") and, unless the job only stores, "LOADPROJECT" and
// "MARK START".
#pragma once
#include <cstdint>
#include <set>

#include "extconfig.h"
#include "extstream.h"

#include "korvane/print_base/prtdev.h"

class extdev : public prtdev {
public:
  // The phases of the page end (the framework runs -2 before it).
  static constexpr int PhaseUploads = -33;
  static constexpr int PhaseObjects = -1;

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
  void DrawLine(const UTLineData& line) override;                        // 15
  void DrawBox(const UTBoxData& box) override;                           // 16
  void Draw(SBITMAP& bitmap) override;                                   // 19
  void Draw(const TextData& text) override;                              // 20
  void Draw(const BarcodeData2D& barcode) override;                      // 23
  void Draw(const BarcodeData1D& barcode) override;                      // 24
  long VerifyOptimizations(long value) override;                         // 30
  void ClearOptimizations() override;                                    // 32
  void DownloadFont(const UTDownloadedFontInfo& info) override;          // 37
  void DownloadFontData(const void* data, unsigned long size) override;  // 38

  extstream& GetStream() { return stream; }
  // The job configuration with its LZR fields.
  extconfig& GetConfig();
  const OString& GetProjectName() const { return ProjectName; }
  std::int32_t GetPageCounter() const { return PageCounter; }
  // Dots along x or y as map units (the framework's records are in dots; barcodes, boxes and
  // lines are made in map units). Without a map resolution the value stays in dots.
  long MapX(long dots) const;
  long MapY(long dots) const;
  // A graphics file name not given before in this job: project name, "_", the CRC-16 of a new
  // GUID as four hex digits, ".bmp".
  OString NewGraphicsFileName(const OString& projectName);

private:
  void ValidateConfig();

  extstream stream;
  std::int32_t PageCounter = 1;
  OString ProjectName;
  OString UnusedName;
  std::uint64_t ExtensionWord = 0;
  std::set<OString> GraphicsFileNames;
};

// The project name of a document name: the name without its last dot-separated part ("a.b.c"
// gives "a.b"; a name without a dot is taken whole). The name is a path in the marker's store
// and the quoted argument of the store and load lines: double quotes, CR and LF are removed,
// "\", "/" and ":" become "_", and a name left empty or made only of dots is "Unknown".
OString LzrProjectNameFromDocument(const OString& documentName);
