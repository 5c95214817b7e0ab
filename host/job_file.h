// The job file of "drvhost print": a JSON description of one print job (family, model file,
// document name, copies, serial count, pages with their page type and drawing calls). The format
// is documented in docs/job-format.md.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace drvhost {

struct JobPage {
  int pageType = 0;
  std::vector<nlohmann::json> draws;  // drawing calls, parsed by kind (job_draw.h)
};

struct JobFile {
  std::filesystem::path path;       // the job file itself
  std::string family;               // family code, upper case (IsKnownFamily)
  std::filesystem::path modelFile;  // resolved against the job file's folder when relative
  std::string documentName;         // UTF-8, as in the file
  int copies = 1;
  int serialCount = 1;
  int prescaler = 0;  // the device's prescaler (LZR counters write it)
  std::optional<bool> serialized;   // default: serial count above 1
  bool suppressBatchCount = false;  // the job's batch count is not given to the printer
  std::vector<JobPage> pages;
  nlohmann::json settings = nlohmann::json::object();  // print-ticket key: value (job_settings.h)
};

// Reads and checks a job file. Throws HostError naming the file and the problem: missing or
// unreadable file, malformed JSON, a missing or mistyped key, an unknown key, an unknown family.
JobFile ReadJobFile(const std::filesystem::path& path);

// The family codes of the job format (docs/job-format.md). Which of them drvhost can print is
// the family table's business (families.h).
bool IsKnownFamily(const std::string& family);

}  // namespace drvhost
