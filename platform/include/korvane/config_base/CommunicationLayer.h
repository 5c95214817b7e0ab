// The communication layer of the port-monitor side: the bases of the families' protocol objects and
// communication interfaces, and the two entry points through which the port monitor is set up.
// Virtual operations are declared in slot order.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "korvane/win32.h"

struct PrinterInfo;
struct MONITOR_INTERFACE;   // the port monitor's table, opaque to the modules
struct PROTOCOL_INTERFACE;  // the protocol side's table, opaque to the modules

namespace korvane {
class IPort;
}

namespace CommunicationLayer {

class QueryCommand;
class QueryResponse;
class StatusResponse;

// Carries one printer's traffic. The framework creates the family's object by its "CONFIG_" key,
// attaches the port, calls Initialize, and then pushes job units, queries and status exchanges
// through Send and Receive.
class ProtocolInterface {
public:
  explicit ProtocolInterface(const char* family);

  virtual bool Initialize(const PrinterInfo& info);                                            // 0
  virtual ~ProtocolInterface();                                                                // 1
  virtual bool Send(const void* data, std::uint32_t size, std::uint32_t* written);             // 2
  virtual bool Receive(void* buffer, std::uint32_t size, std::uint32_t* read);                 // 3
  virtual bool SmartCardEncode(const void* data, std::uint32_t size, void* out, std::uint32_t outSize);  // 4
  virtual std::uint32_t SendDriverCommand(const char* command, const void* data, std::uint32_t size, void* out);  // 5
  virtual void OnStartJob();                                                                   // 6
  virtual void OnEndJob();                                                                     // 7
  virtual void OnLastJob();                                                                    // 8
  virtual void OnStartPage();                                                                  // 9
  virtual void OnEndPage();                                                                    // 10
  virtual void OnPreQuery();                                                                   // 11
  virtual void OnQueryCommandSent();                                                           // 12
  virtual void OnPostQuery();                                                                  // 13
  virtual void OnPreStatus();                                                                  // 14
  virtual void OnPostStatus();                                                                 // 15
  virtual bool SupportsQueries();                                                              // 16
  virtual bool ProtocolSend(const void* data, std::uint32_t size, std::uint32_t* written);     // 17
  virtual bool ProtocolReceive(void* buffer, std::uint32_t size, std::uint32_t* read);         // 18

  ProtocolInterface(const ProtocolInterface&) = delete;
  ProtocolInterface& operator=(const ProtocolInterface&) = delete;

  // Sets up the protocol side of the port monitor. Journalled (see EntryCalls).
  static bool InitializeProtocolInterface(std::uint32_t value, PROTOCOL_INTERFACE* table);

  // Framework side: the port the object talks through (not owned; null: writes and reads fail).
  void AttachPort(korvane::IPort* port) { port_ = port; }
  korvane::IPort* GetPort() const { return port_; }
  const std::string& Family() const { return family_; }
  const PrinterInfo* Info() const { return info_; }
  // Why the last Send or Receive answered false, in a few words for a person ("SAVEPROJECT was
  // refused: ERROR 12"); empty when the object says nothing more than false.
  const std::string& LastFailure() const { return failure_; }

