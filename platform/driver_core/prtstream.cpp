/*
 * Routes printer output to one of two places and sets up the query side. While a query request is
 * open, bytes go straight to the query sink; otherwise an open unit buffers them until EndUnit
 * hands the whole block to the unit sink. Bytes that reach neither are added to a dropped count.
 * Init must find a query sink before the Query calls can succeed, and a request has to be accepted
 * before writes are diverted to it.
 */
#include "korvane/driver_core/prtstream.h"

#include <mutex>
#include <string>
#include <utility>

#include "korvane/driver_core/ByteOrder.h"
#include "korvane/driver_core/PrinterModel.h"

namespace {
std::mutex& ResolverMutex() {
  static std::mutex m;
  return m;
}
prtstream::QuerySinkResolver& Resolver() {
  static prtstream::QuerySinkResolver r;
  return r;
}
}  // namespace

prtstream::~prtstream() = default;

// An open request wins over an open unit, so a query made in the middle of a unit leaves the
// buffered job data untouched. An empty write succeeds even with a null pointer.
bool prtstream::WriteOther(const void* data, std::size_t size) {
  if (size == 0) return true;
  if (!data) return false;
  if (requestOpen_ && querySink_) return querySink_->QueryWrite(data, size);
  if (unitOpen_) {
    unit_.Append(static_cast<const std::uint8_t*>(data), size);
    return true;
  }
  dropped_ += size;
  return false;
}

bool prtstream::WriteDWORD(DWORD value) {
  std::uint8_t b[4];
  // Low byte first on any host: 0x12345678 goes out as 78 56 34 12.
  korvane::StoreLE32(b, value);
  return write(b, 4);
}

bool prtstream::WriteBYTE(BYTE value) { return write(&value, 1); }

bool prtstream::write_endl() { return write("\r\n", 2); }

bool prtstream::write_hex(const void* data, std::size_t size) {
  static const char digits[] = "0123456789ABCDEF";
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    text += digits[p[i] >> 4];
    text += digits[p[i] & 0x0F];
  }
  return write(text.data(), text.size());
}

prtstream& prtstream::operator<<(const OString& text) {
  std::string bytes = text.Narrow();
  write(bytes.data(), bytes.size());
  return *this;
}

void prtstream::WriteDecimal(unsigned long long magnitude, bool negative) {
  // Room for the 20 digits of the largest 64-bit value plus a sign. Digits are filled in from the
  // end because the lowest comes first: 120 with negative set stores 0, 2, 1, then the minus,
  // giving "-120" with length 4.
  char buf[24];
  char* p = buf + sizeof buf;
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (negative) *--p = '-';
  write(p, static_cast<std::size_t>(buf + sizeof buf - p));
}

int prtstream::GetXResolution() const {
  // Zero in the metrics means not set, so the model answers instead; without a model the result is
  // 0.
  if (metrics_.GetXResolution()) return metrics_.GetXResolution();
  return model_ ? model_->GetXResolution() : 0;
}

int prtstream::GetYResolution() const {
  if (metrics_.GetYResolution()) return metrics_.GetYResolution();
  return model_ ? model_->GetYResolution() : 0;
}

void prtstream::StartJob(const OString& name, int) { jobName_ = name; }

void prtstream::EndJob() { EndJobUnits(); }

void prtstream::Attach(prtdev* device, PrinterModel* model, const StockMetrics& metrics) {
  device_ = device;
  model_ = model;
  metrics_ = metrics;
}

void prtstream::BeginUnit(int labels) {
  if (unitOpen_) EndUnit();
  unit_.Empty();
  unitOpen_ = true;
  unitLabels_ = labels;
}

void prtstream::EndUnit() {
  if (!unitOpen_) return;
  // Cleared before the sink is called, so a unit write made from inside OnUnit cannot grow the
  // buffer being delivered. The buffer is emptied afterwards, so the sink must use or copy the
  // bytes during the call.
  unitOpen_ = false;
  if (unitSink_) unitSink_->OnUnit(unit_.GetData(), unit_.GetSize(), unitLabels_);
  else dropped_ += unit_.GetSize();
  unit_.Empty();
}

void prtstream::EndJobUnits() {
  EndUnit();
  if (unitSink_) unitSink_->OnEndJob();
}

bool prtstream::Init(SpoolerInterface_UI* spooler) {
  // The resolver is copied under the lock but called outside it, so it may itself call
  // SetQuerySinkResolver without deadlocking. With no resolver installed, an existing sink is
  // kept.
  QuerySinkResolver r;
  {
    std::lock_guard<std::mutex> lock(ResolverMutex());
    r = Resolver();
  }
  if (r) querySink_ = r(spooler);
  return querySink_ != nullptr;
}

prtstream::QuerySinkResolver prtstream::SetQuerySinkResolver(QuerySinkResolver resolver) {
  std::lock_guard<std::mutex> lock(ResolverMutex());
  // Hands back the previous resolver so that a caller can restore it later.
  return std::exchange(Resolver(), std::move(resolver));
}

HANDLE prtstream::QueryStart(const OString& title) {
  requestOpen_ = false;
  return querySink_ ? querySink_->QueryStart(title) : nullptr;
}

bool prtstream::QueryRequest(const OString& name, const OString& text) {
  // A refused request leaves the flag false, so later writes fall back to the open unit or are
  // counted as dropped.
  requestOpen_ = querySink_ && querySink_->QueryRequest(name, text, false);
  return requestOpen_;
}

bool prtstream::QueryRequestWriteOnly(const OString& name, const OString& text) {
  requestOpen_ = querySink_ && querySink_->QueryRequest(name, text, true);
  return requestOpen_;
}

bool prtstream::QueryEnd() {
  requestOpen_ = false;
  return querySink_ && querySink_->QueryEnd();
}

bool prtstream::QueryExecute(const OString& title, HANDLE query, HWND window, bool wait) {
  requestOpen_ = false;
  return querySink_ && querySink_->QueryExecute(title, query, window, wait);
}

bool prtstream::QueryExecuteSilently(DWORD timeoutMs) {
  requestOpen_ = false;
  return querySink_ && querySink_->QueryExecuteSilently(timeoutMs);
}

bool prtstream::QueryResponseBinary(const OString& name, OBuffer<BYTE>& reply) {
  // Emptied first, so a failed call never leaves an earlier reply behind.
  reply.Empty();
  return querySink_ && querySink_->QueryResponseBinary(name, reply);
}

bool prtstream::QueryResponseString(const OString& name, OBuffer<char>& reply) {
  reply.Empty();
  OBuffer<BYTE> bytes;
  if (!QueryResponseBinary(name, bytes)) return false;
  reply.Append(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
  // The terminator counts as an element: a 3-byte reply gives 4. The OString overload relies on it
  // to find the end of the text.
  reply.Add('\0');
  return true;
}

bool prtstream::QueryResponseString(const OString& name, OString& reply) {
  reply.Empty();
  OBuffer<char> text;
  if (!QueryResponseString(name, text)) return false;
  reply = OString(std::string(text.GetData()));
  return true;
}

prtstream& endl(prtstream& stream) {
  stream.write_endl();
  return stream;
}
