#pragma once
// Thread services of the operating system.
#include "engine/core/types.h"

namespace Ko::Platform {
// Kernel id of the calling thread (never 0).
ULong CurrentThreadId();

struct ThreadHandle;
using ThreadEntry = void (*)(void *arg);

// A thread with a 1 MiB stack that runs entry(arg) only once it carries its name (UTF-8, cut to
// the 15 bytes the kernel keeps) and its priority (-3 idle ... 3 time-critical), and once
// `handle` holds the new handle. False (handle null) when the system refuses the thread.
Bool ThreadCreate(ThreadHandle *&handle, ThreadEntry entry, void *arg, const Char *name, Int priority);
// Waits for the thread's end, without limit for a negative time, and frees the handle then.
// False (the handle kept) when the time ran out.
Bool ThreadJoin(ThreadHandle *handle, Int milliseconds = -1);
// A priority the process may not take is ignored.
void ThreadSetPriority(ThreadHandle *handle, Int priority);
ULong ThreadId(const ThreadHandle *handle);
// Names a thread of this process by its kernel id.
void SetThreadName(ULong thread_id, const Char *name);
// The kernel's name of a thread of this process, empty when it has ended.
void ThreadName(ULong thread_id, char (&name)[16]);
}  // namespace Ko::Platform
