// The framework's rendering device. The framework drives it through the virtual operations
// below (declared in the framework's slot order; unnamed slots are reservedNN()) for every job:
// InitJob, StartJob; per page StartPage, PreparePage, the drawing calls, Phase(-2), EndPage;
// EndJob. A family's extdev derives from it, turns drawing calls into fields (AddField) and at
// the page end runs them through numbered phases (Phase) before freeing them (ClearFields).
// Output goes to the device's stream, framed into units by Monitor_StartPage/Monitor_EndPage.
#pragma once
#include <cstdint>

#include "korvane/win32.h"
#include "korvane/driver_core/OString.h"
#include "korvane/driver_core/PrinterModel.h"
#include "korvane/driver_core/Stock.h"
#include "korvane/driver_core/prtconfig.h"
#include "korvane/driver_core/prtstream.h"
#include "korvane/print_base/prtfield.h"

class TextData;
class BarcodeData1D;
class BarcodeData2D;
struct SBITMAP;
struct UTLineData;
struct UTBoxData;
class FontMetrics;
class FontManager;
class DriverLayer_Win32;
class FieldData;

// A font-download notice: Step 1 opens a download, 3 is a download in one go, 4 closes one.
struct UTDownloadedFontInfo {
  std::uint16_t Step = 0;
  std::uint32_t Flags = 0;
};

class prtdev {
public:
  // How the framework clips text that does not fit.
  enum TextClipEnum {
    TextClip_None = 0,
    TextClip_Raster = 1,  // clip to the printer's raster
    TextClip_Page = 2,
  };

  explicit prtdev(PrinterModel* model);
  prtdev(const prtdev&) = delete;
  prtdev& operator=(const prtdev&) = delete;

  virtual ~prtdev();                                                     // 0
  virtual void* GetExtensionData();                                      // 1
  virtual void reserved02();                                             // 2
  virtual void CreatePrtConfigDependencies();                            // 3
  virtual void DeleteThis();                                             // 4
  virtual void reserved05();                                             // 5
  virtual void reserved06();                                             // 6
  virtual void reserved07();                                             // 7
  virtual void InitJob();                                                // 8
  virtual void reserved09();                                             // 9
  virtual void StartJob();                                               // 10
  virtual void StartPage();                                              // 11
  virtual void PreparePage();                                            // 12
  virtual void EndPage();                                                // 13: base frees the fields
  virtual void EndJob();                                                 // 14: base ends the output
  virtual void DrawLine(const UTLineData& line);                         // 15
  virtual void DrawBox(const UTBoxData& box);                            // 16
  virtual void reserved17();                                             // 17
  virtual void reserved18();                                             // 18
  virtual void Draw(SBITMAP& bitmap);                                    // 19
  virtual void Draw(const TextData& text);                               // 20
  virtual void reserved21();                                             // 21
  virtual void reserved22();                                             // 22
  virtual void Draw(const BarcodeData2D& barcode);                       // 23
  virtual void Draw(const BarcodeData1D& barcode);                       // 24
  virtual void reserved25();                                             // 25
  virtual void reserved26();                                             // 26
  virtual void reserved27();                                             // 27
  virtual void reserved28();                                             // 28
  virtual void reserved29();                                             // 29
  virtual long VerifyOptimizations(long value);                          // 30
  virtual void reserved31();                                             // 31
  virtual void ClearOptimizations();                                     // 32
  virtual void reserved33();                                             // 33
  virtual void reserved34();                                             // 34
  virtual void reserved35();                                             // 35
  virtual void reserved36();                                             // 36
  virtual void DownloadFont(const UTDownloadedFontInfo& info);           // 37
  virtual void DownloadFontData(const void* data, unsigned long size);   // 38: base writes the bytes
  virtual void reserved39();                                             // 39
  virtual void reserved40();                                             // 40
  virtual void reserved41();                                             // 41
  virtual void reserved42();                                             // 42
  virtual void reserved43();                                             // 43
  virtual void reserved44();                                             // 44
  virtual TextClipEnum GetTextClippingType();                            // 45
  virtual bool AllowFontForRaster(const FontMetrics* font);              // 46
  virtual FontMetrics* GetLargestAllowableFontForRaster(FontManager* fonts);  // 47

  // Fields: AddField hands the device a field made on its field collection; Phase calls every
  // field's Phase(n) in the order of adding; ClearFields deletes them all.
  void AddField(prtfield* field, int flags);
  void ClearFields();
  void Phase(int phase, int flags);

  // The job-configuration record (the family's record from byte 0, its extconfig part from
  // byte 1024). Made on first use through the configuration callbacks (slot 3 installs them);
  // never null.
  prtconfig* get_cfg();
  // Replaces the record with a copy of the given one (made through CreateExtConfig).
  void SetConfig(const prtconfig* copyFrom);

  // The type of the page being drawn (set by the framework per page).
  int page_type() const { return m_PageType; }
  void SetPageType(int type) { m_PageType = type; }

  // The stock the job prints on: the job's stock name, or the model's current stock. The
  // metrics come from the stock the model builds for that name (empty when it builds none).
  const StockMetrics& GetStockMetrics();
  const OString& GetStockName() const;
  void SetStockName(const OString& name);
  int GetPrintableHeight() { return GetStockMetrics().GetPageHeight(); }
  int GetPrinterPageWidth() { return GetStockMetrics().GetPageWidth(); }

  // Output units: everything written between Monitor_StartPage and Monitor_EndPage reaches the
  // stream's unit sink as one buffer. labels is a count some families pass along.
  void Monitor_StartPage(int labels);
  void Monitor_EndPage();
  void Monitor_EndJob();

  // True for a job whose serial count gives more than one value per copy.
  bool IsSerialized() const { return m_Serialized; }
  void SetSerialized(bool serialized) { m_Serialized = serialized; }

  PrinterModel* GetModel() const { return m_pModel; }
  // Binds the stream to this device, its model and its stock (the framework does this before
  // a job; Monitor_StartPage does it too when the stream is not bound yet).
  void AttachStream();

  // Framework data the modules read directly.
  FieldCollection* m_pFieldCollection;
  prtstream* m_pStream = nullptr;
  PrtConfigDependencies* m_pConfigDependencies = nullptr;  // owned; deleted with the device
  OString m_DocumentName;
  std::uint32_t m_Copies = 1;
  std::uint32_t m_Prescaler = 0;
  std::uint32_t m_SerialCount = 1;
  std::uint8_t m_BatchFlags[2] = {0, 0};  // either set: the job's batch count is suppressed
  DriverLayer_Win32* m_pDriverLayer = nullptr;
  PrinterModel* m_pModel;
  void* m_pStreamContext = nullptr;  // cleared when a module installs its own stream

private:
  void ReleaseConfigRecord();

  prtconfig* m_pConfig = nullptr;
  bool m_ConfigFromDeps = false;
  int m_PageType = 0;
  bool m_Serialized = false;
  OString m_StockName;
  StockMetrics m_StockMetrics;
  bool m_StockMetricsValid = false;
};
