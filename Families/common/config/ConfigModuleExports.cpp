// The configuration module's exported entry points. Apart from making the family's extui, every
// export hands its arguments unchanged to one framework function and answers its result.
#include "ConfigModuleFamily.h"
#include "korvane/config_base/CommunicationLayer.h"
#include "korvane/config_base/ContextManagers.h"
#include "korvane/config_base/DAL.h"
#include "korvane/config_base/prtui.h"
#include "korvane/driver_core/PrinterModel.h"
#include "korvane/driver_core/prtconfig.h"
#include "korvane/win32.h"

// The extern "C" part keeps each exported name unmangled, so a caller can look it up by its plain
// name. It also rules out overloads, which is why the two text-size exports carry different names.
// Default visibility keeps the symbols exported even in a build that hides symbols by default.
#define KORVANE_CONFIG_EXPORT extern "C" __attribute__((visibility("default")))

// Answers 1 for every reason, so loading is never refused from here.
KORVANE_CONFIG_EXPORT BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  // Nothing here handles thread attach or detach, so those notifications are switched off once,
  // when the process loads the module.
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(static_cast<HMODULE>(module));
  return 1;
}

// Overwrites the caller's whole record with a copy of the family's; a null pointer is ignored.
KORVANE_CONFIG_EXPORT void GetDriverConfigDependencies(PrtConfigDependencies* deps) {
  if (deps != nullptr) *deps = FamilyConfigDependencies();
}

KORVANE_CONFIG_EXPORT int ComputeTextSize(HANDLE context, LPCWSTR text, bool flag, LPCWSTR font, DWORD value1,
                                          DWORD value2, DWORD* cx, DWORD* cy) {
  // The two zeros stand where ComputeTextSizeDPI passes its caller's resolutions; both exports end
  // in the same manager method, so a change to its parameters touches both.
  return PrinterModelContextManager::GetInstance().ComputeTextSize(context, text, flag, 0, 0, font, value1, value2, cx,
                                                                   cy);
}

KORVANE_CONFIG_EXPORT int ComputeTextSizeDPI(HANDLE context, LPCWSTR text, bool flag, DWORD xResolution,
                                             DWORD yResolution, LPCWSTR font, DWORD value1, DWORD value2, DWORD* cx,
                                             DWORD* cy) {
  return PrinterModelContextManager::GetInstance().ComputeTextSize(context, text, flag, xResolution, yResolution, font,
                                                                   value1, value2, cx, cy);
}

// The new extui goes to the instance manager together with the printer name, and this export keeps
// no pointer to it. DestroyPrinterInstanceContext is the counterpart for the handle answered.
KORVANE_CONFIG_EXPORT HANDLE CreatePrinterInstanceContext(LPCWSTR printerName) {
  prtui* ui = NewFamilyUi();
  return PrinterInstanceContextManager::GetInstance().CreatePrinterInstanceContext(OString(printerName), ui);
}

KORVANE_CONFIG_EXPORT PrinterModel* CreatePrinterModel(const PrinterInfo& info) { return PrinterModel::Create(info, 0); }

// Same pattern as CreatePrinterInstanceContext but with the model manager. The two managers are
// separate singletons, so a handle must go back to exports that use the manager that made it.
KORVANE_CONFIG_EXPORT HANDLE CreatePrinterModelContext(LPCWSTR s1, LPCWSTR s2, LPCWSTR s3) {
  prtui* ui = NewFamilyUi();
  return PrinterModelContextManager::GetInstance().CreatePrinterModelContext(s1, s2, s3, ui);
}

// The caller owns the result and gives it back through DestroyPrinterUiData, which keeps creation
// and deletion inside this module.
KORVANE_CONFIG_EXPORT prtui* CreatePrinterUiData() { return NewFamilyUi(); }

// The framework functions behind the DAL exports have a leading underscore in their names. The
// extui is passed on without a null test here, so null handling is whatever the framework function
// does.
KORVANE_CONFIG_EXPORT bool DAL_Printer_Action(prtui* ui, int action) { return _DAL_Printer_Action(ui, action); }

KORVANE_CONFIG_EXPORT DWORD DAL_Printer_ActionFlag(prtui* ui, int action) { return _DAL_Printer_ActionFlag(ui, action); }

KORVANE_CONFIG_EXPORT bool DAL_Printer_ActionUI(prtui* ui, HWND window, int action) {
  return _DAL_Printer_ActionUI(ui, window, action);
}

KORVANE_CONFIG_EXPORT void DAL_Printer_Close(prtui* ui) { _DAL_Printer_Close(ui); }

// The framework's open runs on the handle first, then a new extui is initialised on the same
// handle. The caller receives that extui, not the handle, and passes it to the DAL exports that
// take a prtui.
KORVANE_CONFIG_EXPORT prtui* DAL_Printer_Open(HANDLE printer) {
  _DAL_Printer_Open(printer);
  prtui* ui = NewFamilyUi();
  ui->init(printer, nullptr, 0, 0);
  return ui;
}

KORVANE_CONFIG_EXPORT void DAL_Printer_SendFile(prtui* ui, LPCWSTR path) { _DAL_Printer_SendFile(ui, path); }

