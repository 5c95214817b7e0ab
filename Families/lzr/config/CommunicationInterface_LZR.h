// The LZR family's status query and reply parser: four lines to the marker (status, the two
// print counters, the loaded project), whose four reply lines give the status code, the marker's
// message, the counters and the project's name.
#pragma once
#include <cstdint>

#include "korvane/config_base/CommunicationLayer.h"
#include "korvane/driver_core/OString.h"

// The status query, built at module load: "GETSTATUS 1", "GETSYSTEMCOUNTER 3",
// "GETSYSTEMCOUNTER 4", "GETCURRENTPROJECT", each ended by CR LF (72 bytes).
extern const OString StatusQuery;

class CommunicationInterface_LZR : public CommunicationLayer::CommunicationInterface {
public:
  // Status codes.
  static constexpr std::uint32_t StatusPrinting = 0xC2000000u;
  static constexpr std::uint32_t StatusBusy = 0xC1000000u;
  static constexpr std::uint32_t StatusError203 = 7;
  static constexpr std::uint32_t StatusOther = 1;

  CommunicationInterface_LZR() = default;

  bool Initialize(const PrinterInfo& info) override;
  ~CommunicationInterface_LZR() override;
  void BuildStatusQuery(CommunicationLayer::QueryCommand& query) override;
  // Takes every byte of the reply; an empty reply leaves the status untouched.
  std::uint32_t ParseStatusReply(const CommunicationLayer::QueryCommand& query,
                                 const CommunicationLayer::QueryResponse& reply,
                                 CommunicationLayer::StatusResponse& status) override;

  // The number of a counter reply line: the digits from index 26 up to its last CR; 0 when that
  // stretch is empty, holds anything but digits or does not fit 32 bits.
  static int ParseCounterLine(const OString& line);

  // The factory's creator for "CONFIG_LZR:CommunicationInterface".
  static void* Create();
};
