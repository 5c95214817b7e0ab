// The "settings" of a job file: print-ticket values applied, as the framework applies a print
// ticket, through the print-ticket property controls of the family's configuration module. The
// resulting job-configuration record goes to the print job.
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "families.h"
#include "korvane/driver_core/PrinterInfo.h"

class prtconfig;
class PrintPropertyControl;

namespace drvhost {

// The print-ticket text of a value for the control of key, checked against what the control
// accepts (an option, a check, a number within its range, a length). HostError, prefixed with
// where, naming the key and the accepted values.
std::string PrintTicketValueText(PrintPropertyControl& control, const std::string& key, const nlohmann::json& value,
                                 const std::string& where);

class AppliedSettings {
public:
  // Loads the family's configuration module, makes its user-interface object for the printer of
  // info, lets it register its controls and applies every key of settings (a JSON object) through
  // the control registered under that key. HostError, prefixed with where, for a key no control
  // has, a value of the wrong kind or outside the control's range, or a module that cannot be
  // loaded.
  static std::unique_ptr<AppliedSettings> Apply(const nlohmann::json& settings, const Family& family,
                                                const PrinterInfo& info, const std::string& moduleDir,
                                                const std::string& where);
  ~AppliedSettings();
  AppliedSettings(const AppliedSettings&) = delete;
  AppliedSettings& operator=(const AppliedSettings&) = delete;

  // The job-configuration record after the settings were applied; lives as long as this object.
  const prtconfig* Record() const;

  struct State;

private:
  explicit AppliedSettings(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace drvhost
