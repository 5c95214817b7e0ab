// Korvane_PrintBase: everything the print modules use from it.
#pragma once
#include "korvane/driver_core.h"
#include "korvane/print_base/FieldData.h"
#include "korvane/print_base/prtfield.h"
#include "korvane/print_base/prtdev.h"
#include "korvane/print_base/JobRunner.h"
