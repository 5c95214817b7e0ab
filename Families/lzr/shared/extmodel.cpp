/*
 * Tells the framework which clock and dither features a model has, starting from fixed masks and
 * limits that model properties then adjust. CreateExtModel makes the object on the heap and
 * DeleteThis ends it.
 */
#include "extmodel.h"

extmodel::~extmodel() = default;

void extmodel::GetPrinterClockCapabilities(PrinterClockCapabilitiesHolder& holder) {
  PrinterClockCapabilities* caps = holder.first;
  if (!caps) return;
  const OString f("Features");
  caps->ClockKinds = 15;
  caps->DateElements = 0x022522EAu;
  // Added, not or-ed: the value already holds that bit, and a weekday model reports 0x022622EA.
  if (GetPropertyBool(f, "~RealTimeClock.TimeFormat.Weekday", false)) caps->DateElements += 0x00010000u;
  caps->TimeElements = 0x0001011Au;
  // AM/PM counts as present when the property is missing; without it 0x0001011A becomes
  // 0x0001010A.
  if (!GetPropertyBool(f, "~RealTimeClock.TimeFormat.AMPM", true)) caps->TimeElements &= ~0x00000010u;
  caps->OffsetOptions = 0x0037;
  caps->OffsetKinds = 4 | 2 | 1;
  caps->YearOffsetMin = GetPropertyInt(f, "~RealTimeClock.YearOffset.Min", 0);
  caps->YearOffsetMax = GetPropertyInt(f, "~RealTimeClock.YearOffset.Max", 9999);
  caps->MonthOffsetMin = GetPropertyInt(f, "~RealTimeClock.MonthOffset.Min", 0);
  caps->MonthOffsetMax = GetPropertyInt(f, "~RealTimeClock.MonthOffset.Max", 9999);
  caps->DayOffsetMin = GetPropertyInt(f, "~RealTimeClock.DayOffset.Min", 0);
  caps->DayOffsetMax = GetPropertyInt(f, "~RealTimeClock.DayOffset.Max", 9999);
}

void extmodel::GetDitherCapabilities(DitherCapabilities& caps) const {
  // A CIJ model gets one fixed answer and the base class is not asked.
  if (IsCIJPrinter()) {
    caps.Method = 0;
    caps.Supported = 1;
    caps.Options = 0;
    return;
  }
  PrinterModel::GetDitherCapabilities(caps);
}

void extmodel::DeleteThis() { delete this; }

// The cast comes before the conversion to void*, so that a receiver can turn the pointer straight
// back into a PrinterModel*.
void* CreateExtModel() { return static_cast<PrinterModel*>(new extmodel()); }
