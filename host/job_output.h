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
// a temporary folder beside dir first (".drvhost-partial.NAME.PID.TAG"), which is renamed to dir
// at the end; SIGINT and SIGTERM while writing remove it, and temporary folders that an earlier
// run of drvhost left behind for the same dir are removed before the write starts.
// An existing dir is replaced only when it could be listed completely and holds nothing but
// regular unit files and the manifest; a dir that is a symbolic link is refused. Otherwise
// HostError in one line, and nothing is touched.
void WriteUnits(const std::filesystem::path& dir, const std::vector<Unit>& units, const std::string& manifest);

// Writes bytes to the file at path (created, or emptied first); HostError naming the file and the
// system's cause ("No space left on device") when any step fails.
void WriteNewFile(const std::filesystem::path& path, const void* data, std::size_t size);

}  // namespace drvhost
