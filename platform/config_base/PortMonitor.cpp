#include "korvane/config_base/PortMonitor.h"

#include <string>

#include "korvane/config_base/RawRoute.h"
#include "korvane/driver_core/DriverFactory.h"
#include "korvane/driver_core/OStdException.h"

namespace korvane {

// The port the family's objects talk through: the printer's port, plus a deadline after which
// it reports "stop", so a bounded batch ends inside its time-out even mid-wait.
class PortMonitor::GuardedPort : public IPort {
public:
  explicit GuardedPort(IPort* inner) : inner_(inner) {
    SetCancelProvider([this](unsigned long what) -> unsigned long {
      if (!inner_) return 1;
      if (unsigned long state = inner_->CheckState(what)) return state;
      if (deadline_ != 0 && GetTickCount64() >= deadline_) {
        stoppedByDeadline_ = true;
        return 1;
      }
      return 0;
    });
  }

  bool Write(const void* data, std::uint32_t size, std::uint32_t* written) override {
    if (written) *written = 0;
    return inner_ && inner_->Write(data, size, written);
  }
  std::uint32_t Read(void* buffer, std::uint32_t size) override { return inner_ ? inner_->Read(buffer, size) : 0; }
  bool IsOpen() const override { return inner_ && inner_->IsOpen(); }

