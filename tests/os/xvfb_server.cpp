// Starting and stopping the tests' own Xvfb (see xvfb_server.h).
#include "os/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kStopGraceMs = 5000;

std::string FindBinary() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = (dir.empty() ? "." : dir) + "/Xvfb";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

bool SocketExists(int display) {
  struct stat info {};
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
  return stat(socket.c_str(), &info) == 0;
}

void SaveAndSet(const char* name, const std::string& value, std::string* saved, bool* had) {
  const char* old = std::getenv(name);
  *had = old != nullptr;
  if (old) *saved = old;
  setenv(name, value.c_str(), 1);
}

void Restore(const char* name, const std::string& saved, bool had) {
  if (had) {
    setenv(name, saved.c_str(), 1);
  } else {
    unsetenv(name);
  }
}

}  // namespace

bool XvfbServer::BinaryFound() { return !FindBinary().empty(); }

bool XvfbServer::MissingAllowed() {
  const char* allow = std::getenv("ZV_ALLOW_NO_XVFB");
  return allow && std::strcmp(allow, "1") == 0;
}

bool XvfbServer::Start(std::string* error) {
  const std::string binary = FindBinary();
  if (binary.empty()) {
    *error = "Xvfb is not installed (apt-get install xvfb xauth); set ZV_ALLOW_NO_XVFB=1 to skip the window tests";
    return false;
  }
  // Xvfb picks a free display number itself and writes it to this pipe once it listens.
  int fds[2];
  if (pipe(fds) != 0) {
    *error = "pipe failed";
    return false;
  }
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {binary.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                        nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Quiet: the server's own messages are not the test's output.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    *error = "Xvfb could not be started";
    return false;
  }
  pid_ = pid;

  std::string number;
  pollfd waiter{fds[0], POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (poll(&waiter, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  if (number.empty()) {
    Stop();
    *error = "Xvfb did not report its display";
    return false;
  }
  display_ = std::atoi(number.c_str());
  while (!SocketExists(display_) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!SocketExists(display_)) {
    Stop();
    *error = "Xvfb's socket did not appear";
    return false;
  }
  SaveAndSet("DISPLAY", ":" + std::to_string(display_), &savedDisplay_, &hadDisplay_);
  SaveAndSet("SDL_VIDEODRIVER", "x11", &savedDriver_, &hadDriver_);
  return true;
}

void XvfbServer::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // A server that does not end on SIGTERM (a busy machine, a server still starting) must
  // not hold the test process forever: after a grace period it is killed.
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopGraceMs);
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  pid_ = -1;
  if (display_ >= 0) {
    Restore("DISPLAY", savedDisplay_, hadDisplay_);
    Restore("SDL_VIDEODRIVER", savedDriver_, hadDriver_);
  }
  display_ = -1;
}
