// The LZR protocol object: carries the print module's command lines (job mode), the four status
// lines (status mode) and query lines (query mode) to a laser marker. Every line ends in CR LF and
// is written on its own; a job line must be answered by a reply line beginning "OK", a status
// line's reply is read at once and collected, a query line's reply is read by the next Receive.
// The marker may echo a line before answering it; the echo is skipped.
#pragma once
#include <cstdint>

#include "korvane/config_base/CommunicationLayer.h"
#include "korvane/driver_core/OBuffer.h"

// One command line cut out of a buffer handed to Send: a private copy of its bytes, CR LF
// included. Lives only during that Send.
class LZRCommand {
public:
  LZRCommand(const BYTE* line, DWORD length) : bytes_(line, length) {}
  virtual ~LZRCommand() = default;
  const BYTE* GetData() const { return bytes_.GetData(); }
  DWORD GetLength() const { return static_cast<DWORD>(bytes_.GetLength()); }

private:
  OBuffer<BYTE> bytes_;
};

class ProtocolInterface_LZR : public CommunicationLayer::ProtocolInterface {
public:
  // The mode word: the exchange flag in the low byte, the status flag in the high byte.
  static constexpr WORD JobMode = 0x0000;
  static constexpr WORD QueryMode = 0x0001;
  static constexpr WORD StatusMode = 0x0101;

  static constexpr DWORD ShortestLine = 5;        // shorter lines are not written
  static constexpr int WriteCycles = 5;
  static constexpr int WriteTries = 5;
  static constexpr DWORD WriteTryPauseMs = 100;
  static constexpr DWORD WriteStallMs = 5000;     // a cycle ends after this long without progress
  static constexpr DWORD JobReplyTimeoutMs = 6000;
  static constexpr DWORD QueryReplyTimeoutMs = 5000;
  static constexpr DWORD ReadPauseMs = 50;
  // A reply line longer than this, or not complete this long after its read began, fails as a
  // time-out: a marker that never ends its line cannot hold the caller.
  static constexpr DWORD LongestReplyLine = 65536;
  static constexpr DWORD ReplyLineLimitMs = 60000;

  ProtocolInterface_LZR();

  bool Initialize(const PrinterInfo& info) override;                              // 0
  ~ProtocolInterface_LZR() override;                                              // 1
  bool Send(const void* data, std::uint32_t size, std::uint32_t* written) override;  // 2
  bool Receive(void* buffer, std::uint32_t size, std::uint32_t* read) override;      // 3
  void OnStartJob() override;                                                     // 6
  void OnPreQuery() override;                                                     // 11
  void OnPostQuery() override;                                                    // 13
  void OnPreStatus() override;                                                    // 14
  void OnPostStatus() override;                                                   // 15
  bool SupportsQueries() override;                                                // 16

  // Writes one line (at most five write cycles); with waitForOk it then reads the reply (echo
  // skipped) and answers whether it begins "OK".
  bool GetAcknowledged(const BYTE* line, DWORD length, DWORD* written, bool waitForOk);
  // Reads one reply line, byte by byte, into reply (CR LF included); false when a flag ended it.
  // The time-out counts from the last byte received.
  bool ReadResponse(OBuffer<BYTE>& reply, bool& stop, bool& timedOut, DWORD timeoutMs);
  // Reads the reply to a query or status line (echo skipped) and appends it to the receive
  // buffer.
  bool ReadQueryReply(const BYTE* line, DWORD length, bool& stop, bool& timedOut);

  WORD GetMode() const { return static_cast<WORD>(exchange_ | (status_ << 8)); }
  // Reply bytes not yet handed out by Receive.
  DWORD PendingReplyBytes() const;

  // The factory's creator for "CONFIG_LZR:ProtocolInterface".
  static void* Create();

private:
  void SetMode(WORD mode);
  // The reply line to a line, its echo skipped.
  bool ReadReplySkippingEcho(const BYTE* line, DWORD length, OBuffer<BYTE>& reply, bool& stop, bool& timedOut,
                             DWORD timeoutMs);

  OBuffer<BYTE> receive_;
  DWORD readPosition_ = 0;
  BYTE exchange_ = 0;
  BYTE status_ = 0;
  OBuffer<BYTE> remembered_;
};
