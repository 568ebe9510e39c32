#pragma once
// The calling thread's call stack as text, for fatal error reports.
#include "engine/core/types.h"

namespace Ko {
class String;

// Clears `out` and fills it with one function name per line, innermost first, starting with
// the caller; frames that only start the thread or the process are left out. True when the
// walk succeeded.
Bool CaptureCallStack(String &out);
}  // namespace Ko
