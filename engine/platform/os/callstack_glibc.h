#pragma once
// Walks the calling thread's stack.
#include "engine/core/types.h"

namespace Ko::Platform {
// Calls `frame` with each frame's function name (demangled; empty when no symbol was found),
// innermost first, starting with the caller of WalkStack. Returns whether the walk succeeded.
Bool WalkStack(void (*frame)(const char *name, void *user), void *user);
}  // namespace Ko::Platform
