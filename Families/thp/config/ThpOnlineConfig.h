// The fifteen numbered settings of a THP printer (print head, timing, position): a block of slots
// the print-ticket controls edit, read from the printer with "RequestSettingsById=", written back
// with "SettingsById=" and "SettingsDouble=", and kept in the printer's registry as the binary
// value "Settings:Configuration Parameters".
#pragma once
#include <cstddef>
#include <cstdint>

#include "korvane/config_base/PrintPropertyControl.h"
#include "korvane/driver_core/OString.h"
#include "korvane/win32.h"

class prtui;
class prtstream;

// One setting: value in printer units; minimum and maximum in control units; printer units per
// control unit (the controls show value / scale, the value itself when scale is 0).
struct SettingSlot {
  float value = 0;
  float minimum = 0;
  float maximum = 0;
  float scale = 0;
};

inline constexpr std::size_t SettingCount = 15;
inline constexpr std::size_t SettingBlockBytes = SettingCount * 16;  // the registry copy

enum class SettingCommand { ById, Double };  // "SettingsById=" (printer units) or "SettingsDouble="

struct SettingDefinition {
  int id;               // the printer's setting number
  const char* key;      // the print-ticket key
  SettingSlot defaults;
  SettingCommand command;
  int queryLabel;       // the locale text naming the setting's query
};

// The settings in slot order.
extern const SettingDefinition SettingTable[SettingCount];

class ConfigParameters {
public:
  virtual ~ConfigParameters();
  // The slot of a setting id; null for any other id.
  SettingSlot* FindSettingSlot(int id);

  SettingSlot slots[SettingCount];
};

// The result of reading one number field of a reply.
struct NumberField {
  float value = 0;
  std::size_t consumed = 0;  // characters taken, the ending "," included
  bool ok = true;            // false: the text is no finite 32-bit float
};

class ThpOnlineConfig : public PrintPropertyControl_OnlineConfig {
public:
  static constexpr DWORD DefaultReadTimeoutMs = 30000;
  static constexpr const char* RegistryValueName = "Settings:Configuration Parameters";

  // Reads all fifteen settings (windowed when window is given, else silently within the read
  // time-out). True only when every reply parsed; a slot whose reply parses is updated either way.
  bool ReadSettingsFromPrinter(HWND window);
  // Stores the reply to the query of that label in the slot of id; false (slot unchanged) for a
  // missing or unusable reply.
  bool ParseSettingsReply(const OString& label, int id);
  // Digits and "." make the number, "-" only first, "," ends it, anything else is skipped; the
  // text is converted in the C locale (an empty text is 0).
  static NumberField ParseNumberField(const char* from, const char* end);
  // Writes all fifteen settings. True when the port is readable and the batch went out.
  bool WriteSettingsToPrinter(HWND window);
  // The block into the registry value; the registry's answer (false without a registry).
  bool SaveSettingsToRegistry();
  // The block from the registry value: true when it held exactly 240 bytes of finite floats.
  bool LoadSettingsFromRegistry();
  void SetDefaultSettings();

  // The 240 bytes of the block: value, minimum, maximum, scale of each slot as little-endian floats.
  void GetBlockBytes(std::uint8_t out[SettingBlockBytes]) const;
  // False (block unchanged) when a float is not finite.
  bool SetBlockBytes(const std::uint8_t bytes[SettingBlockBytes]);

  // The command line that writes a slot: SOH keyword id "," value "," flag ETB (no line end).
  static std::string SettingCommandText(const SettingDefinition& setting, const SettingSlot& slot, bool last);

  ConfigParameters m_parameters;
  DWORD m_readTimeoutMs = DefaultReadTimeoutMs;

private:
  prtstream* Stream() const;
};

// The online-configuration part every THP page and control points at.
struct ExtOnlineConfig : ThpOnlineConfig {};
