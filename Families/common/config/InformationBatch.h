// The printer-information batch the TRV and MOB information queries run: one query through the
// output stream with one request per row, executed with the page's window or silently, then one
// reply per row, each read from its own reply only (a row whose request got none sees an empty
// buffer, not the row before's reply).
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "korvane/driver_core/OBuffer.h"
#include "korvane/driver_core/OString.h"
#include "korvane/win32.h"

class prtstream;

struct InformationRequest {
  OString name;            // names the request in the query
  OBuffer<BYTE> request;   // the bytes written for it
};

// False when there is no stream or the query did not run; then onReply is not called.
bool RunInformationBatch(prtstream* stream, const OString& title, HWND window, DWORD silentTimeoutMs,
                         const std::vector<InformationRequest>& rows,
                         const std::function<void(std::size_t row, const OBuffer<BYTE>& reply)>& onReply);
