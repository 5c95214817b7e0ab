#include "korvane/driver_core/OStdException.h"

// Out of line so the type information lives in one library for every module that catches it.
OStdException::~OStdException() = default;
