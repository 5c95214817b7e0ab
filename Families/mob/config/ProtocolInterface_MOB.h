// The MOB protocol object: carries information queries (query mode), the status exchange (status
// mode) and the print module's message document (neither mode) to the printer as Intercomm0
// packets. The modes, the status exchange, the reply matching and Receive are the shared packet
// machinery (PacketProtocol); this class adds the Intercomm0 packet object and completeness rule,
// the fault levels and message name the status exchange adds, and the download of a message
// document into the printer's message store.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "Intercomm0.h"
#include "PacketProtocol.h"
#include "korvane/driver_core/OPropertySet.h"

class ProtocolInterface_MOB : public PacketProtocol {
public:
  // The smallest message document: header, a one-unit name with its zero unit, the settings block
  // and the first fields.
  static constexpr DWORD MinimumDocument = 49;
  // The 16-bit unit count of the name lookup holds the name and its zero unit.
  static constexpr std::size_t MaximumNameUnits = 65534;

  ProtocolInterface_MOB();
  ~ProtocolInterface_MOB() override;

  // For tests: what the replies of the download dialogue and the queries left behind, and the
  // fault levels learnt so far.
  const OPropertySet& Results() const { return m_results; }
  const std::map<WORD, BYTE>& FaultLevels() const { return m_faultLevels; }

  // The message name of a document (bytes from 3 up to its zero unit, in the document's byte
  // order); false when the document holds no zero unit after it, or the name has more than
  // MaximumNameUnits units.
  static bool ReadMessageName(const BYTE* document, DWORD length, std::u16string& name);

protected:
  BYTE FillInPacketNumber(BYTE* packet, DWORD length) override;
  DWORD GetCommandID(const BYTE* packet, DWORD length) override;
  bool IsResponseComplete(const BYTE* payload, DWORD length, DWORD identifier) override;
  // General responses are neither logged nor interpreted.
  void OnGeneralResponse(const BYTE* payload, DWORD length) override;
  // Any matching reply with its header.
  bool IsConfirmed(const Reply& reply) override;
  // The message document: DownloadMessage.
  bool SendJobUnit(const void* data, std::uint32_t size, std::uint32_t* written) override;
  // Fault levels into a fault list; before the selected-message reply, the selected message's
  // name.
  void OnStatusReply(std::unique_ptr<Reply> reply) override;
  // Every packet carries number 1: whatever a printer still had to say goes before a request.
  void BeforeRequest() override;

private:
  // Writes an already numbered packet and reads its reply; a reply goes to
  // MobQuery::InterpretResponse on this object's property set. True when a reply came.
  bool SendPacketAndReadReply(BYTE packetNumber, const Reply& packet, DWORD identifier, Reply* replyOut = nullptr);
  // The message number of a name (0 when the printer has none), 0xFFFF when the lookup failed.
  WORD FindMessageIdByName(const std::u16string& name);
  // The download packet of a document, the next free number and the pre-select flag; answers the
  // packet number used, 0 when the download must not go ahead.
  BYTE PrepareMessageDownload(Reply& packet, WORD& number, bool& preSelect, const BYTE* document, DWORD length);
  bool DownloadMessage(const BYTE* document, DWORD length, std::uint32_t* written);
  // Writes each record's fault level into a fault-list reply (asking the printer once per fault).
  void FillFaultLevels(BYTE* reply, DWORD length);

  std::unique_ptr<Intercomm0> m_intercomm;
  OPropertySet m_results;
  std::map<WORD, BYTE> m_faultLevels;
};

// The creator registered under "CONFIG_MOB:ProtocolInterface".
void* CreateProtocolInterface_MOB();
