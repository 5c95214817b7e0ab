// Names drvhost quotes in its lines (label names, file names, printer texts) are shown as the
// text they are, with control characters escaped, so that every line stays one line.
#pragma once
#include <string>

namespace drvhost {

// The text with each byte below 0x20 and 0x7F written as \xNN; everything else (UTF-8 included)
// as it is.
std::string Printable(const std::string& text);

}  // namespace drvhost
