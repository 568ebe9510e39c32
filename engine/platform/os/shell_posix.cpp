#include "engine/platform/os/shell_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <thread>

#include "engine/platform/os/files_posix.h"

extern char **environ;

namespace Ko::Platform {
namespace {
std::mutex opener_mutex;
std::string opener = "xdg-open";

std::string Opener() {
  std::lock_guard<std::mutex> guard(opener_mutex);
  return opener;
}
}  // namespace

std::vector<std::string> OpenerArgv(const Char *target) { return {Opener(), ToUtf8(target)}; }

Bool ShellOpen(const Char *target, const Char *folder) {
  std::vector<std::string> args = OpenerArgv(target);
  if (args[1].empty()) return false;
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::string dir = NativePath(folder);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = 0;
  int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  // The opener may stay until the program it started ends; nothing waits for it but this.
  std::thread([pid] {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

void SetShellOpener(const char *program) {
  std::lock_guard<std::mutex> guard(opener_mutex);
  opener = program ? program : "xdg-open";
}
}  // namespace Ko::Platform
