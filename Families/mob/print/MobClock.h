// Clocks and serial numbers: the printer fills dates, times and counters itself, so a clock
// part becomes text and clock-element fields on one of the document's four clock offsets, and a
// serial text the printer's serial-number field with start, end and step.
#pragma once
#include <cstdint>

#include "korvane/driver_core/OString.h"

class ClockData;
class SwimDocument;
class FieldData;

// Appends the text and clock-element fields of a clock format.
void WriteClockFormat(SwimDocument& document, const ClockData& clock);
// The code at `format[at]` (a "%"): appends its clock element and answers the characters it
// takes (2, or 3 with a "#" or "1" modifier). A "%", "%#" or "%1" at the end of the format is
// not a code: 0, nothing appended, no clock-offset slot taken.
int ParseClockFormat(SwimDocument& document, const ClockData& clock, const OString& format, int at);
// Appends the serial-number field of a serial text.
void WriteSerialNumber(SwimDocument& document, const FieldData& data, std::int32_t step);
