#include "engine/platform/os/shell_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>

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

namespace {
void *Reap(void *arg) {
  const pid_t pid = static_cast<pid_t>(reinterpret_cast<std::intptr_t>(arg));
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return nullptr;
}

// Starts argv[0] (searched on PATH when search is set) and leaves a thread to reap it.
Bool Spawn(std::vector<std::string> &args, const Char *folder, Bool hide, Bool search) {
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (hide) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  std::string dir = NativePath(folder);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = 0;
  int error = search ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                     : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  // The child may stay until the program it started ends; nothing waits for it but this. A bare
  // detached thread with the id as its argument: a std::thread's state would be freed whenever the
  // child ends, so the program's count of live blocks would drop at a moment nobody chose.
  pthread_attr_t attr;
  pthread_t reaper;
  if (pthread_attr_init(&attr) == 0) {
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_create(&reaper, &attr, Reap, reinterpret_cast<void *>(static_cast<std::intptr_t>(pid)));
    pthread_attr_destroy(&attr);
  }
  return true;
}
}  // namespace

Bool ShellOpen(const Char *target, const Char *folder) {
  std::vector<std::string> args = OpenerArgv(target);
  if (args[1].empty()) return false;
  return Spawn(args, folder, false, true);
}

Bool ShellRun(const Char *program, const std::vector<std::string> &args, const Char *folder, Bool hide) {
  std::vector<std::string> argv{NativePath(program)};
  if (argv[0].empty()) return false;
  argv.insert(argv.end(), args.begin(), args.end());
  return Spawn(argv, folder, hide, false);
}

Bool IsExecutableFile(const Char *path) {
  std::string native = NativePath(path);
  struct stat info;
  return !native.empty() && stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         access(native.c_str(), X_OK) == 0;
}

void SetShellOpener(const char *program) {
  std::lock_guard<std::mutex> guard(opener_mutex);
  opener = program ? program : "xdg-open";
}
}  // namespace Ko::Platform
