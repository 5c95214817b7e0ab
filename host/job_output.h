// What drvhost does with the job data: names each unit from its bytes and writes the units into
// an output folder that is either complete or absent.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace drvhost {

using Unit = std::vector<std::uint8_t>;

// What a unit is, recognised from its bytes: "label file NAME", "image file NAME",
// "pre-select", "select NAME", or "data" when it is none of these.
std::string DescribeUnit(const Unit& unit);

// unit-NN.bin (two or more digits), as WriteUnits names its files.
bool IsUnitFileName(const std::string& name);

// Writes unit-01.bin, unit-02.bin, ... into dir. The units go into a temporary folder beside dir
// first, which is renamed to dir at the end. An existing dir is replaced only when it holds
// nothing but unit files of an earlier run; otherwise HostError, and nothing is touched.
void WriteUnits(const std::filesystem::path& dir, const std::vector<Unit>& units);

}  // namespace drvhost
