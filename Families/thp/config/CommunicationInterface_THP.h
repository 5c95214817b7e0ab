// THP status: the status request every THP printer answers, and its reply turned into the
// framework's status code. The family has no protocol object: the framework sends the request to
// the port itself and reads the reply until it ends in ETB.
#pragma once
#include <cstdint>

#include "korvane/config_base/CommunicationLayer.h"
#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"
#include "korvane/config_base/StatusResponse.h"

// SOH "RequestStatus=" STX "Ex. Text" ETX ETB.
inline constexpr std::uint8_t StatusQuery[26] = {0x01, 'R', 'e', 'q', 'u', 'e', 's', 't', 'S', 't', 'a', 't', 'u',
                                                 's',  '=', 0x02, 'E', 'x', '.', ' ', 'T', 'e', 'x', 't', 0x03, 0x17};

// The status code the printer's status number adds (0x1 for a number the table does not know).
std::uint32_t PrinterStateMap(std::uint32_t printerStatus);

class CommunicationInterface_THP : public CommunicationLayer::CommunicationInterface {
public:
  // Replies shorter than this are not used.
  static constexpr long MinimumReply = 23;

  bool Initialize(const PrinterInfo& info) override;                                                  // 0
  ~CommunicationInterface_THP() override;                                                             // 1
  void BuildStatusQuery(CommunicationLayer::QueryCommand& query) override;                            // 4
  // Adds the state's code and takes the whole reply; a reply under 23 bytes: nothing, 0.
  std::uint32_t ParseStatusReply(const CommunicationLayer::QueryCommand& query,
                                 const CommunicationLayer::QueryResponse& reply,
                                 CommunicationLayer::StatusResponse& status) override;                // 5
  // 1 once the reply ends in ETB.
  int IsQueryComplete(const CommunicationLayer::QueryCommand& query,
                      const CommunicationLayer::QueryResponse& reply) override;                       // 6
};

// The factory of "CONFIG_THP:CommunicationInterface".
void* CreateCommunicationInterface();
