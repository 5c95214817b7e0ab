#include "job_output.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#include "commands.h"
#include "printer_model.h"

namespace fs = std::filesystem;

namespace drvhost {

namespace {

constexpr const char* kPartialPrefix = ".drvhost-partial.";
constexpr const char* kOldPrefix = ".drvhost-old.";

// ---- removal of the temporary folder on SIGINT and SIGTERM ----
// The handler may only make async-signal-safe calls: the paths it removes are laid out before
// the handler is installed, and it unlinks each file name drvhost may have written, removes the
// folder and then dies of the signal as it would have without the handler.
constexpr std::size_t kPathMax = 4096;
char g_tempDir[kPathMax];
std::size_t g_tempDirLength = 0;
volatile sig_atomic_t g_unitCount = 0;
struct sigaction g_previousInt, g_previousTerm;

void UnlinkIn(const char* name, std::size_t nameLength) {
  char path[kPathMax + 64];
  if (g_tempDirLength + 1 + nameLength + 1 > sizeof path) return;
  std::memcpy(path, g_tempDir, g_tempDirLength);
  path[g_tempDirLength] = '/';
  std::memcpy(path + g_tempDirLength + 1, name, nameLength);
  path[g_tempDirLength + 1 + nameLength] = 0;
  unlink(path);
}

void RemoveTempOnSignal(int signal) {
  if (g_tempDirLength > 0) {
    for (sig_atomic_t i = 1; i <= g_unitCount; ++i) {
      // unit-NN.bin with at least two digits, as WriteUnits names them.
      char digits[24];
      int n = 0;
      for (long v = i; v > 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
      while (n < 2) digits[n++] = '0';
      char name[40] = "unit-";
      std::size_t at = 5;
      while (n > 0) name[at++] = digits[--n];
      std::memcpy(name + at, ".bin", 4);
      UnlinkIn(name, at + 4);
    }
    UnlinkIn(kManifestFileName, std::strlen(kManifestFileName));
    rmdir(g_tempDir);
  }
  struct sigaction restore {};
  restore.sa_handler = SIG_DFL;
  sigemptyset(&restore.sa_mask);
  sigaction(signal, &restore, nullptr);
  raise(signal);
}

// Installed while the temporary folder exists.
class TempFolderGuard {
public:
  TempFolderGuard(const fs::path& temp, std::size_t units) {
    const std::string text = temp.string();
    if (text.size() >= kPathMax) return;  // no handler: the path does not fit (the folder is removed on errors still)
    std::memcpy(g_tempDir, text.c_str(), text.size() + 1);
    g_tempDirLength = text.size();
    g_unitCount = static_cast<sig_atomic_t>(units);
    struct sigaction action {};
    action.sa_handler = RemoveTempOnSignal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(SIGINT, &action, &g_previousInt);
    sigaction(SIGTERM, &action, &g_previousTerm);
    installed_ = true;
  }
  ~TempFolderGuard() {
    if (!installed_) return;
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    g_tempDirLength = 0;
  }
  TempFolderGuard(const TempFolderGuard&) = delete;
  TempFolderGuard& operator=(const TempFolderGuard&) = delete;

private:
  bool installed_ = false;
};

// SIGINT and SIGTERM held back while the old folder is swapped for the new one, so a stop cannot
// fall between the two renames.
class HoldSignals {
public:
  HoldSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~HoldSignals() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

private:
  sigset_t previous_;
};

// Lists a folder completely; HostError with the system's cause on any error.
std::vector<fs::directory_entry> ListFolder(const fs::path& dir, const std::string& shown) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) entries.push_back(*it);
  if (ec) throw HostError("cannot read output folder " + shown + ": " + ec.message() + "; not replacing it");
  return entries;
}

// Whether a folder holds nothing but this tool's regular unit files and manifest (symbolic links
// and anything else make it someone else's). Listing errors throw.
void CheckOnlyOurFiles(const fs::path& dir, const std::string& shown) {
  for (const fs::directory_entry& e : ListFolder(dir, shown)) {
    const std::string n = e.path().filename().string();
    std::error_code ec;
    const fs::file_status st = e.symlink_status(ec);
    if (ec) throw HostError("cannot read output folder " + shown + ": " + ec.message() + "; not replacing it");
    if (!(IsUnitFileName(n) || n == kManifestFileName) || !fs::is_regular_file(st))
      throw HostError("output folder " + shown + " holds other files (" + n + "); not replacing it");
  }
}

// The process id in a temporary folder's name ".drvhost-partial.NAME.PID.TAG", or 0.
long PidOfTempName(const std::string& entry, const std::string& prefix) {
  if (entry.rfind(prefix, 0) != 0) return 0;
  const std::string rest = entry.substr(prefix.size());  // PID.TAG
  const auto dot = rest.find('.');
  if (dot == std::string::npos || dot == 0 || dot > 9) return 0;
  long pid = 0;
  for (std::size_t i = 0; i < dot; ++i) {
    if (rest[i] < '0' || rest[i] > '9') return 0;
    pid = pid * 10 + (rest[i] - '0');
  }
  return pid;
}

// Temporary folders that an earlier, ended run left beside dir for the same name: removed when
// they hold nothing but unit files and a manifest. Those of a run still going are left alone, and
// so is anything that cannot be read.
void RemoveStaleTempFolders(const fs::path& parent, const std::string& name) {
  std::error_code ec;
  fs::directory_iterator it(parent, ec);
  std::vector<fs::path> stale;
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    for (const char* kind : {kPartialPrefix, kOldPrefix}) {
      const long pid = PidOfTempName(entry, std::string(kind) + name + ".");
      if (pid <= 0 || pid == getpid()) continue;
      if (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;  // that run is still going
      stale.push_back(it->path());
    }
  }
  for (const fs::path& p : stale) {
    std::error_code e;
    if (!fs::is_directory(fs::symlink_status(p, e))) continue;
    try {
      CheckOnlyOurFiles(p, p.string());
    } catch (const HostError&) {
      continue;
    }
    fs::remove_all(p, e);
  }
}

}  // namespace

