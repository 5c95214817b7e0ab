// The MOB printer-information query: seven Intercomm0 read requests sent through the output
// stream's query calls, their replies read into a property set. InterpretResponse also reads the
// download dialogue's replies for the protocol object ("Message_ID", "Next_Free_Message").
#pragma once
#include <cstddef>
#include <functional>

#include "Intercomm0.h"
#include "korvane/driver_core/OBuffer.h"
#include "korvane/driver_core/OPropertySet.h"
#include "korvane/driver_core/OString.h"
#include "korvane/win32.h"

class prtstream;

class MobQuery {
public:
  struct Request {
    DWORD message;  // identifier the reply is read back with
    UINT stringId;  // the text that names the request in the query
  };
  // The information requests, in the order they are sent and read.
  static const Request InformationQueryTable[7];

  static constexpr UINT kTitleId = 552;
  static constexpr DWORD kSilentTimeoutMs = 30000;

  using StringSource = std::function<OString(UINT id)>;

  // window null: the query runs silently, bounded by kSilentTimeoutMs.
  MobQuery(prtstream* stream, HWND window, StringSource strings);

  // Sends the seven requests and reads every reply; false when the query did not run.
  bool QueryPrinterInformation();

  // The request packet of a table row (packet number 1).
  static OBuffer<BYTE> BuildRequest(DWORD message);
  // One reply (header and payload) into the set. Replies shorter than 5 bytes and general
  // responses are ignored; a value is read only when all its bytes are in the reply.
  static void InterpretResponse(OPropertySet& set, DWORD message, const BYTE* reply, std::size_t length);
  // The nozzle size for a size code (0 for an unknown code).
  static long NozzleSize(BYTE code);

  const OPropertySet& Results() const { return results_; }

private:
  OString Text(UINT id) const { return strings_ ? strings_(id) : OString(); }

  prtstream* stream_;
  HWND window_;
  StringSource strings_;
  OPropertySet results_;
};
