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

// The capture's own frame, by its name: whatever lies above it (the walk, and any interceptor a
// sanitizer puts around the system's walk) is left out too, however many frames that is.
constexpr char kOwnFrame[] = "Ko::CaptureCallStack(";

struct Walk {
  String *out;
  Int entries = 0;
  Int own = -1;  // the entry of the capture's own frame, once found
};

void FindOwnFrame(const char *name, void *user) {
  Walk &walk = *static_cast<Walk *>(user);
  if (walk.own < 0 && !std::strncmp(name, kOwnFrame, sizeof kOwnFrame - 1)) walk.own = walk.entries;
  ++walk.entries;
}

void OnFrame(const char *name, void *user) {
  Walk &walk = *static_cast<Walk *>(user);
  if (walk.entries++ <= walk.own) return;
  for (const char *start : StartNames)
    if (!std::strcmp(name, start)) return;
  walk.out->endLine();
  *walk.out += name;
}
}  // namespace

__attribute__((noinline)) Bool CaptureCallStack(String &out) {
  out.clear();
  Walk walk{&out};
  Bool ok = Platform::WalkStack(FindOwnFrame, &walk);
  // Without a name for it, the first frame is taken for its own.
  walk.own = walk.own < 0 ? 0 : walk.own;
  walk.entries = 0;
  if (ok) ok = Platform::WalkStack(OnFrame, &walk);
  asm volatile("");  // keeps this frame from becoming a tail call
  return ok;
}
}  // namespace Ko
