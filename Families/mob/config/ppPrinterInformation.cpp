/*
 * Asks the printer for its state through MobQuery and lists the answers as rows on a single
 * information tab. The query runs on the prtui's stream, or on a null one when there is no prtui,
 * and takes its texts from this page's string resources. The dialog procedure creates the page on
 * WM_INITDIALOG.
 */
#include "ppPrinterInformation.h"

#include "MobQuery.h"
#include "korvane/config_base/prtui.h"

bool ppPrinterInformation::RefreshInformation() {
  Info_Clear();
  prtstream* stream = GetPrtUi() ? GetPrtUi()->GetStream() : nullptr;
  MobQuery query(stream, GetHwnd(), [this](UINT id) { return GetString(static_cast<int>(id)); });
  // Info_Clear has already run, so a failed query returns with no rows added.
  if (!query.QueryPrinterInformation()) return false;

  const OPropertySet& results = query.Results();
  // A key missing from the results shows as 0, just like a reported zero.
  auto decimal = [&results](const char* key) { return OString::Formatted("%ld", results.GetInt(key, 0)); };
  Info_Tab(10404);
  Info_TabStops(125, 300);
  Info_Header(10405);
  Info_Item(10403, results.GetString("Serial_Number", OString()));
  Info_Item(10402, results.GetString("Nozzle_Size", OString()));
  Info_Item(10409, decimal("Hours_Remaining"));
  Info_Item(10408, decimal("Ink_Level"));
  Info_Item(10406, decimal("Makeup_Level"));
  Info_Item(10411, decimal("Active_Message_Store"));
  Info_Item(10413, decimal("Next_Free_Message"));
  return true;
}

INT_PTR ppPrinterInformation::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Create takes the page over, and frees it when it cannot be attached.
  if (message == WM_INITDIALOG) prtpage::Create(window, new ppPrinterInformation());
  return prtpage::WinProc(window, message, wParam, lParam);
}