// The parameter list and the W suffix follow the wide form of a rundll32 entry point, so changing
// either would break a call made that way.
KORVANE_CONFIG_EXPORT void DAL_ProxyW(HWND window, HINSTANCE instance, LPCWSTR commandLine, int show) {
  _DAL_Proxy(window, instance, commandLine, show);
}

KORVANE_CONFIG_EXPORT void DAL_Settings_Export(prtui* ui, LPCWSTR path, SDSettingsFilter filter) {
  _DAL_Settings_Export(ui, path, filter);
}

KORVANE_CONFIG_EXPORT void DAL_Settings_Import(prtui* ui, LPCWSTR path, SDSettingsFilter filter) {
  _DAL_Settings_Import(ui, path, filter);
}

KORVANE_CONFIG_EXPORT void DAL_Settings_Load(prtui* ui) { _DAL_Settings_Load(ui); }

KORVANE_CONFIG_EXPORT void DAL_Settings_Reset(prtui* ui, SDSettingsFilter filter) { _DAL_Settings_Reset(ui, filter); }

KORVANE_CONFIG_EXPORT void DAL_Settings_Save(prtui* ui) { _DAL_Settings_Save(ui); }

KORVANE_CONFIG_EXPORT void DestroyPrinterInstanceContext(HANDLE context) {
  // The manager hands back the object registered for the handle and the deletion happens here. A
  // null answer is harmless, since deleting null does nothing.
  delete PrinterInstanceContextManager::GetInstance().DestroyPrinterInstanceContext(context);
}

KORVANE_CONFIG_EXPORT void DestroyPrinterModel(PrinterModel** model) { PrinterModel::Destroy(model); }

KORVANE_CONFIG_EXPORT void DestroyPrinterModelContext(HANDLE context) {
  delete PrinterModelContextManager::GetInstance().DestroyPrinterModelContext(context);
}

// Takes the address of the caller's pointer so that it can be cleared after the deletion. A second
// call with the same variable then stops at the first test instead of deleting twice.
KORVANE_CONFIG_EXPORT void DestroyPrinterUiData(prtui** ui) {
  if (ui == nullptr || *ui == nullptr) return;
  delete *ui;
  *ui = nullptr;
}

KORVANE_CONFIG_EXPORT int ExecuteCommandScript(HANDLE context, const BYTE* script, DWORD length, BYTE** output,
                                               DWORD* outputLength, DWORD value) {
  return PrinterInstanceContextManager::GetInstance().ExecuteCommandScript(context, script, length, output,
                                                                           outputLength, value);
}

// Has the same parameters as ExecutePrinterModelPrintTicketRequest and differs only in the
// manager, so context must be an instance context here and a model context there.
KORVANE_CONFIG_EXPORT int ExecutePrinterInstancePrintTicketRequest(HANDLE context, WORD command, DWORD* result,
                                                                   LPCWSTR text, LPCWSTR* textOut, const BYTE* input,
                                                                   DWORD inputLength, BYTE** output,
                                                                   DWORD* outputLength) {
  return PrinterInstanceContextManager::GetInstance().ExecutePrintTicketRequest(
      context, command, result, text, textOut, input, inputLength, output, outputLength);
}

KORVANE_CONFIG_EXPORT int ExecutePrinterModelPrintTicketRequest(HANDLE context, WORD command, DWORD* result,
                                                                LPCWSTR text, LPCWSTR* textOut, const BYTE* input,
                                                                DWORD inputLength, BYTE** output,
                                                                DWORD* outputLength) {
  return PrinterModelContextManager::GetInstance().ExecutePrintTicketRequest(context, command, result, text, textOut,
                                                                             input, inputLength, output, outputLength);
}

KORVANE_CONFIG_EXPORT int GetPrinterStatus(HANDLE context, LPCWSTR text, BYTE** output, DWORD* outputLength,
                                           DWORD value) {
  return PrinterInstanceContextManager::GetInstance().GetPrinterStatus(context, text, output, outputLength, value);
}

KORVANE_CONFIG_EXPORT int GetSupportedPrinterFeatures(HANDLE context, BYTE* buffer, DWORD size, DWORD* needed) {
  return PrinterModelContextManager::GetInstance().GetSupportedPrinterFeatures(context, buffer, size, needed);
}

KORVANE_CONFIG_EXPORT int GetSupportedPrinterInstanceFeatures(HANDLE context, BYTE* buffer, DWORD size,
                                                              DWORD* needed) {
  // The manager's method has the same name as in GetSupportedPrinterFeatures; only the singleton
  // tells the instance answer from the model answer.
  return PrinterInstanceContextManager::GetInstance().GetSupportedPrinterFeatures(context, buffer, size, needed);
}

KORVANE_CONFIG_EXPORT bool InitializeProtocolInterface(DWORD value, PROTOCOL_INTERFACE* table) {
  return CommunicationLayer::ProtocolInterface::InitializeProtocolInterface(value, table);
}

KORVANE_CONFIG_EXPORT bool MonitorInterface(DWORD value, MONITOR_INTERFACE* table) {
  return CommunicationLayer::CommunicationInterface::MonitorInterface(value, table);
}
