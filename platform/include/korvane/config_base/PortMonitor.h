// The framework's port monitor for one printer: it makes the family's protocol object and
// communication interface by their "CONFIG_" factory keys and runs status exchanges and query
// batches through them in the framework's order of calls.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "korvane/win32.h"
#include "korvane/config_base/CommunicationLayer.h"
#include "korvane/config_base/Port.h"
#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"
#include "korvane/config_base/StatusResponse.h"
#include "korvane/driver_core/OString.h"
#include "korvane/driver_core/PrinterInfo.h"

namespace korvane {

class PortMonitor {
public:
  static constexpr std::uint32_t kReceiveBufferSize = 65536;
  static constexpr DWORD kDefaultQueryTimeoutMs = 30000;
  // No status exchange collects more than this; a peer that never stops is cut off here.
  static constexpr std::size_t kMaxStatusReply = 1u << 20;

  // port is not owned and must outlive the monitor. The objects are made for info's family.
  PortMonitor(const PrinterInfo& info, IPort* port);
  ~PortMonitor();
  PortMonitor(const PortMonitor&) = delete;
  PortMonitor& operator=(const PortMonitor&) = delete;

  // False (with a one-line reason) when the family's objects could not be made. A family that
  // registers no protocol object (THP) gets the raw route (RawRoute.h): its traffic goes to the
  // port as it is and replies are read until its communication interface says they are whole.
  bool IsReady() const { return protocol_ && communication_; }
  bool IsRaw() const { return raw_; }
  const OString& Error() const { return error_; }
  const PrinterInfo& Info() const { return info_; }
  CommunicationLayer::ProtocolInterface* Protocol() const { return protocol_.get(); }
  CommunicationLayer::CommunicationInterface* Communication() const { return communication_.get(); }

  struct StatusExchange {
    bool sent = false;                     // the protocol object took the whole query
    CommunicationLayer::QueryResponse reply;  // every reply byte, in the order received
    std::uint32_t consumed = 0;            // what the parser answered
  };
  // BuildStatusQuery, OnPreStatus, Send, Receive until it brings no more bytes, OnPostStatus,
  // ParseStatusReply. True when the query went out and reply bytes came. An exception of the
  // protocol object ends the exchange (OnPostStatus still runs) and is reported as its failure.
  bool ExchangeStatus(CommunicationLayer::StatusResponse& status, StatusExchange* detail = nullptr);
  // Raw route only: reads and parses the reply to a status query that went out inside a job unit
  // (a THP page ends in one), without sending anything. True when a whole reply came.
  bool ReadStatusReply(CommunicationLayer::StatusResponse& status, StatusExchange* detail = nullptr);

  struct Request {
    OString name;
    std::vector<BYTE> bytes;
    bool writeOnly = false;
  };
  struct Reply {
    OString name;
    std::vector<BYTE> bytes;
  };
  // OnPreQuery; per request Send, OnQueryCommandSent and (unless write-only) Receive; then
  // OnPostQuery. The whole batch is bounded by timeoutMs on the process clock: once it has passed
  // the port reports "stop" to the protocol object's waits and no further request is sent. True
  // when at least one reply came (or, for a batch of write-only requests, every request went out)
  // and neither the time-out, a cancel nor an exception of the protocol object ended the batch.
  bool RunQueries(const std::vector<Request>& requests, DWORD timeoutMs, std::vector<Reply>& replies);
  // Why the last exchange or batch answered false, in a few words (empty after true).
  const OString& LastFailure() const { return failure_; }

private:
  class GuardedPort;
  // Why a raw reply read stopped, after got bytes came.
  OString RawFailure(long got);

  PrinterInfo info_;
  std::unique_ptr<GuardedPort> port_;
  std::unique_ptr<CommunicationLayer::ProtocolInterface> protocol_;
  std::unique_ptr<CommunicationLayer::CommunicationInterface> communication_;
  OString error_;
  OString failure_;
  bool raw_ = false;
};

}  // namespace korvane