  void SetDeadline(ULONGLONG at) {
    deadline_ = at;
    stoppedByDeadline_ = false;
  }
  bool Expired() const { return deadline_ != 0 && GetTickCount64() >= deadline_; }
  // True when the deadline ended a wait of the protocol object.
  bool StoppedByDeadline() const { return stoppedByDeadline_; }
  bool Cancelled(unsigned long what) { return !inner_ || inner_->CheckState(what) != 0; }

private:
  IPort* inner_;
  ULONGLONG deadline_ = 0;
  bool stoppedByDeadline_ = false;
};

namespace {

template <typename T>
std::unique_ptr<T> Make(const std::string& key) {
  return std::unique_ptr<T>(static_cast<T*>(DriverFactory::Create(key.c_str())));
}

}  // namespace

PortMonitor::PortMonitor(const PrinterInfo& info, IPort* port)
    : info_(info), port_(std::make_unique<GuardedPort>(port)) {
  const std::string prefix = "CONFIG_" + info_.Family.Narrow() + ":";
  protocol_ = Make<CommunicationLayer::ProtocolInterface>(prefix + "ProtocolInterface");
  communication_ = Make<CommunicationLayer::CommunicationInterface>(prefix + "CommunicationInterface");
  // A family without a protocol object: the framework carries its bytes itself.
  if (!protocol_ && communication_ && !DriverFactory::IsRegistered((prefix + "ProtocolInterface").c_str())) {
    protocol_ = std::make_unique<RawRoute>(info_.Family.Narrow().c_str(), communication_.get());
    raw_ = true;
  }
  if (!protocol_ || !communication_) {
    error_ = OString("no ") + OString(prefix + (protocol_ ? "CommunicationInterface" : "ProtocolInterface")) +
             " is registered";
    protocol_.reset();
    communication_.reset();
    return;
  }
  protocol_->AttachPort(port_.get());
  protocol_->Initialize(info_);
  communication_->Initialize(info_);
}

PortMonitor::~PortMonitor() {
  // The objects may refer to the port while they go.
  protocol_.reset();
  communication_.reset();
}

bool PortMonitor::ExchangeStatus(CommunicationLayer::StatusResponse& status, StatusExchange* detail) {
  StatusExchange local;
  StatusExchange& x = detail ? *detail : local;
  x = StatusExchange();
  failure_.Empty();
  if (!IsReady()) {
    failure_ = error_;
    return false;
  }

  CommunicationLayer::QueryCommand query;
  communication_->BuildStatusQuery(query);
  protocol_->OnPreStatus();
  try {
    std::uint32_t written = 0;
    x.sent = protocol_->Send(query.GetData(), query.GetLength(), &written);
    std::vector<BYTE> buffer(kReceiveBufferSize);
    if (raw_) {
      // One reply, read until the communication interface says it is whole.
      auto& route = static_cast<RawRoute&>(*protocol_);
      if (x.sent && !route.ReadReply(query, x.reply)) failure_ = RawFailure(x.reply.GetLength());
    }
    // A call that brings bytes may answer false when more are waiting than fit; the bytes it
    // brought are kept and the next call takes the rest. A call without bytes, or one that
    // answered true without filling the buffer, ends the exchange.
    while (!raw_ && x.reply.GetLength() < static_cast<long>(kMaxStatusReply)) {
      std::uint32_t read = 0;
      const bool whole = protocol_->Receive(buffer.data(), kReceiveBufferSize, &read);
      if (read > kReceiveBufferSize) read = kReceiveBufferSize;
      if (read == 0) break;
      x.reply.Append(buffer.data(), read);
      // A call that answered true with room to spare handed out all there was: asking again
      // would only wait for a reply that is not coming.
      if (whole && read < kReceiveBufferSize) break;
    }
  } catch (const OStdException& e) {
    failure_ = e.GetMessage();
  }
  protocol_->OnPostStatus();
  x.consumed = communication_->ParseStatusReply(query, x.reply, status);
  if (failure_.IsEmpty() && !x.sent) failure_ = "the status query could not be sent";
  if (failure_.IsEmpty() && x.reply.GetLength() == 0) failure_ = "no reply";
  return failure_.IsEmpty();
}

OString PortMonitor::RawFailure(long got) {
  if (!port_->IsOpen()) return "the connection was closed";
  if (port_->Cancelled(1)) return "cancelled";
  if (got >= static_cast<long>(RawRoute::MaxReply))
    return OString::Formatted("no whole reply within %u bytes", static_cast<unsigned>(RawRoute::MaxReply));
  if (got > 0)
    return OString::Formatted("the reply was not whole within %u ms (%ld bytes came)",
                              static_cast<unsigned>(RawRoute::ReplyTimeoutMs), got);
  return OString::Formatted("no reply within %u ms", static_cast<unsigned>(RawRoute::ReplyTimeoutMs));
}

bool PortMonitor::ReadStatusReply(CommunicationLayer::StatusResponse& status, StatusExchange* detail) {
  StatusExchange local;
  StatusExchange& x = detail ? *detail : local;
  x = StatusExchange();
  failure_.Empty();
  if (!IsReady() || !raw_) {
    failure_ = IsReady() ? OString("the family has a protocol object") : error_;
    return false;
  }
  CommunicationLayer::QueryCommand query;
  communication_->BuildStatusQuery(query);
  auto& route = static_cast<RawRoute&>(*protocol_);
  route.StartReplyClock();
  x.sent = true;
  if (!route.ReadReply(query, x.reply)) failure_ = RawFailure(x.reply.GetLength());
  x.consumed = communication_->ParseStatusReply(query, x.reply, status);
  return failure_.IsEmpty();
}

bool PortMonitor::RunQueries(const std::vector<Request>& requests, DWORD timeoutMs, std::vector<Reply>& replies) {
  replies.clear();
  failure_.Empty();
  if (!IsReady()) {
    failure_ = error_;
    return false;
  }
  port_->SetDeadline(GetTickCount64() + timeoutMs);
  bool stopped = false;
  bool timedOut = false;
  bool replyExpected = false;
  bool allSent = true;
  protocol_->OnPreQuery();
  std::vector<BYTE> buffer(kReceiveBufferSize);
  OString thrown;
  try {
    for (const Request& r : requests) {
      if (port_->Expired()) {
        timedOut = true;
        break;
      }
      if (port_->Cancelled(1)) {
        stopped = true;
        break;
      }
      std::uint32_t written = 0;
      if (!protocol_->Send(r.bytes.data(), static_cast<std::uint32_t>(r.bytes.size()), &written)) allSent = false;
      protocol_->OnQueryCommandSent();
      if (r.writeOnly) continue;
      replyExpected = true;
      std::uint32_t read = 0;
      if (protocol_->Receive(buffer.data(), kReceiveBufferSize, &read) && read > 0) {
        if (read > kReceiveBufferSize) read = kReceiveBufferSize;
        replies.push_back(Reply{r.name, std::vector<BYTE>(buffer.begin(), buffer.begin() + read)});
      }
    }
  } catch (const OStdException& e) {
    thrown = e.GetMessage();
  }
  protocol_->OnPostQuery();
  // A batch that got through before its bound is not timed out, however close it came.
  const bool expired = timedOut || port_->StoppedByDeadline();
  port_->SetDeadline(0);
  const bool cancelled = port_->Cancelled(1);
  if (!thrown.IsEmpty())
    failure_ = thrown;
  else if (expired)
    failure_ = OString::Formatted("no reply within %u ms", static_cast<unsigned>(timeoutMs));
  else if (!port_->IsOpen())
    failure_ = "the connection was closed";
  else if (cancelled || stopped)
    failure_ = "cancelled";
  else if (replyExpected && replies.empty())
    failure_ = "no reply";
  else if (!replyExpected && (!allSent || requests.empty()))
    failure_ = "the requests could not be sent";
  return failure_.IsEmpty();
}

}  // namespace korvane
