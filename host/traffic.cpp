/*
 * Records what passes through the printer port as a list of exchanges and reads the cause of a
 * failure out of it. Write and Read forward to the wrapped port and append the moved bytes to
 * last_; a write after a read attempt moves that exchange to history_ and opens the next. Explain
 * hands the exchanges since BeginStep to the family's function. Summaries wait until the traffic
 * turns round or Flush is called, and the destructor flushes, so the last one is not lost.
 */
#include "traffic.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "names.h"

namespace drvhost {

TrafficPort::TrafficPort(std::unique_ptr<korvane::IPort> port, const Family& family, std::string printer,
                         bool verbose)
    : port_(std::move(port)), family_(family), printer_(std::move(printer)), verbose_(verbose),
      interactive_(isatty(STDERR_FILENO) == 1) {}

TrafficPort::~TrafficPort() { Flush(); }

bool TrafficPort::Write(const void* data, std::uint32_t size, std::uint32_t* written) {
  std::uint32_t n = 0;
  const bool ok = port_->Write(data, size, &n);
  if (written) *written = n;
  if (size > 0) {
    // A write after a read was tried (for a reply, or to drain the link) begins the next request,
    // even one the printer takes nothing of; so does a write after a request that got no reply.
    if (waited_ || last_.request.empty()) {
      if (!summarisedRequest_) Summarise(true);
      if (!summarisedReply_) Summarise(false);
      ClearNotice();
      // An exchange whose request had no byte accepted is not kept.
      if (!last_.request.empty()) history_.push_back(last_);
      last_.request.clear();
      last_.reply.clear();
      reading_ = false;
    }
    waited_ = false;
    if (n > 0) {
      const auto* bytes = static_cast<const std::uint8_t*>(data);
      last_.request.insert(last_.request.end(), bytes, bytes + n);
      requestAt_ = std::chrono::steady_clock::now();
      summarisedRequest_ = false;
    }
    // A partly taken write is not a stall: 100 bytes offered and 40 taken gives false, and just
    // the 40 are recorded.
    last_.stalled = n == 0;
  }
  last_.closed = !port_->IsOpen();
  return ok;
}

std::uint32_t TrafficPort::Read(void* buffer, std::uint32_t size) {
  const std::uint32_t n = port_->Read(buffer, size);
  last_.closed = !port_->IsOpen();
  // Set even when nothing arrived, since the attempt to read is what ends the request for Write.
  waited_ = true;
  if (n > 0) {
    if (!summarisedRequest_) Summarise(true);
    ClearNotice();
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    last_.reply.insert(last_.reply.end(), bytes, bytes + n);
    reading_ = true;
    summarisedReply_ = false;
  } else if (interactive_ && !notice_ && !last_.request.empty() && !reading_ && !last_.closed &&
             std::chrono::steady_clock::now() - requestAt_ > std::chrono::seconds(1)) {
    // Someone is watching: say what the wait is for.
    const std::string what = family_.describePacket ? family_.describePacket(last_.request, true) : "its request";
    // Printed without a newline, so that ClearNotice can return to the start of the line and erase
    // it.
    std::fprintf(stderr, "\rdrvhost: waiting for %s to answer %s ...", printer_.c_str(), Printable(what).c_str());
    std::fflush(stderr);
    notice_ = true;
  }
  return n;
}

void TrafficPort::ClearNotice() {
  if (!notice_) return;
  std::fputs("\r\033[K", stderr);
  notice_ = false;
}

void TrafficPort::Summarise(bool request) {
  // Marked before the verbose test, so that quiet mode does not come back for the same bytes.
  if (request) summarisedRequest_ = true;
  else summarisedReply_ = true;
  if (!verbose_) return;
  ClearNotice();
  std::fflush(stdout);  // the summaries stand between the lines they explain
  const std::vector<std::uint8_t>& bytes = request ? last_.request : last_.reply;
  const std::string text = family_.describePacket ? family_.describePacket(bytes, request)
                                                  : std::to_string(bytes.size()) + " bytes";
  std::fprintf(stderr, "%s %s\n", request ? "request:" : "reply:  ", Printable(text).c_str());
}

void TrafficPort::Flush() {
  if (!summarisedRequest_) Summarise(true);
  if (!summarisedReply_) Summarise(false);
  ClearNotice();
}

std::vector<Exchange> TrafficPort::History() const {
  std::vector<Exchange> all = history_;
  if (!last_.request.empty()) all.push_back(last_);
  return all;
}

// With two exchanges in history_ and one in last_ the step starts at index 3, where the next
// exchange will land.
void TrafficPort::BeginStep() { stepStart_ = history_.size() + (last_.request.empty() ? 0 : 1); }

std::string TrafficPort::Explain() const {
  if (!family_.explainFailure) return ExplainPlainly(last_);
  std::vector<Exchange> step = History();
  step.erase(step.begin(), step.begin() + static_cast<std::ptrdiff_t>(std::min(stepStart_, step.size())));
  // Happens, for example, when the printer took no byte since BeginStep: History leaves out an
  // exchange with an empty request, but its stalled or closed flag still tells the cause.
  if (step.empty()) step.push_back(last_);
  return family_.explainFailure(step);
}

std::string ExplainPlainly(const Exchange& exchange) {
  // Closed comes first because it explains the failure even when part of a reply arrived. The
  // exchange is taken as failed, so a reply on an open link reads as a refusal whatever it holds.
  if (exchange.closed) return "the printer closed the connection";
  if (exchange.stalled && exchange.reply.empty()) return "the printer stopped taking data";
  if (exchange.reply.empty()) return "no reply";
  return "the printer refused it";
}

}  // namespace drvhost
