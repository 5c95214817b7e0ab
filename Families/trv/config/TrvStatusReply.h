// Reading the TRV status replies: the printer state, the fault list, the print counters and the
// selected job, laid end to end as complete Intercomm5 packets.
#pragma once
#include <cstdint>

#include "korvane/win32.h"
#include "korvane/config_base/StatusResponse.h"

namespace trv_status {

// The status code for a printer state; false for states that report nothing.
bool PrinterStateCode(DWORD state, DWORD& code);

// Walks the replies and fills status; answers the number of bytes consumed (the walk stops
// before an entry that is cut short).
unsigned long ParseStatusReply(const BYTE* data, std::uint64_t length,
                               CommunicationLayer::StatusResponse& status);

// The selected-job entry at packet, with left bytes from packet to the end of the reply:
// answers the entry's length, or 0 when the entry does not fit in those bytes.
std::uint64_t ParseCurrentJobReply(const BYTE* packet, std::uint64_t left,
                                   CommunicationLayer::StatusResponse& status);

}  // namespace trv_status