bool IsUnitFileName(const std::string& n) {
  if (n.size() < 11 || n.rfind("unit-", 0) != 0 || n.compare(n.size() - 4, 4, ".bin") != 0) return false;
  for (std::size_t i = 5; i + 4 < n.size(); ++i)
    if (n[i] < '0' || n[i] > '9') return false;
  return true;
}

void WriteNewFile(const fs::path& path, const void* data, std::size_t size) {
  auto fail = [&](int error) {
    throw HostError("cannot write " + path.string() + ": " + std::strerror(error));
  };
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail(errno);
  const auto* p = static_cast<const char*>(data);
  std::size_t left = size;
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      close(fd);
      fail(error);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Delayed errors (a full disk on some file systems, a network folder) show at fsync or close.
  if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    const int error = errno;
    close(fd);
    fail(error);
  }
  if (close(fd) != 0) fail(errno);
}

void WriteUnits(const fs::path& target, const std::vector<Unit>& units, const std::string& manifest) {
  fs::path dir = fs::absolute(target).lexically_normal();
  if (dir.filename().empty()) dir = dir.parent_path();  // "out/trv/" names the folder trv
  const std::string shown = target.string();
  if (dir.filename().empty() || dir == dir.root_path()) throw HostError("output " + shown + " is not a folder name");
  const fs::path parent = dir.parent_path();
  const std::string name = dir.filename().string();
  std::error_code ec;

  // An existing target may only be an earlier run's output (or empty), and never a link: the
  // link would be replaced by a folder and the folder it points to would keep its old units.
  const fs::file_status st = fs::symlink_status(dir, ec);
  if (ec && ec != std::errc::no_such_file_or_directory)
    throw HostError("cannot check output " + shown + ": " + ec.message());
  const bool replacing = fs::exists(st);
  if (fs::is_symlink(st))
    throw HostError("output " + shown + " is a symbolic link; give the folder itself (" +
                    fs::read_symlink(dir, ec).string() + ")");
  if (replacing) {
    if (!fs::is_directory(st)) throw HostError("output " + shown + " exists and is not a folder");
    CheckOnlyOurFiles(dir, shown);
  }
  fs::create_directories(parent, ec);
  if (ec) throw HostError("cannot create " + parent.string() + ": " + ec.message());
  RemoveStaleTempFolders(parent, name);

  std::random_device rd;
  const std::string tag = std::to_string(getpid()) + "." + std::to_string(rd());
  const fs::path temp = parent / (kPartialPrefix + name + "." + tag);
  const fs::path old = parent / (kOldPrefix + name + "." + tag);
  {
    // The handler is in place before the folder exists, so no stop can leave it behind.
    TempFolderGuard guard(temp, units.size());
    if (!fs::create_directory(temp, ec))
      throw HostError("cannot create a folder in " + parent.string() + ": " +
                      (ec ? ec.message() : std::string("it exists")));
    try {
      for (std::size_t i = 0; i < units.size(); ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "unit-%02zu.bin", i + 1);
        WriteNewFile(temp / file, units[i].data(), units[i].size());
      }
      WriteNewFile(temp / kManifestFileName, manifest.data(), manifest.size());
      HoldSignals hold;
      if (replacing) {
        fs::rename(dir, old, ec);
        if (ec) throw HostError("cannot replace " + shown + ": " + ec.message());
      }
      fs::rename(temp, dir, ec);
      if (ec) {
        std::error_code back;
        if (replacing) fs::rename(old, dir, back);
        throw HostError("cannot create " + shown + ": " + ec.message());
      }
    } catch (...) {
      fs::remove_all(temp, ec);
      throw;
    }
  }
  if (replacing) fs::remove_all(old, ec);
}

}  // namespace drvhost
