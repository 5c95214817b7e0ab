// The drawing calls of a job file. Each kind ("text", "barcode1d", "barcode2d", "image") has a
// parser of its own in a draw_*.cpp, which adds itself to the table with a static
// RegisterDrawKind object. A parser turns the JSON object of one call into a call on the device.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class prtdev;

namespace drvhost {

using DrawCall = std::function<void(prtdev&)>;

struct DrawContext {
  std::filesystem::path jobDir;  // relative file names in a call (images) are taken from here
  std::string family;            // the job's family code
};

// Throws HostError with a message that says what is wrong with the call; the job reader puts
// the page and call number in front of it.
using DrawParser = DrawCall (*)(const nlohmann::json& call, const DrawContext& context);

struct RegisterDrawKind {
  RegisterDrawKind(const char* kind, DrawParser parser);
};

DrawParser FindDrawParser(const std::string& kind);
std::vector<std::string> DrawKinds();  // registered kinds, sorted

// Parses one call by its "kind"; an unknown or missing kind is an error that names it.
DrawCall ParseDrawCall(const nlohmann::json& call, const DrawContext& context);

}  // namespace drvhost
