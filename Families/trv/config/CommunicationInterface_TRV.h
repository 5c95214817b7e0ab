// The TRV family's status query and reply parser for the framework's status machinery.
#pragma once
#include <cstdint>

#include "korvane/config_base/CommunicationLayer.h"
#include "korvane/driver_core/OBuffer.h"

class CommunicationInterface_TRV : public CommunicationLayer::CommunicationInterface {
public:
  // Four Intercomm5 read requests with packet number 0: printer state, fault list, print
  // counters and the selected job. The protocol object numbers them.
  static constexpr std::uint8_t StatusQuery[18] = {
      0x04, 0x00, 0x0F, 0xAA,        // 4/4010 printer state
      0x04, 0x00, 0x0F, 0xA0,        // 4/4000 fault list
      0x04, 0x00, 0x04, 0x04, 0x00,  // 4/1028 print counters
      0x04, 0x00, 0x03, 0xF7, 0x00,  // 4/1015 selected job
  };

  CommunicationInterface_TRV() = default;

  bool Initialize(const PrinterInfo& info) override;
  ~CommunicationInterface_TRV() override;
  void BuildStatusQuery(CommunicationLayer::QueryCommand& query) override;
  std::uint32_t ParseStatusReply(const CommunicationLayer::QueryCommand& query,
                                 const CommunicationLayer::QueryResponse& reply,
                                 CommunicationLayer::StatusResponse& status) override;

  // The factory's creator for "CONFIG_TRV:CommunicationInterface".
  static void* Create();

private:
  OBuffer<std::uint8_t> query_;
};
