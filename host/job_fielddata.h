// The field data of a text or barcode drawing call in a job file: its plain text, or its parts
// (plain text, one counter or serial part, clock parts), read into the description the
// framework's FieldData is set from. The format is documented in docs/job-format.md.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "korvane/print_base/FieldData.h"

namespace drvhost {

// Reads the value of a drawing call's "data" key: a string (one plain text part), an array of
// parts, or an object {"parts": [...], "concatenate": bool}. Throws HostError, starting with
// `where` (the file and the place in it), for a mistyped, unknown or out-of-range value.
FieldDataDescription ReadFieldData(const nlohmann::json& value, const std::string& where);

}  // namespace drvhost
