// Where OutputDebugStringW goes: a sink that tests read and drvhost --verbose prints.
#pragma once
#include <functional>

#include "korvane/driver_core/OString.h"

namespace korvane {

using DebugSink = std::function<void(const OString& text)>;
// Installs the sink (an empty function discards debug output); returns the previous one.
DebugSink SetDebugSink(DebugSink sink);

}  // namespace korvane
