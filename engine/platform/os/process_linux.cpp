#include "engine/platform/os/process_linux.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/os/files_posix.h"

extern char **environ;

namespace Ko::Platform {
namespace {
Long MonotonicMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return Long(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Milliseconds left of a wait that started at `start`; -1 without limit.
Int Left(Int milliseconds, Long start) {
  if (milliseconds < 0) return -1;
  Long left = milliseconds - (MonotonicMs() - start);
  return left > 0 ? Int(left) : 0;
}

// Without pidfd (kernels before 5.3): look at the process every few milliseconds.
ProcessWait WaitByProbing(pid_t pid, Int milliseconds) {
  Long start = MonotonicMs();
  for (;;) {
    if (kill(pid, 0) != 0 && errno == ESRCH) return PROCESS_WAIT_ENDED;
    // A zombie has ended too, even while its parent has not collected it.
    char path[64], state = 0;
    std::snprintf(path, sizeof path, "/proc/%u/stat", unsigned(pid));
    if (FILE *f = std::fopen(path, "re")) {
      char line[512];
      if (std::fgets(line, sizeof line, f))
        if (const char *p = std::strrchr(line, ')')) state = p[1] == ' ' ? p[2] : 0;
      std::fclose(f);
    }
    if (state == 'Z' || state == 'X') return PROCESS_WAIT_ENDED;
    Int left = Left(milliseconds, start);
    if (left == 0) return PROCESS_WAIT_TIMEOUT;
    timespec nap{0, 5 * 1000000};
    nanosleep(&nap, nullptr);
  }
}
}  // namespace

UInt CurrentProcessId() { return UInt(getpid()); }

Int ProcessIds(UInt *ids, Int capacity) {
  DIR *dir = opendir("/proc");
  if (!dir) return -1;
  Int n = 0;
  while (n < capacity) {
    dirent *e = readdir(dir);
    if (!e) break;
    const char *name = e->d_name;
    if (*name < '1' || *name > '9') continue;
    unsigned long id = 0;
    Bool digits = true;
    for (const char *c = name; *c && digits; ++c) {
      if (*c < '0' || *c > '9') digits = false;
      else id = id * 10 + unsigned(*c - '0');
    }
    if (digits && id <= 0xFFFFFFFFul) ids[n++] = UInt(id);
  }
  closedir(dir);
  return n;
}

Bool ProcessImagePath(UInt id, Char *path, Int capacity) {
  if (capacity > 0) path[0] = 0;
  if (!id || capacity <= 0) return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/%u/exe", unsigned(id));
  char target[4096];
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0 || size_t(n) >= sizeof target - 1) return false;
  target[n] = 0;
  std::u16string wide = FromUtf8(target);
  if (Long(wide.size()) >= capacity) return false;
  std::memcpy(path, wide.c_str(), (wide.size() + 1) * sizeof(Char));
  return true;
}

ProcessWait WaitProcess(UInt id, Int milliseconds) {
  if (!id || id > 0x7FFFFFFFu) return PROCESS_WAIT_FAILED;
  pid_t pid = pid_t(id);
  int fd = int(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) {
    if (errno == ENOSYS) {
      if (kill(pid, 0) != 0 && errno == ESRCH) return PROCESS_WAIT_FAILED;
      return WaitByProbing(pid, milliseconds);
    }
    return PROCESS_WAIT_FAILED;
  }
  Long start = MonotonicMs();
  ProcessWait result = PROCESS_WAIT_TIMEOUT;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    int r = poll(&p, 1, Left(milliseconds, start));
    if (r > 0) {
      result = PROCESS_WAIT_ENDED;
      break;
    }
    if (r == 0) break;
    if (errno != EINTR) {
      result = PROCESS_WAIT_FAILED;
      break;
    }
  }
  close(fd);
  return result;
}

UInt StartProcess(const Char *program, const Char *const *args, Int arg_count) {
  if (!program || !program[0]) return 0;
  std::vector<std::string> utf8;
  utf8.push_back(ToUtf8(program));
  for (Int i = 0; i < arg_count; ++i) utf8.push_back(ToUtf8(args[i] ? args[i] : u""));
  std::vector<char *> argv;
  for (std::string &s : utf8) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return 0;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? UInt(pid) : 0;
}

Int ReapProcess(UInt id) {
  if (!id || id > 0x7FFFFFFFu) return -1;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(pid_t(id), &status, 0);
  } while (r < 0 && errno == EINTR);
  if (r != pid_t(id)) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace Ko::Platform
