// The MOB output stream: the framework's stream as it stands. The print device writes the
// finished message document through it in one piece.
#pragma once
#include "korvane/driver_core/prtstream.h"

class extstream : public prtstream {
public:
  extstream() = default;
  ~extstream() override;
};
