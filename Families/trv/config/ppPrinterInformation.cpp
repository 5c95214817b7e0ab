/*
 * Fills the printer-information page from a live query. RefreshInformation clears the page, runs
 * the queries, and only then writes four tabs from the results held by the query object. That
 * object is local, so each refresh asks the printer again and nothing is kept between calls.
 */
#include "ppPrinterInformation.h"

#include "TrvQuery.h"
#include "korvane/config_base/prtui.h"

namespace {

// An empty list still yields one line, the text with the given id, so the tab is not left blank.
void AddNameLines(ppInformation& page, const OStringArray& names, int emptyTextId) {
  if (names.IsEmpty()) {
    page.Info_Item(page.GetString(emptyTextId));
    return;
  }
  for (const OString& name : names) page.Info_Item(name);
}

// A property that is absent falls back to 0 and so looks the same as a reported zero.
OString Decimal(const OPropertySet& results, const char* key) {
  return OString::Formatted("%ld", results.GetInt(key, 0));
}

}  // namespace

bool ppPrinterInformation::RefreshInformation() {
  Info_Clear();
  prtstream* stream = GetPrtUi() ? GetPrtUi()->GetStream() : nullptr;
  TrvQuery query(stream, GetHwnd(), [this](UINT id) { return GetString(static_cast<int>(id)); });
  // On failure the page stays cleared, without tabs, and the caller gets false.
  if (!query.QueryPrinterInformation()) return false;
  // The labels can be asked for only once the first query has named a default store. The result of
  // this second query is not checked, so the other tabs are shown whatever it returns.
  if (!query.DefaultLabelStore().IsEmpty()) query.QueryStoreLabels();

  const OPropertySet& results = query.Results();
  Info_Tab(10400);
  Info_TabStops(125, 300);
  Info_Header(10410);
  Info_Item(10401, results.GetString("Printer_ID", OString()));
  Info_Item(10402, Decimal(results, "Hours_Remaining"));
  Info_Item(10403, Decimal(results, "Ink_Level"));
  Info_Item(10404, Decimal(results, "Solvent_Level"));
  Info_Item(10405, Decimal(results, "Ink_State"));

  Info_Tab(10409);
  Info_TabStops(200, 300);
  // The heading is the store's own name, or a fixed text when there is none.
  if (query.DefaultLabelStore().IsEmpty())
    Info_Header(10413);
  else
    Info_Header(query.DefaultLabelStore());
  AddNameLines(*this, query.LabelNames(), 10408);

  Info_Tab(556);
  Info_TabStops(200, 300);
  Info_Header(10411);
  AddNameLines(*this, query.Names5041(), 10406);

  Info_Tab(10415);
  Info_TabStops(200, 300);
  Info_Header(10412);
  AddNameLines(*this, query.Names11601(), 10407);
  return true;
}

INT_PTR ppPrinterInformation::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Create takes the page over, and frees it when it cannot be attached.
  if (message == WM_INITDIALOG) prtpage::Create(window, new ppPrinterInformation());
  return prtpage::WinProc(window, message, wParam, lParam);
}
