// What drvhost does with the job data: writes the units, and the manifest that tells their
// family and model, into an output folder that is either complete or absent.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "families.h"

namespace drvhost {

// unit-NN.bin (two or more digits), as WriteUnits names its files.
bool IsUnitFileName(const std::string& name);

// Writes unit-01.bin, unit-02.bin, ... and manifest.json (the text given) into dir. They go into
// a temporary folder beside dir first, which is renamed to dir at the end. An existing dir is
// replaced only when it holds nothing but the unit files and manifest of an earlier run;
// otherwise HostError, and nothing is touched.
void WriteUnits(const std::filesystem::path& dir, const std::vector<Unit>& units, const std::string& manifest);

}  // namespace drvhost
