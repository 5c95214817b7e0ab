// The framework's data-access functions behind the configuration modules' DAL_ exports. The
// stand-in records every call in the journal (korvane/config_base/Journal.h) and keeps no printer
// data of its own.
#pragma once
#include "korvane/win32.h"

// Framework classes are shared by every module in the process.
#pragma GCC visibility push(default)

class prtui;

// Which groups of settings an export, import or reset covers.
enum SDSettingsFilter : DWORD {
  SDSettingsFilter_None = 0,
  SDSettingsFilter_Printer = 1,
  SDSettingsFilter_Job = 2,
  SDSettingsFilter_All = 0xFFFFFFFFu,
};

void _DAL_Printer_Open(HANDLE printer);
void _DAL_Printer_Close(prtui* ui);
// The stand-in runs no printer actions: these answer false and 0 (not done, no flags).
bool _DAL_Printer_Action(prtui* ui, int action);
DWORD _DAL_Printer_ActionFlag(prtui* ui, int action);
bool _DAL_Printer_ActionUI(prtui* ui, HWND window, int action);
void _DAL_Printer_SendFile(prtui* ui, LPCWSTR path);
void _DAL_Proxy(HWND window, HINSTANCE instance, LPCWSTR commandLine, int show);
void _DAL_Settings_Load(prtui* ui);
void _DAL_Settings_Save(prtui* ui);
void _DAL_Settings_Export(prtui* ui, LPCWSTR path, SDSettingsFilter filter);
void _DAL_Settings_Import(prtui* ui, LPCWSTR path, SDSettingsFilter filter);
void _DAL_Settings_Reset(prtui* ui, SDSettingsFilter filter);

#pragma GCC visibility pop
