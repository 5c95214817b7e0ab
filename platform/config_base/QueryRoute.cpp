/*
 * Collects the requests of a query, runs them through a port monitor in one go and keeps the
 * replies for lookup by name. The order is start, request, write, end, execute, then reading
 * replies; executing ends the session, so the next query needs a new start. Sessions live in one
 * map keyed by printer name under a mutex. A resolver installed during static initialisation leads
 * from a spooler interface to the session of its printer.
 */
#include "korvane/config_base/QueryRoute.h"

#include <map>
#include <memory>
#include <mutex>

#include "korvane/config_base/Printers.h"
#include "korvane/config_base/SpoolerInterface_UI.h"
#include "korvane/config_base/prtui.h"

namespace korvane {

HANDLE QuerySession::QueryStart(const OString&) {
  requests_.clear();
  replies_.clear();
  started_ = true;
  requestOpen_ = false;
  // The handle is a counter value, not a pointer to anything. Each start changes it, so
  // QueryExecute refuses a handle from an earlier start.
  return reinterpret_cast<HANDLE>(++serial_);
}

bool QuerySession::QueryRequest(const OString& name, const OString&, bool writeOnly) {
  if (!started_) return false;
  requests_.push_back(PortMonitor::Request{name, {}, writeOnly});
  requestOpen_ = true;
  return true;
}

bool QuerySession::QueryWrite(const void* data, std::size_t size) {
  // Bytes go to the newest request, so a write must come after QueryRequest and before QueryEnd.
  if (!requestOpen_ || requests_.empty() || !data) return false;
  const BYTE* p = static_cast<const BYTE*>(data);
  requests_.back().bytes.insert(requests_.back().bytes.end(), p, p + size);
  return true;
}

bool QuerySession::QueryEnd() {
  requestOpen_ = false;
  return started_;
}

bool QuerySession::QueryExecute(const OString&, HANDLE query, HWND window, bool) {
  // A stale handle returns before Run, so the collected requests stay and no execution is
  // recorded.
  if (query != reinterpret_cast<HANDLE>(serial_)) return false;
  return Run(true, window, PortMonitor::kDefaultQueryTimeoutMs);
}

bool QuerySession::QueryExecuteSilently(DWORD timeoutMs) { return Run(false, nullptr, timeoutMs); }

bool QuerySession::Run(bool windowed, HWND window, DWORD timeoutMs) {
  requestOpen_ = false;
  // Old replies go even when the run below fails, so executing twice without a new start leaves
  // none to read.
  replies_.clear();
  bool ok = started_ && !requests_.empty() && monitor_ && monitor_->RunQueries(requests_, timeoutMs, replies_);
  // Cleared on failure too; a retry has to begin with QueryStart and add its requests again.
  started_ = false;
  executions_.push_back(Execution{windowed, window, timeoutMs, requests_.size(), replies_.size(), ok});
  return ok;
}

bool QuerySession::QueryResponseBinary(const OString& name, OBuffer<BYTE>& reply) {
  // Emptied first so that a name without a reply leaves no old bytes; if a name occurs twice, the
  // first reply wins.
  reply.Empty();
  for (const PortMonitor::Reply& r : replies_) {
    if (r.name == name) {
      reply.Append(r.bytes.data(), r.bytes.size());
      return true;
    }
  }
  return false;
}

namespace {

std::mutex& RouteMutex() {
  static std::mutex m;
  return m;
}
std::map<OString, std::unique_ptr<QuerySession>>& Routes() {
  static std::map<OString, std::unique_ptr<QuerySession>> routes;
  return routes;
}

// A user-interface object's stream finds its printer's route when the stream is initialised with
// the object's spooler interface: spooler interface, object, printer handle, printer name.
struct ResolverInstaller {
  ResolverInstaller() {
    prtstream::SetQuerySinkResolver([](SpoolerInterface_UI* spooler) -> IQuerySink* {
      prtui* ui = spooler ? spooler->GetPrtUi() : nullptr;
      const PrinterInfo* info = ui ? config::FindPrinter(ui->GetPrinter()) : nullptr;
      return info ? QueryRoute::Find(info->PrinterName) : nullptr;
    });
  }
} g_resolverInstaller;

}  // namespace

QuerySession* QueryRoute::Attach(const OString& printer, PortMonitor* monitor) {
  std::lock_guard<std::mutex> lock(RouteMutex());
  auto& slot = Routes()[printer];
  // Replaces and destroys a session already attached under this name, so pointers from an earlier
  // Attach or Find must not be used afterwards. Detach ends their life in the same way.
  slot = std::make_unique<QuerySession>(monitor);
  return slot.get();
}

void QueryRoute::Detach(const OString& printer) {
  std::lock_guard<std::mutex> lock(RouteMutex());
  Routes().erase(printer);
}

QuerySession* QueryRoute::Find(const OString& printer) {
  std::lock_guard<std::mutex> lock(RouteMutex());
  auto it = Routes().find(printer);
  return it == Routes().end() ? nullptr : it->second.get();
}

}  // namespace korvane
