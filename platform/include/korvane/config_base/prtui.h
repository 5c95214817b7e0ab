// The configuration side's user-interface object, base of every family's extui. The framework
// initialises it for a printer (init), asks it for pages, print-ticket controls, printer actions,
// fonts and print-ticket metadata, and reaches the printer through its output stream. Virtual
// operations are declared in slot order.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "korvane/config_base/NetworkPolicy.h"
#include "korvane/config_base/PrintTicketLib.h"
#include "korvane/config_base/Window.h"
#include "korvane/driver_core/DownloadedFontManager.h"
#include "korvane/driver_core/OString.h"
#include "korvane/driver_core/Stock.h"

// Framework classes are shared by every module in the process.
#pragma GCC visibility push(default)

class prtpage;
class prtconfig;
class prtstream;
class PrinterModel;
class SpoolerInterface_UI;
class PrintPropertyControlFactory;
struct PrtConfigDependencies;

// Limits of the framework's font cache.
struct CacheParameters {
  DWORD CacheSize = 0;
  DWORD Reserved1 = 0;
  DWORD MaxFonts = 0;
  DWORD Reserved2 = 0;
  DWORD MaxGlyphs = 0;
};

// How fonts are downloaded to the printer.
struct FontDownloadParameters {
  bool Enabled = false;
  WORD Options = 0;
  DWORD MaxFonts = 0;
  BYTE* Buffer = nullptr;
  DWORD BufferSize = 0;
  DWORD BufferUsed = 0;
  OStringArray Fonts;
  OString FileName;
};

using printer_action = int;

class prtui {
public:
  prtui();
  virtual void reserved00() {}                                                        // 0
  virtual void reserved01() {}                                                        // 1
  // Frees the control factory, the configuration record, the model, the spooler interface and
  // the dependency record.
  virtual ~prtui();                                                                   // 2
  // Makes the dependency record (slot 36), the model, the configuration and the control factory,
  // each once.
  virtual void InitEx();                                                              // 3
  virtual void reserved04() {}                                                        // 4
  virtual void CommitPrintTicketPrinterConfiguration(HWND window);                    // 5
  // 1: loaded from the printer, 3: not loaded.
  virtual int LoadOnlineConfiguration(HWND window, int configurationType);            // 6
  virtual void reserved07() {}                                                        // 7
  // The base answers the default print-ticket document.
  virtual void RunPrintTicketMetadataQuery(Korvane::PrintTicketLib::XmlReader* reader,
                                           const Korvane::PrintTicketLib::XmlString& name,
                                           Korvane::PrintTicketLib::XmlDocument* out); // 8
  virtual bool IsPrintTicketStockAllowed(const Korvane::PrintTicketLib::PropertyBag& bag);  // 9
  // The framework's pages: with flags bit value 1 its general page "PAGE_GENERAL". Answers the
  // number of pages added.
  virtual long AddPages(long flags);                                                  // 10
  virtual void reserved11() {}                                                        // 11
  virtual void reserved12() {}                                                        // 12
  virtual void reserved13() {}                                                        // 13
  virtual void GetCacheParameters(CacheParameters& parameters);                       // 14
  virtual void reserved15() {}                                                        // 15
  virtual void reserved16() {}                                                        // 16
  virtual void reserved17() {}                                                        // 17
  virtual void reserved18() {}                                                        // 18
  virtual void reserved19() {}                                                        // 19
  virtual void FontDownload_GetParameters(FontDownloadParameters& parameters);        // 20
  virtual bool FontDownload_ValidateParameters(FontDownloadParameters& parameters);   // 21
  virtual void InstallDownloadedFonts();                                              // 22
  virtual void OptionalFont_GetParameters(FontDownloadParameters& parameters);        // 23
  virtual bool OptionalFont_ValidateParameters(FontDownloadParameters& parameters);   // 24
  virtual bool VerifyFonts(prtpage* page);                                            // 25
  virtual bool CanVerifyFonts();                                                      // 26
  // The base runs no actions (false).
  virtual bool PrinterAction(prtpage* page, printer_action action);                   // 27
  // The action's flag mask; the base supports none (0).
  virtual DWORD PrinterActionSupported(prtpage* page, printer_action action);         // 28
  virtual OString PrinterActionName(printer_action action);                           // 29
  virtual void reserved30() {}                                                        // 30
  virtual bool IsExtensionModule();                                                   // 31
  // The base gives the model's resolutions.
  virtual void ValidatePrinterResolutions(std::vector<int>& resolutions);             // 32
  virtual void reserved33() {}                                                        // 33
  virtual void reserved34() {}                                                        // 34
  virtual void reserved35() {}                                                        // 35
  virtual void CreatePrtConfigDependencies();                                         // 36
  // The base sets the factory's configuration type.
  virtual void RegisterPropertyControls(int type);                                    // 37

  prtui(const prtui&) = delete;
  prtui& operator=(const prtui&) = delete;

  // Sets the object up for a printer: records the arguments, runs InitEx (slot 3), then
  // registers the property controls (slot 37, type 0). False when the printer is unknown (the
  // object then has no model, configuration or controls).
  bool init(HANDLE printer, const DEVMODEW* devmode, int reserved, int configurationType);

  // Pages: the framework shows the added pages in order.
  struct PageEntry {
    OString key;
    DLGPROC proc;
  };
  bool AddPage(const OString& key, DLGPROC proc);
  const std::vector<PageEntry>& GetPages() const { return pages_; }

  const PrtConfigDependencies* GetPrtConfigDependencies() const { return m_deps; }
  // The model's valid stocks (read from the model when first asked).
  StockList& GetStocks();
  // True when the printer can be read back (a network port).
  bool IsPortReadable() const;
  // When the port cannot be read: shows the text (if any) in a message box owned by the page and
  // answers false.
  bool ValidatePortReadable(prtpage* page, const OString& text);

  void SetUserData(const OString& key, void* data);
  void* GetUserData(const OString& key) const;
  void RemoveUserData(const OString& key);

  DownloadedFontManager& GetDownloadedFontManager() { return fonts_; }
  NetworkPolicy& GetNetworkPolicy() { return network_; }
  PrintPropertyControlFactory* GetControlFactory() const { return factory_; }
  PrinterModel* GetModel() const { return model_; }
  prtconfig* GetConfig() const { return config_; }
  const DEVMODEW* GetDevMode() const { return devmode_; }
  int GetConfigurationType() const { return configurationType_; }
  HANDLE GetPrinter() const { return printer_; }
  prtstream* GetStream() const { return m_stream; }
  SpoolerInterface_UI* GetSpoolerInterface() const { return m_spooler; }
  // How many user-interface objects exist in the process.
  static int GetLiveCount();

  // Framework data the families set directly.
  prtstream* m_stream = nullptr;
  SpoolerInterface_UI* m_spooler = nullptr;
  PrtConfigDependencies* m_deps = nullptr;
  bool m_onlineConfigLoaded = false;   // the online configuration was read from the printer
  bool m_onlineConfiguration = false;  // the family keeps an online configuration

private:
  HANDLE printer_ = nullptr;
  const DEVMODEW* devmode_ = nullptr;
  int configurationType_ = 0;
  PrinterModel* model_ = nullptr;
  prtconfig* config_ = nullptr;
  PrintPropertyControlFactory* factory_ = nullptr;
  std::unique_ptr<StockList> stocks_;
  DownloadedFontManager fonts_;
  NetworkPolicy network_;
  std::vector<PageEntry> pages_;
  std::map<OString, void*> userData_;
};

#pragma GCC visibility pop
