// Clock parts of a field: the printer evaluates clocks itself, so a clock part becomes a
// "current time" source, an optional "OffsetTime" transform and a "FormatTime" transform whose
// format string uses the printer's clock codes.
#pragma once
#include <cstdint>

#include "korvane/driver_core/OString.h"

class ClockData;
class FieldSubString;
class extdev;

// The state of one conversion of a clock format into the printer's format string.
struct ClockConversion {
  const ClockData* clock = nullptr;
  OString format;                  // the printer format string being built
  std::uint32_t printedLength = 0; // characters the clock prints
  bool pendingTerminator = false;  // a printer code waits for its closing "%"
  OString monthNames;              // set by a month-name code
  OString dayNames;                // set by a day-name code
};

// The printer format string of the state's clock; also fills the printed length and the name
// lists. Every printer code is closed by "%" when literal text follows it or when it ends the
// format; codes that follow each other directly share no "%".
OString ConvertClockFormat(ClockConversion& state);

// Converts the code at the start of the text (which starts with "%") and returns the number of
// characters it consumed: 2, or 3 with a flag ("#" or "1"). A "%", "%#" or "%1" that ends the
// text is not a code: it is taken as literal text, and nothing past the end is read.
int ConvertClockCode(ClockConversion& state, const OString& text);

// The clock's offset as a duration text, "P" Y "Y" M "M" D "DT" H "H" M "M" S ".000S"; an
// offset with a negative part starts with "-" and keeps only its negative parts.
OString FormatTimeOffset(const ClockData& clock);

// The printed length of a clock format.
std::uint32_t ClockPrintedLength(const ClockData& clock);

// Builds the contents of one clock sub-string and appends the id of its "FormatTime" transform
// to the sub-string owner's content ids.
void BuildClockContent(FieldSubString& substring, extdev& device);