  // The timing of WriteAll: a retry after this pause, given up after this long without progress.
  static constexpr std::uint32_t WriteRetryMs = 100;
  static constexpr std::uint32_t WriteGiveUpMs = 5000;

protected:
  // One write attempt: true with *written > 0 when bytes were taken.
  bool Write(const void* data, std::uint32_t size, std::uint32_t* written);
  // The write loop every protocol uses: Write until every byte went out (true); after an attempt
  // without progress, CheckState(1) non-zero or WriteGiveUpMs since the last progress ends it
  // (false), else Sleep(WriteRetryMs) and try again. Progress restarts the clock. *written (when
  // given) is the count written either way; no data or a size of 0 answers false.
  bool WriteAll(const void* data, std::uint32_t size, std::uint32_t* written = nullptr);
  // Takes what the port holds, without waiting: true when *read > 0.
  bool Read(void* buffer, std::uint32_t size, std::uint32_t* read);
  // timeoutMs > 0: polls every 10 ms of clock time until size bytes came (true), the time-out
  // passed (false; sets the timed-out flag) or CheckState(1) answered non-zero (false; sets the
  // stop flag). timeoutMs = 0: takes what is there, true when *read > 0; when nothing came and
  // CheckState(1) answers non-zero, the stop flag is set. Both flags are cleared at
  // the start of every call; *read counts the bytes stored either way.
  bool ReadBytes(void* buffer, std::uint32_t size, std::uint32_t* read, std::uint32_t timeoutMs);
  // The timed reader of the line and raw protocols: reads one byte at a time into buffer until
  // complete(bytes, count) answers true after a byte was stored (true). Ends with false when the
  // buffer is full, when no byte came for idleTimeoutMs (every byte restarts the clock; sets the
  // timed-out flag) or when nothing came and CheckState(1) answered non-zero (sets the stop flag);
  // between empty polls it sleeps pollMs. Both flags are cleared at the start; *read counts the
  // bytes stored either way.
  using ReplyComplete = std::function<bool(const std::uint8_t* bytes, std::uint32_t count)>;
  bool ReadUntil(void* buffer, std::uint32_t size, std::uint32_t* read, const ReplyComplete& complete,
                 std::uint32_t idleTimeoutMs, std::uint32_t pollMs = 50);
  // Non-zero: stop at once (cancelled, or the connection is gone).
  unsigned long CheckState(unsigned long what);
  // Reads and discards what the port holds (a late reply of an earlier request), taking at most
  // maxBytes or for at most maxMs, so a printer that keeps talking cannot hold the caller. Ends
  // early when the stop flag is set.
  static constexpr std::uint32_t DrainLimitMs = 5000;
  static constexpr std::uint32_t DrainLimitBytes = 1024 * 1024;
  void DrainInput(std::uint32_t maxMs = DrainLimitMs, std::uint64_t maxBytes = DrainLimitBytes);
  void SetLastFailure(std::string text) { failure_ = std::move(text); }

  bool IsStopped() const { return m_bStop; }
  bool IsTimedOut() const { return m_bTimedOut; }

  bool m_bStop = false;      // set by ReadBytes when CheckState stopped it
  bool m_bTimedOut = false;  // set by ReadBytes when its time-out passed

private:
  std::string family_;
  std::string failure_;
  korvane::IPort* port_ = nullptr;
  const PrinterInfo* info_ = nullptr;
};

// Builds a family's status query and parses the replies into the framework's StatusResponse.
class CommunicationInterface {
public:
  CommunicationInterface() = default;

  virtual bool Initialize(const PrinterInfo& info);                                            // 0
  virtual ~CommunicationInterface();                                                           // 1
  virtual std::uint32_t GetStatusCapabilities();                                               // 2
  virtual std::uint32_t GetTCPStatusPortNumber();                                              // 3
  virtual void BuildStatusQuery(QueryCommand& query);                                          // 4
  // Answers the number of reply bytes consumed.
  virtual std::uint32_t ParseStatusReply(const QueryCommand& query, const QueryResponse& reply,
                                         StatusResponse& status);                              // 5
  // Non-zero when the reply read so far is whole (base: 1, any reply is whole).
  virtual int IsQueryComplete(const QueryCommand& query, const QueryResponse& reply);          // 6
  virtual bool RequestStatus();                                                                // 7
  virtual bool SmartCardEncode(const void* data, std::uint32_t size, void* out, std::uint32_t outSize);  // 8
  virtual std::uint32_t SendDriverCommand(const char* command, const void* data, std::uint32_t size, void* out);  // 9
  virtual void OnStartJob();                                                                   // 10
  virtual void OnEndJob();                                                                     // 11
  virtual void OnLastJob();                                                                    // 12
  virtual void OnStartPage();                                                                  // 13
  virtual void OnEndPage();                                                                    // 14
  virtual void OnPreStatus();                                                                  // 15
  virtual void OnPostStatus();                                                                 // 16
  virtual void OnPreQuery();                                                                   // 17
  virtual void OnQueryCommandSent();                                                           // 18
  virtual void OnPostQuery();                                                                  // 19
  virtual void OnReadTimeout();                                                                // 20

  CommunicationInterface(const CommunicationInterface&) = delete;
  CommunicationInterface& operator=(const CommunicationInterface&) = delete;

  // Sets up the status side of the port monitor. Journalled (see EntryCalls).
  static bool MonitorInterface(std::uint32_t value, MONITOR_INTERFACE* table);

  const PrinterInfo* Info() const { return info_; }

private:
  const PrinterInfo* info_ = nullptr;
};

// Every call of the two entry points, in order, for tests.
struct EntryCall {
  std::string function;  // "MonitorInterface" or "InitializeProtocolInterface"
  std::uint32_t value;
  const void* table;
};
std::vector<EntryCall> EntryCalls();
void ClearEntryCalls();

}  // namespace CommunicationLayer
