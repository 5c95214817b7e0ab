// The TRV protocol object: carries information queries (query mode), the status exchange (status
// mode) and the print module's job units (neither mode) to the printer as Intercomm5 packets, and
// sets the printer's clock on the driver command "setclock". The modes, the status exchange, the
// reply matching and Receive are the shared packet machinery (PacketProtocol); this class adds the
// Intercomm5 packet object, its completeness and confirmation rules, and the TRV job units.
#pragma once
#include <cstdint>
#include <memory>

#include "Intercomm5.h"
#include "PacketProtocol.h"

class IntercommFileHeader;

class ProtocolInterface_TRV : public PacketProtocol {
public:
  static constexpr DWORD MinimumJobUnit = 175;
  // How long the printer must stay quiet after an identity reply of one byte 0 (model code 0).
  static constexpr DWORD IdentityQuietMs = 500;

  ProtocolInterface_TRV();
  ~ProtocolInterface_TRV() override;

  std::uint32_t SendDriverCommand(const char* command, const void* data, std::uint32_t size, void* out) override;
  void OnStartJob() override;
  void OnEndJob() override;

  // For tests and the host: the number the next packet will carry.
  BYTE NextPacketNumber() const { return m_intercomm->Counter(); }

protected:
  BYTE FillInPacketNumber(BYTE* packet, DWORD length) override;
  DWORD GetCommandID(const BYTE* packet, DWORD length) override;
  bool IsResponseComplete(const BYTE* payload, DWORD length, DWORD identifier) override;
  // Logs the reply code.
  void OnGeneralResponse(const BYTE* payload, DWORD length) override;
  DWORD QuietCompletionMs(const BYTE* payload, DWORD length, DWORD identifier) override;
  // A first payload byte 0 confirms.
  bool IsConfirmed(const Reply& reply) override;
  // SelectLabel and PreSelect go out as they are, renumbered; every other unit is a file unit
  // that becomes a FileTransfer packet.
  bool SendJobUnit(const void* data, std::uint32_t size, std::uint32_t* written) override;

private:
  BYTE BuildFileTransferPacket(Reply& out, const IntercommFileHeader& header, const BYTE* content,
                               DWORD contentLength);

  std::unique_ptr<Intercomm5> m_intercomm;
};

// The creator registered under "CONFIG_TRV:ProtocolInterface".
void* CreateProtocolInterface_TRV();
