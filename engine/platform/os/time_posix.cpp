#include "engine/platform/os/time_posix.h"

#include <time.h>

#include <cerrno>

namespace Ko::Platform {
ULong MonotonicTicks() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return ULong(t.tv_sec) * MonotonicFrequency + ULong(t.tv_nsec);
}

void SleepMs(Int milliseconds) {
  if (milliseconds <= 0) return;
  timespec t{milliseconds / 1000, long(milliseconds % 1000) * 1000000L};
  // A signal cuts the sleep short; sleep on for what is left.
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}
}  // namespace Ko::Platform
