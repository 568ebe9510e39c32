#include "engine/platform/threads_posix.h"

#include <unistd.h>

namespace Ko::Platform {
ULong CurrentThreadId() {
  thread_local ULong id = static_cast<ULong>(gettid());
  return id;
}
}  // namespace Ko::Platform
