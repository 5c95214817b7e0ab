// The framework's two context managers. A Create call takes a user-interface object and answers a
// new handle; the manager owns the object until the matching Destroy call hands it back (null for
// a handle the manager does not know). Every call is recorded in the journal
// (korvane/config_base/Journal.h). The stand-in has no text engine, feature catalogue, print-ticket
// engine or script interpreter: the forwarded calls answer 0 for a known handle (outputs cleared)
// and ContextManager_UnknownHandle for any other.
#pragma once
#include <map>
#include <mutex>

#include "korvane/driver_core/OString.h"
#include "korvane/win32.h"

// Framework classes are shared by every module in the process.
#pragma GCC visibility push(default)

class prtui;

constexpr int ContextManager_UnknownHandle = -1;

class ContextManagerBase {
public:
  // The object held for a handle, or null.
  prtui* Find(HANDLE context) const;
  std::size_t GetCount() const;

protected:
  HANDLE Add(prtui* ui);
  prtui* Remove(HANDLE context);

private:
  mutable std::mutex mutex_;
  std::map<HANDLE, prtui*> contexts_;
  std::uintptr_t next_ = 0x1000;
};

class PrinterModelContextManager : public ContextManagerBase {
public:
  static PrinterModelContextManager& GetInstance();

  HANDLE CreatePrinterModelContext(LPCWSTR s1, LPCWSTR s2, LPCWSTR s3, prtui* ui);
  prtui* DestroyPrinterModelContext(HANDLE context);
  int ComputeTextSize(HANDLE context, LPCWSTR text, bool flag, DWORD xResolution, DWORD yResolution,
                      LPCWSTR font, DWORD value1, DWORD value2, DWORD* cx, DWORD* cy);
  int GetSupportedPrinterFeatures(HANDLE context, BYTE* buffer, DWORD size, DWORD* needed);
  int ExecutePrintTicketRequest(HANDLE context, WORD command, DWORD* result, LPCWSTR text,
                                LPCWSTR* textOut, const BYTE* input, DWORD inputLength, BYTE** output,
                                DWORD* outputLength);
};

class PrinterInstanceContextManager : public ContextManagerBase {
public:
  static PrinterInstanceContextManager& GetInstance();

  HANDLE CreatePrinterInstanceContext(const OString& printerName, prtui* ui);
  prtui* DestroyPrinterInstanceContext(HANDLE context);
  int GetSupportedPrinterFeatures(HANDLE context, BYTE* buffer, DWORD size, DWORD* needed);
  int ExecutePrintTicketRequest(HANDLE context, WORD command, DWORD* result, LPCWSTR text,
                                LPCWSTR* textOut, const BYTE* input, DWORD inputLength, BYTE** output,
                                DWORD* outputLength);
  int GetPrinterStatus(HANDLE context, LPCWSTR text, BYTE** output, DWORD* outputLength, DWORD value);
  int ExecuteCommandScript(HANDLE context, const BYTE* script, DWORD length, BYTE** output,
                           DWORD* outputLength, DWORD value);
};

#pragma GCC visibility pop
