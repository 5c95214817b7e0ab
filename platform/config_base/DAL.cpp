/*
 * Records each printer and settings call in the journal under the function's own name and does
 * nothing else. No printer, window, file or setting is touched, and the functions that return a
 * value give the same one for any input. The order of the entries is therefore the only trace
 * these calls leave.
 */
#include "korvane/config_base/DAL.h"

#include "korvane/config_base/Journal.h"

using korvane::config::Journal;

void _DAL_Printer_Open(HANDLE printer) { Journal::Record("_DAL_Printer_Open", {Journal::Arg(printer)}); }

void _DAL_Printer_Close(prtui* ui) { Journal::Record("_DAL_Printer_Close", {Journal::Arg(ui)}); }

// Answers false for any action, so callers take the path for an action that was not carried out.
bool _DAL_Printer_Action(prtui* ui, int action) {
  Journal::Record("_DAL_Printer_Action", {Journal::Arg(ui), Journal::Arg(action)});
  return false;
}

// No flag bits are set for any action.
DWORD _DAL_Printer_ActionFlag(prtui* ui, int action) {
  Journal::Record("_DAL_Printer_ActionFlag", {Journal::Arg(ui), Journal::Arg(action)});
  return 0;
}

bool _DAL_Printer_ActionUI(prtui* ui, HWND window, int action) {
  Journal::Record("_DAL_Printer_ActionUI", {Journal::Arg(ui), Journal::Arg(window), Journal::Arg(action)});
  return false;
}

// The path is recorded as text; the file is not opened, so it need not exist.
void _DAL_Printer_SendFile(prtui* ui, LPCWSTR path) {
  Journal::Record("_DAL_Printer_SendFile", {Journal::Arg(ui), Journal::Arg(path)});
}

void _DAL_Proxy(HWND window, HINSTANCE instance, LPCWSTR commandLine, int show) {
  Journal::Record("_DAL_Proxy", {Journal::Arg(window), Journal::Arg(instance), Journal::Arg(commandLine),
                                 Journal::Arg(show)});
}

void _DAL_Settings_Load(prtui* ui) { Journal::Record("_DAL_Settings_Load", {Journal::Arg(ui)}); }

void _DAL_Settings_Save(prtui* ui) { Journal::Record("_DAL_Settings_Save", {Journal::Arg(ui)}); }

void _DAL_Settings_Export(prtui* ui, LPCWSTR path, SDSettingsFilter filter) {
  // The filter is converted to a number so that it can be journaled; the entry shows its value,
  // not its name.
  Journal::Record("_DAL_Settings_Export", {Journal::Arg(ui), Journal::Arg(path), Journal::Arg(static_cast<unsigned>(filter))});
}

void _DAL_Settings_Import(prtui* ui, LPCWSTR path, SDSettingsFilter filter) {
  Journal::Record("_DAL_Settings_Import", {Journal::Arg(ui), Journal::Arg(path), Journal::Arg(static_cast<unsigned>(filter))});
}

void _DAL_Settings_Reset(prtui* ui, SDSettingsFilter filter) {
  Journal::Record("_DAL_Settings_Reset", {Journal::Arg(ui), Journal::Arg(static_cast<unsigned>(filter))});
}
