// The job output stream. Bytes written while a Monitor unit is open (opened by the device's
// Monitor_StartPage, closed by Monitor_EndPage) form one unit, which is delivered as one buffer
// to the stream's unit sink (a directory, a protocol object, a test's vector). Bytes written
// after QueryRequest belong to that query request and go to the query sink. Anything else is
// dropped (and counted). Numbers are written as decimal text in the C locale; endl is CR LF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "korvane/win32.h"
#include "korvane/driver_core/OBuffer.h"
#include "korvane/driver_core/OString.h"
#include "korvane/driver_core/Stock.h"

class prtdev;
class PrinterModel;
class SpoolerInterface_UI;

// Receives the job's output units.
class IUnitSink {
public:
  virtual ~IUnitSink() = default;
  // One closed unit; labels is the count the device passed to Monitor_StartPage.
  virtual void OnUnit(const std::uint8_t* data, std::size_t size, int labels) = 0;
  virtual void OnEndJob() {}
};

// A sink that keeps the units in memory (tests, the host tool).
class VectorUnitSink : public IUnitSink {
public:
  void OnUnit(const std::uint8_t* data, std::size_t size, int labels) override {
    units.emplace_back(data, data + size);
    unitLabels.push_back(labels);
  }
  void OnEndJob() override { ++endJobs; }
  std::vector<std::vector<std::uint8_t>> units;
  std::vector<int> unitLabels;
  int endJobs = 0;
};

// Where the stream's query calls go: the configuration side routes them to the printer.
class IQuerySink {
public:
  virtual ~IQuerySink() = default;
  virtual HANDLE QueryStart(const OString& title) = 0;
  // Opens a request; the bytes written next (QueryWrite) belong to it.
  virtual bool QueryRequest(const OString& name, const OString& text, bool writeOnly) = 0;
  virtual bool QueryWrite(const void* data, std::size_t size) = 0;
  virtual bool QueryEnd() = 0;
  virtual bool QueryExecute(const OString& title, HANDLE query, HWND window, bool wait) = 0;
  virtual bool QueryExecuteSilently(DWORD timeoutMs) = 0;
  // The reply of the named request, as the printer sent it.
  virtual bool QueryResponseBinary(const OString& name, OBuffer<BYTE>& reply) = 0;
};

class prtstream {
public:
  prtstream() = default;
  prtstream(const prtstream&) = delete;
  prtstream& operator=(const prtstream&) = delete;
  virtual ~prtstream();

  // Output. Results: true when the bytes were taken (by a unit or a query request). Bytes for
  // an open unit are appended inline: the writers of a page call this for every field.
  bool write(const void* data, std::size_t size) {
    if (size != 0 && data && unitOpen_ && !(requestOpen_ && querySink_)) {
      unit_.Append(static_cast<const std::uint8_t*>(data), size);
      return true;
    }
    return WriteOther(data, size);
  }
  bool WriteDWORD(DWORD value);  // little-endian
  bool WriteBYTE(BYTE value);
  bool write_endl();             // CR LF
  // Two upper-case hexadecimal digits per byte, no separators.
  bool write_hex(const void* data, std::size_t size);

  prtstream& operator<<(const OString& text);  // narrow (Windows-1252) bytes
  prtstream& operator<<(const char* text) {
    if (text) write(text, std::char_traits<char>::length(text));
    return *this;
  }
  prtstream& operator<<(char ch) {
    write(&ch, 1);
    return *this;
  }
  template <typename T, typename = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                                    !std::is_same_v<T, char>>>
  prtstream& operator<<(T value) {
    if constexpr (std::is_signed_v<T>) {
      if (value < 0) {
        WriteDecimal(0ull - static_cast<unsigned long long>(value), true);
        return *this;
      }
    }
    WriteDecimal(static_cast<unsigned long long>(value), false);
    return *this;
  }
  prtstream& operator<<(prtstream& (*manip)(prtstream&)) { return manip(*this); }

  // The page in dots and the resolutions of the job's stock (0 before a device is attached).
  int GetPageWidth() const { return metrics_.GetPageWidth(); }
  int GetPageHeight() const { return metrics_.GetPageHeight(); }
  int GetXResolution() const;
  int GetYResolution() const;
  int GetDPI() const { return GetXResolution(); }

  PrinterModel* GetModel() const { return model_; }
  void SetModel(PrinterModel* model) { model_ = model; }
  prtdev* get_prtdev() const { return device_; }

  // Substitutions for the job's batch count and copies; the framework's are the identity.
  OString Tag_BatchCount(const OString& text) const { return text; }
  OString Tag_Copies(const OString& text) const { return text; }

  void StartJob(const OString& name, int flags);
  void EndJob();
  const OString& GetJobName() const { return jobName_; }

  // Queries (configuration side). Without a query sink every call answers false (or null).
  bool Init(SpoolerInterface_UI* spooler);
  HANDLE QueryStart(const OString& title);
  bool QueryRequest(const OString& name, const OString& text);
  bool QueryRequestWriteOnly(const OString& name, const OString& text);
  bool QueryEnd();
  bool QueryExecute(const OString& title, HANDLE query, HWND window, bool wait);
  bool QueryExecuteSilently(DWORD timeoutMs);
  bool QueryResponseBinary(const OString& name, OBuffer<BYTE>& reply);
  // The reply with a terminating zero byte added.
  bool QueryResponseString(const OString& name, OBuffer<char>& reply);
  bool QueryResponseString(const OString& name, OString& reply);  // narrow text up to a zero byte

  void SetQuerySink(IQuerySink* sink) { querySink_ = sink; }
  IQuerySink* GetQuerySink() const { return querySink_; }
  // How Init finds the sink for a spooler interface (installed by the configuration side).
  using QuerySinkResolver = std::function<IQuerySink*(SpoolerInterface_UI* spooler)>;
  static QuerySinkResolver SetQuerySinkResolver(QuerySinkResolver resolver);

  // Framework side: the device the stream writes for, and where its units go.
  void Attach(prtdev* device, PrinterModel* model, const StockMetrics& metrics);
  void SetStockMetrics(const StockMetrics& metrics) { metrics_ = metrics; }
  void SetUnitSink(IUnitSink* sink) { unitSink_ = sink; }
  IUnitSink* GetUnitSink() const { return unitSink_; }
  // Opens a unit (an open one is closed and delivered first, so nothing is lost).
  void BeginUnit(int labels);
  // Closes the open unit and delivers it; nothing when none is open.
  void EndUnit();
  // Closes an open unit and tells the sink the job's output has ended.
  void EndJobUnits();
  bool IsUnitOpen() const { return unitOpen_; }
  std::size_t GetDroppedBytes() const { return dropped_; }

private:
  // write for the other cases: nothing to write, a query request, no open unit.
  bool WriteOther(const void* data, std::size_t size);
  void WriteDecimal(unsigned long long magnitude, bool negative);

  prtdev* device_ = nullptr;
  PrinterModel* model_ = nullptr;
  StockMetrics metrics_;
  IUnitSink* unitSink_ = nullptr;
  IQuerySink* querySink_ = nullptr;
  OBuffer<std::uint8_t> unit_;
  bool unitOpen_ = false;
  int unitLabels_ = 0;
  bool requestOpen_ = false;
  std::size_t dropped_ = 0;
  OString jobName_;
};

// Line end manipulator: s << endl writes CR LF.
prtstream& endl(prtstream& stream);
