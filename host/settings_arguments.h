// The KEY=VALUE arguments of drvhost settings.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace drvhost {

// Each argument split at its first "="; HostError for one without "=", an empty key, a key given
// twice, or no argument at all.
std::vector<std::pair<std::string, std::string>> ParseSettingArguments(const std::vector<std::string>& arguments);

}  // namespace drvhost
