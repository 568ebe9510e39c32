#include "engine/platform/os/app_linux.h"

#include <unistd.h>

#include <cstring>

namespace Ko::Platform {
Bool ProcessElevated() { return geteuid() == 0; }

Bool DeleteOwnExecutable() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0 || size_t(n) >= sizeof path - 1) return false;
  path[n] = 0;
  // The kernel marks a file that was already removed; a new file of that name is not ours.
  static const char kDeleted[] = " (deleted)";
  size_t len = size_t(n), tail = sizeof kDeleted - 1;
  if (len > tail && std::memcmp(path + len - tail, kDeleted, tail) == 0) return false;
  return unlink(path) == 0;
}
}  // namespace Ko::Platform
