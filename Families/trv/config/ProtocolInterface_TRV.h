// The TRV protocol object: carries information queries (query mode), the status exchange (status
// mode) and the print module's job units (neither mode) to the printer as Intercomm5 packets, and
// sets the printer's clock on the driver command "setclock".
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "korvane/config_base/CommunicationLayer.h"
#include "korvane/driver_core/OBuffer.h"

#include "Intercomm5.h"

class IntercommFileHeader;

class ProtocolInterface_TRV : public CommunicationLayer::ProtocolInterface {
public:
  static constexpr DWORD StatusPacketSizes[4] = {4, 4, 5, 5};
  static constexpr DWORD ReplyBufferSize = 40960;
  static constexpr DWORD DrainBufferSize = 4096;
  static constexpr DWORD WriteRetryMs = 100;
  static constexpr DWORD WriteGiveUpMs = 5000;
  static constexpr DWORD HeaderTimeoutMs = 5000;
  static constexpr DWORD PayloadPollMs = 50;
  static constexpr DWORD PayloadGiveUpMs = 5000;
  static constexpr DWORD MinimumJobUnit = 175;
  // Draining stops after this long or this many bytes, so a printer that keeps talking cannot
  // hold the caller.
  static constexpr DWORD DrainLimitMs = 5000;
  static constexpr DWORD DrainLimitBytes = 1024 * 1024;

  ProtocolInterface_TRV();
  ~ProtocolInterface_TRV() override;

  bool Send(const void* data, std::uint32_t size, std::uint32_t* written) override;
  // Query mode: the reply to the last packet, cut to size. Status mode: the queued replies end to
  // end; *read is set to the bytes copied by this call.
  bool Receive(void* buffer, std::uint32_t size, std::uint32_t* read) override;
  std::uint32_t SendDriverCommand(const char* command, const void* data, std::uint32_t size, void* out) override;
  void OnStartJob() override;
  void OnEndJob() override;
  void OnPreQuery() override;
  void OnPostQuery() override;
  void OnPreStatus() override;
  void OnPostStatus() override;
  bool SupportsQueries() override;

  // For tests and the host: the state the exchanges leave behind.
  bool InQueryMode() const { return m_queryMode; }
  bool InStatusMode() const { return m_statusMode; }
  BYTE LastPacketNumber() const { return m_lastPacketNumber; }
  DWORD LastMessageId() const { return m_lastMessageId; }
  std::size_t QueuedReplies() const { return m_replies.size(); }
  BYTE NextPacketNumber() const { return m_intercomm->Counter(); }

private:
  bool SendPacket(const void* data, std::uint32_t size, std::uint32_t* written);
  bool WriteAll(const BYTE* data, DWORD size, bool* abort);
  bool SendAndConfirm(BYTE packetNumber, const OBuffer<BYTE>& packet, DWORD identifier);
  bool ReadPrinterResponsePacket(OBuffer<BYTE>& reply, BYTE packetNumber, DWORD identifier);
  bool ExchangeStatusPackets(const void* data, std::uint32_t size, std::uint32_t* written);
  bool SendJobUnit(const BYTE* data, std::uint32_t size, std::uint32_t* written);
  void DrainInput();
  void ClearStatusReplies();
  BYTE BuildFileTransferPacket(OBuffer<BYTE>& out, const IntercommFileHeader& header, const BYTE* content,
                               DWORD contentLength);

  bool m_queryMode = false;
  bool m_statusMode = false;
  BYTE m_lastPacketNumber = 0;
  DWORD m_lastMessageId = 0;
  std::vector<std::unique_ptr<OBuffer<BYTE>>> m_replies;
  std::unique_ptr<Intercomm5> m_intercomm;
  bool m_queryReplyDue = false;  // the last query-mode Send wrote its packet
};

// The creator registered under "CONFIG_TRV:ProtocolInterface".
void* CreateProtocolInterface_TRV();
