// Collects the debugger output for the life of the object, then puts back the sink it replaced,
// so no test leaves a sink behind that points into its own locals.
#pragma once
#include <string>
#include <vector>

#include "korvane/driver_core/Debug.h"
#include "korvane/driver_core/OString.h"

namespace korvane::testkit {

class DebugCapture {
public:
  DebugCapture() : previous_(SetDebugSink([this](const OString& text) { lines.push_back(text.ToUtf8()); })) {}
  ~DebugCapture() { SetDebugSink(previous_); }
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;

  // All the output as one text.
  std::string Text() const {
    std::string all;
    for (const std::string& line : lines) all += line;
    return all;
  }

  std::vector<std::string> lines;  // each piece of output as written, in UTF-8

private:
  DebugSink previous_;
};

}  // namespace korvane::testkit
