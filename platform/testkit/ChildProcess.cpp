/*
 * Runs a program with its output on two pipes and collects what it writes until a deadline. The
 * constructor spawns the child; Wait and WaitForLine then both loop over Pump, the one place that
 * reads the pipes, and share the text gathered in out and err, so output read during one call is
 * still there for the next. The scratch folder and the held port are resources for a test,
 * released by their destructors.
 */
#include "korvane/testkit/ChildProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace korvane::testkit {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
  int out[2], err[2];
  if (argv.empty() || pipe2(out, O_CLOEXEC) != 0) return;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicates on 1 and 2 survive the exec, while the pipe ends opened with O_CLOEXEC close by
  // themselves, so the child keeps no spare copies.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  started_ = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) == 0;
  if (!started_) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write ends, or its reads would never see end of file after the child
  // exits.
  close(out[1]);
  close(err[1]);
  fds_[0] = out[0];
  fds_[1] = err[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : fds_)
    if (fd >= 0) close(fd);
}

bool ChildProcess::Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

int ChildProcess::Wait(milliseconds limit) {
  const auto deadline = SteadyClock::now() + limit;
  while (Pump(deadline)) {
  }
  int status = 0;
  // Not started, or already collected by an earlier Wait.
  if (pid_ <= 0) return -1;
  // The pipes close a moment before the child can be reaped.
  pid_t done = 0;
  while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && SteadyClock::now() < deadline) usleep(1000);
  if (done == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return -1;
  }
  // A collected id may be given to a new process, so it is dropped here before Terminate or the
  // destructor could signal it.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

std::string ChildProcess::WaitForLine(const std::string& prefix, milliseconds limit) {
  const auto deadline = SteadyClock::now() + limit;
  for (;;) {
    // The search begins at the start of out, so a line read earlier is found too. With prefix
    // "port=" and the line "port=8080" the answer is "8080"; until its newline arrives, reading
    // goes on.
    const auto at = out.find(prefix);
    if (at != std::string::npos) {
      const auto end = out.find('\n', at);
      if (end != std::string::npos) return out.substr(at + prefix.size(), end - at - prefix.size());
    }
    if (!Pump(deadline)) return {};
  }
}

void ChildProcess::Terminate() {
  if (pid_ > 0) kill(pid_, SIGTERM);
}

// Does one poll and at most one read of 4096 bytes per pipe, so callers loop. The time left is cut
// to whole milliseconds: less than 1 ms counts as passed. A pipe already closed has descriptor -1,
// which poll ignores.
bool ChildProcess::Pump(SteadyClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - SteadyClock::now()).count();
  if (left <= 0 || (fds_[0] < 0 && fds_[1] < 0)) return false;
  pollfd p[2] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}};
  if (poll(p, 2, static_cast<int>(left)) <= 0) return false;
  for (int i = 0; i < 2; ++i) {
    if (fds_[i] < 0 || !p[i].revents) continue;
    char buffer[4096];
    const ssize_t n = read(fds_[i], buffer, sizeof buffer);
    if (n > 0) {
      (i == 0 ? out : err).append(buffer, static_cast<std::size_t>(n));
    } else {
      close(fds_[i]);
      fds_[i] = -1;
    }
  }
  return fds_[0] >= 0 || fds_[1] >= 0;
}

RunOutcome RunProgram(const std::vector<std::string>& argv, milliseconds limit) {
  const auto start = SteadyClock::now();
  ChildProcess child(argv);
  const int status = child.Wait(limit);
  return {status, child.out, child.err, std::chrono::duration_cast<milliseconds>(SteadyClock::now() - start)};
}

fs::path FreshFolder(const std::string& prefix, const std::string& testName) {
  std::string name = testName;
  // Parameterised tests have '/' in their names, which would otherwise make nested folders.
  for (char& c : name)
    if (c == '/') c = '_';
  const fs::path path = fs::temp_directory_path() / (prefix + "-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

ScratchFolder::ScratchFolder(const std::string& prefix, const std::string& name) : path_(FreshFolder(prefix, name)) {}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

HeldLoopbackPort::HeldLoopbackPort() {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The zero port in addr lets the kernel pick a free one, and getsockname reads back which. On
  // failure port_ stays 0, so IsHeld answers false.
  if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    return;
  port_ = ntohs(addr.sin_port);
}

HeldLoopbackPort::~HeldLoopbackPort() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace korvane::testkit
