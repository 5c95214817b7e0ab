#include "extmodel.h"

extmodel::~extmodel() = default;

// The clock kinds, date and time elements and offsets a THP printer fills in; every other
// member stays as the framework set it.
void extmodel::GetPrinterClockCapabilities(PrinterClockCapabilitiesHolder& holder) {
  PrinterClockCapabilities* caps = holder.first;
  if (!caps) return;
  caps->ClockKinds = 1;
  caps->DateElements = 0x002002ABu;
  caps->TimeElements = 0x00010102u;
  caps->OffsetOptions = 0x00BF;
}

void extmodel::DeleteThis() { delete this; }

void* CreateExtModel() { return new extmodel(); }
