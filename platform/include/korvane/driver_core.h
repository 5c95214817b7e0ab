// Korvane_DriverCore: everything the modules use from it.
#pragma once
#include "korvane/win32.h"
#include "korvane/driver_core/OString.h"
#include "korvane/driver_core/OBuffer.h"
#include "korvane/driver_core/Clock.h"
#include "korvane/driver_core/Debug.h"
#include "korvane/driver_core/DriverFactory.h"
#include "korvane/driver_core/OPropertySet.h"
#include "korvane/driver_core/OStdException.h"
#include "korvane/driver_core/TinyXml2Utility.h"
