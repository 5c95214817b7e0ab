/*
 * Reads a job file into a JobFile, filling in defaults and stopping with a HostError at the first
 * problem. ReadJobFile loads the whole text, parses it with a callback that watches for repeated
 * keys, then checks the top-level keys and takes the fields over one by one. Drawing calls and
 * setting values are copied as raw JSON; only their containers are checked here.
 */
#include "job_file.h"

#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "commands.h"

namespace drvhost {

namespace {

using nlohmann::json;

// Uses job.path, so ReadJobFile sets that before the first step that can fail.
[[noreturn]] void Fail(const JobFile& job, const std::string& what) {
  throw HostError(job.path.string() + ": " + what);
}

const json* Member(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// `where` is a suffix here and brings its own leading space, as in " in page 2"; it is empty for
// the top level.
void CheckKeys(const JobFile& job, const json& object, const std::set<std::string>& allowed,
               const std::string& where) {
  for (auto it = object.begin(); it != object.end(); ++it)
    if (!allowed.count(it.key())) Fail(job, "unknown key \"" + it.key() + "\"" + where);
}

std::string String(const JobFile& job, const json& object, const char* key, bool required,
                   const std::string& fallback = {}) {
  const json* v = Member(object, key);
  if (!v) {
    if (required) Fail(job, std::string("missing \"") + key + "\"");
    return fallback;
  }
  if (!v->is_string()) Fail(job, std::string("\"") + key + "\" must be a string");
  return v->get<std::string>();
}

// `minimum` is inclusive. The fallback for an absent key is returned without a range check, so
// callers must pass one that is valid.
int Int(const JobFile& job, const json& object, const char* key, int fallback, int minimum,
        const std::string& where = {}) {
  const json* v = Member(object, key);
  if (!v) return fallback;
  if (!v->is_number_integer()) Fail(job, std::string("\"") + key + "\"" + where + " must be an integer");
  const auto n = v->get<long long>();
  if (n < minimum || n > std::numeric_limits<int>::max())
    Fail(job, std::string("\"") + key + "\"" + where + " is out of range: " + std::to_string(n));
  return static_cast<int>(n);
}

}  // namespace

// The match is case-sensitive, so "trv" is not known; ReadJobFile converts to upper case before
// asking.
bool IsKnownFamily(const std::string& family) {
  return family == "TRV" || family == "MOB" || family == "LZR" || family == "THP";
}

JobFile ReadJobFile(const std::filesystem::path& path) {
  JobFile job;
  job.path = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(job, "cannot read the job file");
  std::stringstream text;
  text << in.rdbuf();
  json root;
  // A key given twice in one object is an error, as an unknown key is: the parser would keep the
  // last and drop the other without a word.
  std::vector<std::set<std::string>> keys;
  std::string duplicate;
  // `keys` is a stack with one set of names for each object still open, so a name only clashes
  // within its own object: two pages may each have "pageType", but one page may not have it twice.
  // This covers the nested settings and drawing calls too. The first repeat is remembered and
  // reported after parsing, so malformed JSON takes precedence.
  const json::parser_callback_t callback = [&](int, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) keys.emplace_back();
    else if (event == json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
    else if (event == json::parse_event_t::key && !keys.empty() && !keys.back().insert(parsed.get<std::string>()).second &&
             duplicate.empty())
      duplicate = parsed.get<std::string>();
    return true;
  };
  try {
    root = json::parse(text.str(), callback);
  } catch (const json::exception& e) {  // also a number too large for any type (out_of_range)
    Fail(job, std::string("malformed JSON: ") + e.what());
  }
  if (!duplicate.empty()) Fail(job, "duplicate key \"" + duplicate + "\"");
  if (!root.is_object()) Fail(job, "the job must be a JSON object");
  CheckKeys(job, root, {"family", "model", "documentName", "copies", "serialCount", "prescaler", "pages", "settings", "serialized",
                            "suppressBatchCount"}, "");

  job.family = String(job, root, "family", true);
  // Changes ASCII letters only, independent of the locale: "trv" becomes "TRV".
  for (char& c : job.family)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (!IsKnownFamily(job.family)) Fail(job, "unknown family \"" + job.family + "\"");

  const std::string model = String(job, root, "model", true);
  if (model.empty()) Fail(job, "\"model\" is empty");
  job.modelFile = model;
  // For the job jobs/a.json, the model "../models/x" becomes jobs/../models/x and then models/x.
  // The normalising works on the text alone: it neither follows links nor checks that the file
  // exists. With a relative job path the result stays relative to the working directory.
  if (job.modelFile.is_relative()) job.modelFile = path.parent_path() / job.modelFile;
  job.modelFile = job.modelFile.lexically_normal();

  job.documentName = String(job, root, "documentName", false);
  // 0 is accepted for the copies and the serial count; leaving the key out gives 1.
  job.copies = Int(job, root, "copies", 1, 0);
  job.serialCount = Int(job, root, "serialCount", 1, 0);
  job.prescaler = Int(job, root, "prescaler", 0, 0);
  // Left unset when the key is absent, so an explicit false can be told from no answer.
  if (const json* v = Member(root, "serialized")) {
    if (!v->is_boolean()) Fail(job, "\"serialized\" must be true or false");
    job.serialized = v->get<bool>();
  }
  if (const json* v = Member(root, "suppressBatchCount")) {
    if (!v->is_boolean()) Fail(job, "\"suppressBatchCount\" must be true or false");
    job.suppressBatchCount = v->get<bool>();
  }

  // Without the key, job.settings stays an empty object, which can be iterated like any other.
  if (const json* settings = Member(root, "settings")) {
    if (!settings->is_object()) Fail(job, "\"settings\" must be an object");
    job.settings = *settings;
  }

  const json* pages = Member(root, "pages");
  if (!pages) Fail(job, "missing \"pages\"");
  if (!pages->is_array() || pages->empty()) Fail(job, "\"pages\" must be a non-empty array");
  for (std::size_t i = 0; i < pages->size(); ++i) {
    const json& p = (*pages)[i];
    const std::string where = " in page " + std::to_string(i + 1);
    if (!p.is_object()) Fail(job, "page " + std::to_string(i + 1) + " must be an object");
    CheckKeys(job, p, {"pageType", "draw"}, where);
    JobPage page;
    // Unlike the counts above, a page type may be negative.
    page.pageType = Int(job, p, "pageType", 0, std::numeric_limits<int>::min(), where);
    if (const json* draws = Member(p, "draw")) {
      if (!draws->is_array()) Fail(job, "\"draw\"" + where + " must be an array");
      // Copied, because `root` is destroyed when this function returns. A page without "draw" is
      // valid and has no calls.
      for (const json& d : *draws) page.draws.push_back(d);
    }
    job.pages.push_back(std::move(page));
  }
  return job;
}

}  // namespace drvhost
