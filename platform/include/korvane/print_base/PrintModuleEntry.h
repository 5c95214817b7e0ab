// The entry points every print module exports, as the framework calls them: the printer model
// made from the printer's description, and the print device made on a model.
#pragma once

class PrinterModel;
class prtdev;
struct PrinterInfo;

extern "C" {
PrinterModel* CreatePrinterModel(const PrinterInfo& info);
void DestroyPrinterModel(PrinterModel** model);
prtdev* CreatePrtDev(PrinterModel* model);
void DestroyPrtDev(prtdev** device);
}
