#include "engine/core/callstack.h"

#include <cstring>

#include "engine/core/string.h"
#include "engine/platform/os/callstack_glibc.h"

namespace Ko {
namespace {
// Functions that only show how a thread or the process started.
const char *const StartNames[] = {
    "_start", "__libc_start_main", "__libc_start_call_main", "start_thread", "clone", "clone3",
};

struct Walk {
  String *out;
  Int entries = 0;
};

void OnFrame(const char *name, void *user) {
  Walk &walk = *static_cast<Walk *>(user);
  if (++walk.entries <= 1) return;  // the capture's own frame
  for (const char *start : StartNames)
    if (!std::strcmp(name, start)) return;
  walk.out->endLine();
  *walk.out += name;
}
}  // namespace

__attribute__((noinline)) Bool CaptureCallStack(String &out) {
  out.clear();
  Walk walk{&out};
  Bool ok = Platform::WalkStack(OnFrame, &walk);
  asm volatile("");  // keeps this frame from becoming a tail call
  return ok;
}
}  // namespace Ko
