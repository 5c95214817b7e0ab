// The printer link as drvhost sees it: a port that passes every byte to the printer connection
// and keeps what went each way, so that a failed exchange can be told apart by its cause (no
// reply, refused, wrong packet number, closed, malformed) through the family table, --verbose
// can summarise each request and reply, and an interactive terminal shows what is waited for.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "families.h"
#include "korvane/config_base/Port.h"

namespace drvhost {

// What went over the link since the last request began: the request's bytes (the writes until a
// read is tried, which waits for its reply) and the bytes read after it.
struct Exchange {
  std::vector<std::uint8_t> request;
  std::vector<std::uint8_t> reply;
  bool closed = false;  // the connection is closed (by either side)
  bool stalled = false; // the last write of the request was offered bytes and took none
};

class TrafficPort : public korvane::IPort {
public:
  // verbose: each request and reply summarised on standard error. printer names the printer in
  // the waiting notice.
  TrafficPort(std::unique_ptr<korvane::IPort> port, const Family& family, std::string printer, bool verbose);
  ~TrafficPort() override;

  bool Write(const void* data, std::uint32_t size, std::uint32_t* written) override;
  std::uint32_t Read(void* buffer, std::uint32_t size) override;
  bool IsOpen() const override { return port_->IsOpen(); }

  const Exchange& Last() const { return last_; }
  // Every exchange so far, in order, the last one included.
  std::vector<Exchange> History() const;
  // Begins a step (a unit sent): Explain reads the exchanges from here on.
  void BeginStep();
  // Why the step failed, in a few words: the family's reading of its exchanges (the last exchange
  // when the step has none), or a plain reading of the last.
  std::string Explain() const;
  // Ends the summary of the exchange in progress (for --verbose) and clears the waiting notice.
  void Flush();

private:
  void Summarise(bool request);
  void ClearNotice();

  std::unique_ptr<korvane::IPort> port_;
  const Family& family_;
  std::string printer_;
  bool verbose_;
  bool notice_ = false;
  bool interactive_;
  Exchange last_;
  std::vector<Exchange> history_;
  bool reading_ = false;  // the last bytes moved were read
  bool waited_ = false;   // a read was tried since the last write: the request is whole
  std::size_t stepStart_ = 0;  // the index in History() of the step's first exchange
  bool summarisedRequest_ = true, summarisedReply_ = true;
  std::chrono::steady_clock::time_point requestAt_;
};

// The plain reading of an exchange, for a family that has none of its own.
std::string ExplainPlainly(const Exchange& exchange);

}  // namespace drvhost
