// The TRV rendering device. The framework drives it through prtdev's virtual operations for
// every print job; it turns drawing calls into fields and, at the end of the first page of the
// job, runs the fields through a fixed sequence of phases, builds one label document from them
// and writes it, with the image files and the select commands, to its stream.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "TrvElement.h"
#include "TrvOLayout.h"
#include "extconfig.h"
#include "extstream.h"

#include "korvane/print_base/prtdev.h"

class OEventLog;
class TrvObjectSingletons;

// Running numbers the fields use to name what they make; all 1 at the start of every job.
struct TrvNameCounters {
  std::uint32_t counter = 1;    // counter numbers
  std::uint32_t contentId = 1;  // content ids
  std::uint32_t barcode = 1;    // "Barcode %d"
  std::uint32_t text = 1;       // "Text %d"
  std::uint32_t clock = 1;      // "Clock %d"
};

// The model's fonts for one stock, as the text fields choose from them.
struct TrvStockFonts {
  OString stock;
  std::vector<PrinterModelFont> fonts;
  OString defaultFace;
  bool valid = false;
};

// What a 2D barcode drawing sets on its field (see extdev::Make2DBarcodeSettings).
struct Trv2DBarcodeSettings {
  OString name;            // "Barcode %d"
  int codeType = -1;       // 71 (symbology 16) or 58 (symbology 18); -1 otherwise
  bool optionFlag = false; // symbology 16: the record's option word is non-zero
  int eccLevel = -1;       // symbology 18: L 0, M 1, Q 2, H 3; -1 for any other letter
};

class extdev : public prtdev {
public:
  using ContentIdRecorderFn = std::function<void(ContentIdNumber)>;
  using OutputElementInitializerFn = std::function<void(const std::shared_ptr<TrvOOutputElement>&)>;

  // The phases the page end runs, in this order (the framework runs -2 before the page end).
  static constexpr int PhaseImageFiles = -31;
  static constexpr int PhaseTextPosition = 4;
  static constexpr int PhaseExtent = 1;
  static constexpr int PhaseOffPage = 2;
  static constexpr int PhaseImages = 3;
  static constexpr int PhaseElements = -1;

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
  TextClipEnum GetTextClippingType() override;                           // 45
  bool AllowFontForRaster(const FontMetrics* font) override;             // 46
  FontMetrics* GetLargestAllowableFontForRaster(FontManager* fonts) override;  // 47

  // For the fields and the content builder.
  void AddLabelElement(const TrvElementHandle& element, int zOrder);
  void AddContent(const TrvElementHandle& content);
  void AddContent(TrvElementHandle&& content);
  ContentIdRecorderFn GetContentIdRecorder() const;
  std::shared_ptr<TrvObjectSingletons> GetObjectSingletons() const;
  std::shared_ptr<OEventLog> GetEventLog() const;

  // Every label element keeps this as its context: the address of the DriverLayer member.
  TrvElementContext GetElementContext() { return &DriverLayer; }
  extstream& GetStream() { return stream; }
  TrvOLayout* GetLayout() const { return layout.get(); }
  const std::shared_ptr<TrvOCompositeElement>& GetCompositeElement() const { return compositeElement; }
  const std::vector<TrvElementHandle>& GetContents() const { return contents; }
  // The job configuration with its TRV fields.
  extconfig& GetConfig();
  // The raster dot count of the current stock (0 when its raster name does not parse).
  int GetRasterDots();

  // The model's fonts for a stock, read from the model once per job and stock: every text field
  // of a page asks for them.
  const TrvStockFonts& GetStockFonts(const OString& stockName);

  // The name, code type, option flag and ECC level of a 2D barcode drawing; takes the next
  // barcode number.
  Trv2DBarcodeSettings Make2DBarcodeSettings(const BarcodeData2D& data);

  // The job's running numbers (the fields take the next ones), its label name and its page.
  TrvNameCounters& GetNameCounters() { return NameCounters; }
  const TrvNameCounters& GetNameCounters() const { return NameCounters; }
  const OString& GetLabelName() const { return LabelName; }
  std::int32_t GetPageCounter() const { return PageCounter; }
  // What a field's content builder reports to (set for one field's build, then emptied).
  void SetContentIdRecorder(ContentIdRecorderFn recorder) { ContentIdRecorder = std::move(recorder); }
  const OutputElementInitializerFn& GetOutputElementInitializer() const { return OutputElementInitializer; }
  void SetOutputElementInitializer(OutputElementInitializerFn initializer) {
    OutputElementInitializer = std::move(initializer);
  }
  void SetCompositeElement(std::shared_ptr<TrvOCompositeElement> element) { compositeElement = std::move(element); }

private:
  extstream stream;
  std::int32_t PageCounter = 1;
  OString LabelName;
  std::uint64_t ExtensionWord = 0;
  DriverLayer_Win32* DriverLayer = nullptr;
  std::unique_ptr<TrvOLayout> layout;
  std::shared_ptr<TrvOCompositeElement> compositeElement;
  std::vector<TrvElementHandle> contents;
  TrvNameCounters NameCounters;
  ContentIdRecorderFn ContentIdRecorder;
  OutputElementInitializerFn OutputElementInitializer;
  std::shared_ptr<TrvObjectSingletons> singletons;
  TrvStockFonts stockFonts;
};

// The label name of a document name: the name without its last dot-separated part ("a.b.c"
// gives "a.b"; a name without a dot is taken whole; an empty one gives "Unknown"). The name
// becomes a file name in the printer's label store, so "\", "/" and ":" are replaced by "_".
OString TrvLabelNameFromDocument(const OString& documentName);

// The shift in dots that brings a label which sticks out of the raster by a little back onto
// it: minY and maxY are the page's field extent, rasterDots the raster's dot count.
std::int32_t TrvComputeVerticalOffset(std::int32_t minY, std::int32_t maxY, int rasterDots);

// Fills the device's current layout from its stock and job configuration and sets its
// composite element.
void BuildLayout(extdev& device);
