// The route of the stream's query calls: a QuerySession collects the requests written between
// QueryStart and QueryEnd and runs them through a printer's port monitor; QueryRoute finds the
// session of a printer by name, which is how a user-interface object's stream reaches its printer.
#pragma once
#include <cstdint>
#include <vector>

#include "korvane/config_base/PortMonitor.h"
#include "korvane/driver_core/OBuffer.h"
#include "korvane/driver_core/OString.h"
#include "korvane/driver_core/prtstream.h"

namespace korvane {

class QuerySession : public IQuerySink {
public:
  explicit QuerySession(PortMonitor* monitor) : monitor_(monitor) {}

  HANDLE QueryStart(const OString& title) override;
  bool QueryRequest(const OString& name, const OString& text, bool writeOnly) override;
  bool QueryWrite(const void* data, std::size_t size) override;
  bool QueryEnd() override;
  // Runs with the framework's default bound, PortMonitor::kDefaultQueryTimeoutMs.
  bool QueryExecute(const OString& title, HANDLE query, HWND window, bool wait) override;
  bool QueryExecuteSilently(DWORD timeoutMs) override;
  // The reply of the named request of the last run; false (and an empty buffer) when none came.
  bool QueryResponseBinary(const OString& name, OBuffer<BYTE>& reply) override;

  // What each run was, for tests and diagnostics.
  struct Execution {
    bool windowed;
    HWND window;
    DWORD timeoutMs;
    std::size_t requests;
    std::size_t replies;
    bool result;
  };
  const std::vector<Execution>& Executions() const { return executions_; }
  const std::vector<PortMonitor::Request>& Requests() const { return requests_; }
  PortMonitor* Monitor() const { return monitor_; }

private:
  bool Run(bool windowed, HWND window, DWORD timeoutMs);

  PortMonitor* monitor_;
  std::uintptr_t serial_ = 0;
  bool started_ = false;
  bool requestOpen_ = false;
  std::vector<PortMonitor::Request> requests_;
  std::vector<PortMonitor::Reply> replies_;
  std::vector<Execution> executions_;
};

// The stream of a user-interface object reaches its printer's session when it is initialised with
// the object's spooler interface (the printer found by the object's handle, then by name). Attach
// the route before the object is made, and detach it only after the object is gone.
class QueryRoute {
public:
  // Routes the printer's queries through monitor (replacing an earlier route); answers the
  // printer's session, owned by the route until Detach.
  static QuerySession* Attach(const OString& printer, PortMonitor* monitor);
  static void Detach(const OString& printer);
  // The printer's session, or null when it has no route.
  static QuerySession* Find(const OString& printer);
};

}  // namespace korvane
