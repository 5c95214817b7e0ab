// The output folder of drvhost print: replaced only when it is surely an earlier run's output,
// never through a link, no partial folder left by a stop, and write errors that name their cause.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DrvhostKit.h"
#include "commands.h"
#include "job_output.h"

namespace fs = std::filesystem;

namespace {

using drvhosttest::ReadFile;

// Runs WriteUnits and WriteNewFile on real folders and files and checks what is left on disk and
// what the error says. Each JobOutput test gets its own folder, plants files or links in it, calls
// WriteUnits directly or in a forked child, then compares sorted folder listings. A child is used
// where the process must give up its rights or be killed; the parent learns the result from the
// exit status, and in one test from a pipe.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Sorted because directory_iterator gives no fixed order. Names starting with a dot are listed
// too, so a leftover temporary folder shows up in the comparisons.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<drvhost::Unit> kUnits = {{1, 2, 3}, {4, 5}};

class JobOutput : public ::testing::Test {
protected:
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("drvhost-output-" + std::to_string(rd()));
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::all);  // another user may walk into it
  }
  void TearDown() override {
    std::error_code ec;
    // A test may leave a folder its owner cannot list. The loop body adds the owner's rights
    // before the iterator steps into that folder, so the walk and remove_all can get through.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  // WriteUnits' one line, or "" when it succeeded.
  std::string Try(const fs::path& out) {
    try {
      drvhost::WriteUnits(out, kUnits, "{}");
    } catch (const drvhost::HostError& e) {
      return e.what();
    }
    return "";
  }
  fs::path dir;
};

TEST_F(JobOutput, AFolderThatCannotBeListedIsNeitherReplacedNorMoved) {
  const fs::path out = dir / "out";
  fs::create_directories(out);
  Write(out / "thesis.odt", "a user's file");
  // Without read permission the folder can still be entered and written to; only listing it fails.
  fs::permissions(out, fs::perms::owner_write | fs::perms::owner_exec | fs::perms::others_exec | fs::perms::others_write);
  // The check runs in a child that cannot read the folder: as root, the child becomes nobody.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    // The group goes first: once the user id is dropped, the process may no longer change its
    // group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    if (access(out.c_str(), R_OK) == 0) _exit(4);  // this user can read it after all
    const std::string line = Try(out);
    (void)!write(pipeFds[1], line.data(), line.size());
    // _exit ends the child at once, so it does not go on into TearDown and delete the folder the
    // parent still has to check.
    _exit(line.empty() ? 0 : 1);
  }
  // While the parent holds the write end open, the read loop below would never see the end of the
  // data.
  close(pipeFds[1]);
  std::string line;
  char buffer[512];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) line.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "running as root and cannot become an unprivileged user";
  if (WEXITSTATUS(status) == 4) GTEST_SKIP() << "this user can read a folder without read permission";
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(line, "cannot read output folder " + out.string() + ": Permission denied; not replacing it");
  fs::permissions(out, fs::perms::owner_all);
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"out"});
  EXPECT_EQ(Entries(out), std::vector<std::string>{"thesis.odt"});
}

TEST_F(JobOutput, ALinkIsRefusedAndItsTargetKeepsItsFiles) {
  const fs::path target = dir / "real";
  fs::create_directories(target);
  Write(target / "unit-01.bin", "old");
  fs::create_directory_symlink(target, dir / "out");
  // With a trailing slash, a path lookup follows the link and finds a plain folder, so the second
  // form checks that the link is still noticed.
  for (const fs::path& out : {dir / "out", fs::path((dir / "out").string() + "/")}) {
    EXPECT_EQ(Try(out), "output " + out.string() + " is a symbolic link; give the folder itself (" + target.string() + ")");
    EXPECT_TRUE(fs::is_symlink(dir / "out"));
    EXPECT_EQ(ReadFile(target / "unit-01.bin"), "old");
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"out", "real"}));
  }
}

TEST_F(JobOutput, TemporaryFoldersOfEndedRunsAreRemovedOthersKept) {
  // A pid beyond any system's pid_max: that run has ended.
  const fs::path stale = dir / ".drvhost-partial.out.999999999.1";
  const fs::path staleOld = dir / ".drvhost-old.out.999999999.2";
  // The parent process is still alive, so this folder counts as belonging to a run in progress.
  const fs::path running = dir / (".drvhost-partial.out." + std::to_string(getppid()) + ".3");
  const fs::path notOurs = dir / ".drvhost-partial.out.999999999.4";
  const fs::path otherName = dir / ".drvhost-partial.other.999999999.5";
  for (const fs::path& p : {stale, staleOld, running, notOurs, otherName}) {
    fs::create_directories(p);
    Write(p / "unit-01.bin", "partial");
  }
  // The pid here has ended too; this extra file is the only thing that sets the folder apart from
  // the stale one.
  Write(notOurs / "notes.txt", "keep");
  EXPECT_EQ(Try(dir / "out"), "");
  // Byte order puts "other" before "out", and a shorter pid before 999999999, because a dot sorts
  // before a digit.
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{".drvhost-partial.other.999999999.5", running.filename().string(),
                                                    ".drvhost-partial.out.999999999.4", "out"}));
  EXPECT_EQ(Entries(dir / "out"), (std::vector<std::string>{"manifest.json", "unit-01.bin", "unit-02.bin"}));
}

TEST_F(JobOutput, AStopWhileWritingLeavesNoTemporaryFolder) {
  for (const int signal : {SIGTERM, SIGINT}) {
    const fs::path out = dir / "out";
    // Enough units that the write is still going when the folder is seen; more when it was not.
    bool caught = false;
    // At most three tries: 2000, 8000 and 32000 units, as 128000 is over the limit.
    for (std::size_t count = 2000; count <= 64000 && !caught; count *= 4) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        std::vector<drvhost::Unit> units(count, drvhost::Unit(512, 7));
        try {
          drvhost::WriteUnits(out, units, "{}");
        } catch (...) {
          _exit(1);
        }
        _exit(0);
      }
      bool seen = false;
      while (!seen) {
        for (const auto& e : fs::directory_iterator(dir))
          if (e.path().filename().string().rfind(".drvhost-partial.out.", 0) == 0) seen = true;
        if (seen || fs::exists(out)) break;
        std::this_thread::yield();
      }
      if (seen) kill(child, signal);
      int status = 0;
      waitpid(child, &status, 0);
      // The signal can arrive after the write is complete, so the output folder decides whether
      // the stop came in time, not the fact that it was sent.
      if (fs::exists(out)) {
        fs::remove_all(out);  // it finished first: again with more units
        continue;
      }
      caught = true;
      // The child must die of the signal itself; a normal exit after cleaning up would fail here.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
      EXPECT_TRUE(Entries(dir).empty()) << Entries(dir).front();
    }
    EXPECT_TRUE(caught) << "the write always finished before the stop";
  }
}

TEST(WriteNewFile, AFailedWriteNamesItsCause) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // So few bytes can sit in a stream's buffer, in which case the error appears only when it is
  // flushed or closed.
  const std::string bytes(100, 'x');
  try {
    drvhost::WriteNewFile("/dev/full", bytes.data(), bytes.size());
    ADD_FAILURE() << "no error";
  } catch (const drvhost::HostError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot write /dev/full: No space left on device");
  }
}

}  // namespace
