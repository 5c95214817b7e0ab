// The THP rendering device. For every page of a job it writes one design command: the design
// header when the page starts, and when the page ends the job counts, the page's items, its
// variables and the settings block, followed by a status request. Drawing calls become fields
// (ThpFields.h), which write their items and variables in the trailer's passes.
#pragma once
#include <cstdint>

#include "extconfig.h"
#include "extstream.h"

#include "korvane/driver_core/OString.h"
#include "korvane/print_base/prtdev.h"

class extdev : public prtdev {
public:
  // The passes of the page trailer, in this order (the framework runs -2, the counting pass,
  // before the page end).
  static constexpr int PhaseCount = -2;
  static constexpr int PhaseMeasure = 3;
  static constexpr int PhaseItems = 1;
  static constexpr int PhaseVariables = 2;

  explicit extdev(PrinterModel* model);
  ~extdev() override;                                    // 0

  void* GetExtensionData() override;                     // 1
  void CreatePrtConfigDependencies() override;           // 3
  void DeleteThis() override;                            // 4
  void InitJob() override;                               // 8
  void StartJob() override;                              // 10
  void StartPage() override;                             // 11
  void PreparePage() override;                           // 12
  void EndPage() override;                               // 13
  void EndJob() override;                                // 14
  void DrawLine(const UTLineData& line) override;        // 15
  void DrawBox(const UTBoxData& box) override;           // 16
  void Draw(SBITMAP& bitmap) override;                   // 19
  void Draw(const TextData& text) override;              // 20
  void Draw(const BarcodeData2D& barcode) override;      // 23
  void Draw(const BarcodeData1D& barcode) override;      // 24
  long VerifyOptimizations(long value) override;         // 30
  void ClearOptimizations() override;                    // 32

  // The rest of the page's design command and the status request (inside the page end's unit).
  void WritePageTrailer();

  extstream& GetStream() { return stream; }
  // The job configuration with its THP fields.
  extconfig& GetConfig();
  const OString& GetDesignName() const { return DesignName; }
  // The labels a page prints: copies × serial count when serialized, else copies.
  std::uint64_t GetLabelCount() const;
  // A warning in the framework's event log (when the driver layer has one and warnings are on).
  void LogWarning(const OString& text);
  // "THP design \"NAME.Design\", " + what: the start of a warning about the current design.
  OString WarningPrefix() const;

private:
  extstream stream;
  std::uint64_t ExtensionWord = 0;
  OString DesignName;
};

// The design name of a document name: "Unknown" for a name without parts, the whole name when
// it has no dot, otherwise the parts but the last joined with "_" ("a.b.c" gives "a_b").
OString ThpDesignNameFromDocument(const OString& documentName);

// The job counts of the page trailer: the batch text ("0" when suppressed, else the stream's
// batch tag of total), ",", the copies tag of copiesPerValue, ",1".
void WriteJobCounts(extstream& stream, std::uint64_t total, std::uint64_t copiesPerValue, bool suppressed);
