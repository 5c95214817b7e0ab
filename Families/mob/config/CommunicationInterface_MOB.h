// The MOB family's status query and reply parser for the framework's status machinery.
#pragma once
#include <cstdint>

#include "korvane/config_base/CommunicationLayer.h"
#include "korvane/config_base/StatusResponse.h"
#include "korvane/driver_core/OBuffer.h"

class CommunicationInterface_MOB : public CommunicationLayer::CommunicationInterface {
public:
  // Four Intercomm0 read and function requests, packet number 1 in each. The protocol object adds
  // the selected message's name (4/150) before the reply to 4/258.
  static constexpr std::uint8_t StatusQuery[18] = {
      0x04, 0x01, 0x00, 0x9A,        // 4/154 printer state
      0x07, 0x01, 0x01, 0x4F,        // 7/335 fault list
      0x04, 0x01, 0x01, 0x02, 0x01,  // 4/258 selected message number
      0x04, 0x01, 0x01, 0x6D, 0x00,  // 4/365 print counters
  };

  CommunicationInterface_MOB() = default;

  bool Initialize(const PrinterInfo& info) override;
  ~CommunicationInterface_MOB() override;
  void BuildStatusQuery(CommunicationLayer::QueryCommand& query) override;
  std::uint32_t ParseStatusReply(const CommunicationLayer::QueryCommand& query,
                                 const CommunicationLayer::QueryResponse& reply,
                                 CommunicationLayer::StatusResponse& status) override;

  // The walk over the replies laid end to end; answers the bytes consumed. The selected message
  // number of the 4/258 entry is remembered for the 4/365 entry after it.
  std::uint64_t ParseStatusReply(const BYTE* data, std::uint64_t length, CommunicationLayer::StatusResponse& status);

  // The status code a MOB printer state adds (2000 + a TRV state); false when it adds none.
  static bool PrinterStateCode(DWORD state, DWORD& code);

  // The factory's creator for "CONFIG_MOB:CommunicationInterface".
  static void* Create();

private:
  OBuffer<std::uint8_t> query_;
  BYTE selectedMessage_ = 0;
};
