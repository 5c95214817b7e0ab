// The emulated THP printer: takes commands framed SOH to ETB (a "BinaryData,SIZE," block taken by
// its length), keeps the designs it is sent and fifteen numbered settings, answers status and
// settings requests. Its identifiers and reply layout are its own copy, so that a wrong constant
// in the driver shows.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "EngineBase.h"

namespace emu {

// THP faults of the family's own, for one request.
struct ThpFault : Fault {
  static constexpr Kind NoEtb = Kind(FamilyKinds);        // the reply without its ETB (a partial frame)
  static constexpr Kind OtherId = Kind(FamilyKinds + 1);  // a settings reply naming another id
};

// Command numbers for --fault RULE@COMMAND: a settings request by its setting id; these others.
inline constexpr std::uint32_t ThpStatusCommand = 1;
inline constexpr std::uint32_t ThpDesignCommand = 2;

struct ThpSetting {
  float value = 0;
  float minimum = 0;
  float maximum = 0;
  float scale = 1;
};

class ThpEngine : public EngineBase {
public:
  ThpEngine();

  std::string Summary() const override;

  // What the printer holds.
  std::map<int, ThpSetting> settings;         // by id, the fifteen defaults at start
  std::vector<std::pair<std::string, Bytes>> designs;  // name and the design command, in order
  std::uint32_t statusNumber = 4010;
  std::string statusText = "Ready";
  // The settings commands taken, as they came (SettingsById= and SettingsDouble=).
  std::vector<std::string> settingWrites;

protected:
  void TakeRequests(Bytes& input, std::uint64_t nowMs) override;

private:
  void Answer(const std::string& keyword, const Bytes& command, std::uint64_t nowMs);
};

}  // namespace emu
