// Korvane_PrintBase: everything the print modules use from it.
#pragma once
#include "korvane/driver_core.h"
#include "korvane/print_base/FieldData.h"
