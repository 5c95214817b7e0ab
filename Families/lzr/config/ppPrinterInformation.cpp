/*
 * Fills the information page from one marker query, pairing each text id in LzrQuery's row table
 * with the result stored under that row's key.
 */
#include "ppPrinterInformation.h"

#include "LzrQuery.h"
#include "korvane/config_base/prtui.h"

ppPrinterInformation::~ppPrinterInformation() = default;

bool ppPrinterInformation::RefreshInformation() {
  Info_Clear();
  LzrQuery query(this, GetPrtUi() != nullptr ? GetPrtUi()->GetStream() : nullptr);
  if (!query.QueryPrinterInformation()) return false;
  const OPropertySet& results = query.Results();
  auto item = [&](const LzrQuery::Row& row) { Info_Item(row.textId, results.GetString(row.key, OString())); };
  Info_Tab(10432);
  Info_TabStops(125, 300);
  Info_Header(10513);
  // Position in LzrQuery::Rows decides the group: 0 to 5 fall under the first header, 6 to 11
  // under the second.
  for (int i = 0; i < 6; ++i) item(LzrQuery::Rows[i]);
  Info_Header(10520);
  for (int i = 6; i < 12; ++i) item(LzrQuery::Rows[i]);
  return true;
}

INT_PTR ppPrinterInformation::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) prtpage::Create(window, new ppPrinterInformation());
  return prtpage::WinProc(window, message, wParam, lParam);
}
