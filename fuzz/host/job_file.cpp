// Fuzz target: a job file of "drvhost print", read and checked by drvhost's job reader, with
// every drawing call parsed by its kind's parser. Bad input must end in the reader's HostError,
// never in another exception or a crash. The file is written to a scratch folder of its own, so
// relative image names find nothing but the job file itself.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzInput.h"
#include "commands.h"
#include "job_draw.h"
#include "job_file.h"

namespace {

struct Scratch {
  std::filesystem::path dir;
  Scratch() {
    dir = std::filesystem::temp_directory_path() / ("korvane-fuzz-job-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Scratch scratch;
  fuzz::QuietDebug quiet;
  const std::filesystem::path path = scratch.dir / "job.json";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    const drvhost::JobFile job = drvhost::ReadJobFile(path);
    const drvhost::DrawContext context{job.path.parent_path(), job.family};
    for (const drvhost::JobPage& page : job.pages)
      for (const nlohmann::json& call : page.draws) (void)drvhost::ParseDrawCall(call, context);
  } catch (const drvhost::HostError&) {
  }
  return 0;
}
