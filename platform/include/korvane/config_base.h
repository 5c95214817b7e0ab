// Korvane_ConfigBase: everything the configuration modules use from it.
#pragma once
#include "korvane/driver_core.h"
#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"
#include "korvane/config_base/StatusResponse.h"
#include "korvane/config_base/Port.h"
#include "korvane/config_base/CommunicationLayer.h"
