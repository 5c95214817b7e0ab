// The THP output stream: the framework's stream with the two counters of a job's design
// commands. Items and variables are counted over the fields of a page; variable numbers run over
// the whole job.
#pragma once
#include <cstdint>

#include "korvane/driver_core/prtstream.h"

class extstream : public prtstream {
public:
  extstream() = default;
  ~extstream() override;

  // Items counted in the counting pass of the current page (zeroed when a page starts).
  std::uint32_t ItemCounter = 0;
  // Variables numbered so far in the job: the next variable is "VarField" + this number.
  std::uint32_t VariableCounter = 0;
};
